/*
 * Builds modal form dialogs: the constructor sets up an outer vertical layout that holds a form
 * layout with right-aligned captions, and each add method puts one captioned row on that form and
 * registers its field. Registering records the field in Enter order, gives it its caption as the
 * accessible name and makes the dialog filter its key presses. Because of this, eventFilter can
 * turn Return or Enter into a move to the next usable field or, past the last field, into
 * mainAction. Number fields are also kept in numberFields_, which roundAndCheckNumbers rounds and
 * then checks. mainButton and closeButton stay null until setButtons runs.
 */
#include "widgets/FormDialog.h"

#include "widgets/WindowLayout.h"
#include "data/NumberText.h"
#include "widgets/NumberInput.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Codes, postal codes, card numbers: ASCII digits only; full-width digits are taken as theirs.
class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The input is rewritten in place through NumberText::normalized before the check, so the
    // field keeps the normalized text. A single character outside 0–9 makes the whole text
    // Invalid, and Qt then refuses the keystroke. An empty text passes as Acceptable. The cursor
    // position is not used.
    State validate(QString &input, int &) const override
    {
        input = NumberText::normalized(input);
        for (QChar c : input)
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                return Invalid;
        return Acceptable;
    }
};

}  // namespace

FormDialog::FormDialog(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    WindowLayout::keep(this);
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(18, 14, 18, 12);
    form_ = new QFormLayout;
    form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form_->setHorizontalSpacing(10);
    // The form comes first in outer_. addHint later inserts above it at index 0, and setButtons
    // appends the button row below it.
    outer_->addLayout(form_);
}

// Delegates to NumberText::rounded with two places, the same call that roundAndCheckNumbers makes
// for a field without its own rule.
QString FormDialog::twoDecimals(const QString &text) { return NumberText::rounded(text, 2); }

void FormDialog::registerField(QWidget *field, const QString &caption)
{
    field->setAccessibleName(caption);
    // eventFilter acts only on widgets it finds in fields_, so a field has to be both filtered and
    // listed for Enter to move on from it.
    field->installEventFilter(this);
    // The order of the add calls is the Enter order and the order returned by fields().
    fields_ << field;
}

QLineEdit *FormDialog::addText(const QString &caption, const QString &objectName)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(objectName);
    e->setMinimumWidth(220);
    form_->addRow(caption, e);
    registerField(e, caption);
    return e;
}

QLineEdit *FormDialog::addNumber(const QString &caption, const QString &objectName,
                                 bool allowNegative)
{
    // The flag picks a rule that allows a leading minus or none at all, always with two places.
    // The empty-field text keeps its default "0".
    return addNumber(caption, objectName,
                     NumberText::Rule{allowNegative ? NumberText::Minus::Leading
                                                    : NumberText::Minus::None,
                                      2});
}

QLineEdit *FormDialog::addNumber(const QString &caption, const QString &objectName,
                                 NumberText::Rule rule, const QString &whenEmpty)
{
    QLineEdit *e = addText(caption, objectName);
    NumberInput::install(e, rule);
    // The field starts out showing whenEmpty, not blank.
    e->setText(whenEmpty);
    // When the operator deletes the last character, the handler puts whenEmpty back and selects
    // it, so the next keystroke replaces it. For example, clearing "12" shows a selected "0", and
    // typing 5 then gives "5" rather than "05".
    connect(e, &QLineEdit::textChanged, e, [e, whenEmpty](const QString &t) {
        if (t.isEmpty()) {
            e->setText(whenEmpty);
            e->selectAll();
        }
    });
    // Only fields made here are rounded and checked by roundAndCheckNumbers. addText and addDigits
    // fields are not.
    numberFields_ << e;
    return e;
}

QLineEdit *FormDialog::addDigits(const QString &caption, const QString &objectName, int maxLength)
{
    QLineEdit *e = addText(caption, objectName);
    // The validator is parented to the field, so it is deleted with the field.
    e->setValidator(new DigitsValidator(e));
    // A maxLength of zero or less leaves QLineEdit's own limit in place.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// Works in two passes. Every number field is rewritten first, and only then are the fields checked
// in order. The first field that fails stops the check and returns false, so the fields after it
// are left unchecked.
bool FormDialog::roundAndCheckNumbers()
{
    for (QLineEdit *e : std::as_const(numberFields_)) {
        const NumberValidator *v = NumberInput::validatorOf(e);
        // A field without a NumberValidator is rounded to two places.
        e->setText(NumberText::rounded(e->text(), v ? v->rule().places : 2));
    }
    for (QLineEdit *e : std::as_const(numberFields_))
        if (!NumberInput::readOrRefuse(e, e->accessibleName(), this))
            return false;
    return true;
}

QComboBox *FormDialog::addChoice(const QString &caption, const QString &objectName,
                                 const QStringList &items)
{
    auto *c = new QComboBox(this);
    c->setObjectName(objectName);
    c->addItems(items);
    form_->addRow(caption, c);
    registerField(c, caption);
    return c;
}

// Takes a widget that the caller has built, for example a box holding a field and a button. It is
// registered like the fields made by the add methods, so Enter stops on it.
void FormDialog::addField(const QString &caption, QWidget *field)
{
    form_->addRow(caption, field);
    registerField(field, caption);
}

void FormDialog::addHint(const QString &text)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(QStringLiteral("LabelHint"));
    l->setStyleSheet(QStringLiteral("color:#c0392b;"));
    // Index 0 puts the hint above the form, so each later hint stands above the earlier ones.
    outer_->insertWidget(0, l);
}

void FormDialog::markRequired(QWidget *field)
{
    // A field with a button beside it stands in a box of its own on the form's row.
    QWidget *label = form_->labelForField(field);
    // When the field has no label of its own, the label of its parent box is looked up instead.
    if (!label && field->parentWidget())
        label = form_->labelForField(field->parentWidget());
    // Only a QLabel is restyled; any other label widget is left as it is.
    if (auto *l = qobject_cast<QLabel *>(label)) {
        const QString caption = l->text();
        // The label switches to rich text for the red mark, so the caption is HTML-escaped so that
        // characters such as "<" or "&" still show literally.
        l->setTextFormat(Qt::RichText);
        l->setText(QStringLiteral("<span style=\"color:#c0392b\">＊</span>")
                   + caption.toHtmlEscaped());
    }
}

void FormDialog::setButtons(const QString &mainCaption, const QString &closeCaption)
{
    main_ = new QPushButton(mainCaption, this);
    main_->setObjectName(QStringLiteral("BitBtn1"));
    main_->setAccessibleName(mainCaption);
    // Both buttons are non-default, so Return in a field does not click them. Enter is handled by
    // eventFilter instead.
    main_->setAutoDefault(false);
    close_ = new QPushButton(closeCaption, this);
    close_->setObjectName(QStringLiteral("BitBtn2"));
    close_->setAccessibleName(closeCaption);
    close_->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(main_);
    row->addWidget(close_);
    outer_->addSpacing(6);
    outer_->addLayout(row);
    connect(main_, &QPushButton::clicked, this, [this] { mainAction(); });
    // Calls QDialog::reject by its qualified name, so an override of reject in a subclass does not
    // run on this click.
    connect(close_, &QPushButton::clicked, this, [this] { QDialog::reject(); });
}

void FormDialog::setEnterAction(QWidget *field, std::function<bool()> action)
{
    // A second action for the same field replaces the first.
    enterActions_.insert(field, std::move(action));
}

void FormDialog::reject() { QDialog::reject(); }

bool FormDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *w = qobject_cast<QWidget *>(watched);
        const int at = fields_.indexOf(w);
        // Acts only on Return and keypad Enter pressed in a registered field. Every other key, and
        // keys in unregistered widgets, pass through.
        if (at >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // An action that returns true consumes the key. One that returns false lets Enter move
            // on as usual.
            if (auto it = enterActions_.constFind(w); it != enterActions_.constEnd() && (*it)())
                return true;
            // Skips disabled fields and, once the dialog is shown, hidden fields. Before the
            // dialog is shown every field reads as hidden, so visibility is ignored then. For
            // example, with fields A, B and C and B disabled, Enter in A focuses C, and Enter in C
            // runs mainAction.
            int next = at + 1;
            while (next < fields_.size()
                   && (!fields_.at(next)->isEnabled()
                       || (isVisible() && !fields_.at(next)->isVisible())))
                ++next;
            if (next >= fields_.size())
                mainAction();
            else
                fields_.at(next)->setFocus();
            // The key is consumed, so the field itself never sees the Return.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
