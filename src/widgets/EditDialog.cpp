/*
 * Builds the add/modify form from field declarations and runs its save. Each Field records its
 * widget, kind, column, checks and fallback text, and the dialog owns the fields through
 * unique_ptrs, so their addresses stay fixed for the lambdas that capture them. loadCurrentRow()
 * fills the widgets and remembers what they showed; changed() compares against that to decide
 * which columns writeRow() writes. mainAction() rounds number fields, runs checkFields(), then
 * inside one Transaction checks the unique keys, appends or edits the dataset row, and calls the
 * writeExtra and postWithRow hooks before committing. Messages for a taken key or a refusal are
 * shown only after the transaction block has ended.
 */
#include "widgets/EditDialog.h"

#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Db.h"
#include "data/Messages.h"
#include "widgets/NumberInput.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QValidator>

EditDialog::EditDialog(Dataset &dataset, Mode mode, const QString &caption, QWidget *parent)
    : FormDialog(parent), ds_(dataset), mode_(mode)
{
    setWindowTitle(caption);
    // ST1 is hidden; it only carries the mode's word for code that reads it.
    ST1 = new QLabel(mode == Mode::Add ? QStringLiteral("新增") : QStringLiteral("修改"), this);
    ST1->setObjectName(QStringLiteral("ST1"));
    ST1->hide();
    setButtons(QStringLiteral("保存"), QStringLiteral("关闭"));
}

EditDialog::~EditDialog() = default;

// --- declaring ---------------------------------------------------------------------------------

QLineEdit *EditDialog::Field::edit() const { return qobject_cast<QLineEdit *>(widget_); }
QComboBox *EditDialog::Field::choice() const { return qobject_cast<QComboBox *>(widget_); }
QDateEdit *EditDialog::Field::date() const { return qobject_cast<QDateEdit *>(widget_); }

EditDialog::Field &EditDialog::Field::required(const QString &message)
{
    required_ = message;
    return *this;
}

EditDialog::Field &EditDialog::Field::notZero(const QString &message)
{
    notZero_ = message;
    return *this;
}

EditDialog::Field &EditDialog::Field::keep()
{
    keep_ = true;
    return *this;
}

EditDialog::Field &EditDialog::Field::maxLength(int length)
{
    // The limit never falls below the text already in the field: with 12 characters loaded,
    // maxLength(8) sets 12.
    if (QLineEdit *e = edit())
        e->setMaxLength(std::max<int>(length, int(e->text().size())));
    return *this;
}

EditDialog::Field &EditDialog::Field::whenEmpty(const QString &text)
{
    whenEmpty_ = text;
    if (QLineEdit *e = edit()) {
        // Number fields already fall back to "0"; their own text replaces it.
        QObject::connect(e, &QLineEdit::textChanged, e, [e, text](const QString &now) {
            // Setting the fallback text fires textChanged again, and the `now != text` test ends
            // that second round. selectAll() lets the next keystroke replace the fallback.
            if (now.trimmed().isEmpty() && now != text) {
                e->setText(text);
                e->selectAll();
            }
        });
        // A number field that already reads "0" is given this text as well, not only an empty
        // field.
        if (e->text().trimmed().isEmpty() || dialog_->numberFields_.contains(e))
            e->setText(text);
    }
    return *this;
}

EditDialog::Field &EditDialog::Field::picker(std::function<void()> open, const QString &hint)
{
    open_ = std::move(open);
    // Only Pick fields have a button; on any other field the opener is stored but nothing is wired
    // to it.
    if (!button_)
        return *this;
    button_->setToolTip(hint);
    button_->setAccessibleName(hint);
    QObject::connect(button_, &QToolButton::clicked, dialog_, [this] {
        if (open_)
            open_();
    });
    QLineEdit *e = edit();
    // Enter opens the list only while the field is empty. Returning false leaves Enter to its
    // usual action.
    dialog_->setEnterAction(e, [this, e] {
        if (!e->text().trimmed().isEmpty() || !open_)
            return false;
        open_();
        return true;
    });
    return *this;
}

EditDialog::Field &EditDialog::field(Kind kind, const QString &caption, const QString &objectName,
                                     const QString &column, const QStringList &choices)
{
    // The Field is heap-allocated and owned by fields_, so the returned reference and the `this`
    // captured by picker() stay valid while the dialog lives.
    auto f = std::make_unique<Field>();
    f->dialog_ = this;
    f->kind_ = kind;
    f->caption_ = caption;
    f->column_ = column;
    switch (kind) {
    case Kind::Text:
        f->widget_ = addText(caption, objectName);
        break;
    case Kind::Digits:
        f->widget_ = addDigits(caption, objectName);
        break;
    case Kind::Money:
    case Kind::Quantity:
        // Money and Quantity share one rule: no minus sign, two decimals. Rate uses -1 places, the
        // form this rule gives a value kept as typed.
        f->widget_ = addNumber(caption, objectName, NumberText::Rule{NumberText::Minus::None, 2});
        break;
    case Kind::SignedMoney:
        f->widget_ = addNumber(caption, objectName,
                               NumberText::Rule{NumberText::Minus::Leading, 2},
                               QStringLiteral("0.00"));
        break;
    case Kind::Rate:
        f->widget_ = addNumber(caption, objectName, NumberText::Rule{NumberText::Minus::None, -1});
        break;
    case Kind::Date: {
        auto *d = new QDateEdit(Clock::today(), this);
        d->setObjectName(objectName);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        addField(caption, d);
        f->widget_ = d;
        break;
    }
    case Kind::Choice:
        f->widget_ = addChoice(caption, objectName, choices);
        break;
    case Kind::Pick: {
        // The read-only edit is added to the form first, then taken out of its row and put back in
        // the same row inside a box with the "…" button.
        QLineEdit *e = addText(caption, objectName);
        e->setReadOnly(true);
        int row = -1;
        QFormLayout::ItemRole role;
        form()->getWidgetPosition(e, &row, &role);
        form()->removeWidget(e);
        auto *box = new QWidget(this);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(e, 1);
        f->button_ = new QToolButton(box);
        f->button_->setText(QStringLiteral("…"));
        // The button takes no focus, so Tab moves from field to field without stopping on it.
        f->button_->setFocusPolicy(Qt::NoFocus);
        f->button_->setFixedSize(e->sizeHint().height(), e->sizeHint().height());
        h->addWidget(f->button_);
        form()->setWidget(row, QFormLayout::FieldRole, box);
        // The dialog watches the edit so that eventFilter() can turn a double-click into opening
        // the list.
        e->installEventFilter(this);  // the double-click
        f->widget_ = e;
        break;
    }
    }
    fields_.push_back(std::move(f));
    return *fields_.back();
}

EditDialog::Field *EditDialog::fieldOf(const QWidget *widget) const
{
    for (const auto &f : fields_)
        if (f->widget_ == widget)
            return f.get();
    return nullptr;
}

void EditDialog::unique(const QList<QWidget *> &fields, const QString &message, QWidget *focus,
                        Compare compare, bool alsoWhenModifying)
{
    keys_.append({fields, message, focus, compare, alsoWhenModifying});
}

// --- values ------------------------------------------------------------------------------------

QString EditDialog::textOf(const Field &f) const
{
    if (QLineEdit *e = f.edit())
        return e->text();
    if (QComboBox *c = f.choice())
        return c->currentText();
    if (QDateEdit *d = f.date())
        return d->date().toString(QStringLiteral("yyyy-MM-dd"));
    return {};
}

void EditDialog::setTextOf(Field &f, const QString &text)
{
    if (QLineEdit *e = f.edit()) {
        // Typing limits are for typing: a longer stored value is shown whole.
        if (e->maxLength() < text.size())
            e->setMaxLength(int(text.size()));
        // An empty stored value shows as "0" in a number field.
        e->setText(numberFields_.contains(e) && text.isEmpty() ? QStringLiteral("0") : text);
    } else if (QComboBox *c = f.choice()) {
        // In a fixed list, a text that is not one of the choices leaves the current choice
        // unchanged; an invalid date likewise leaves the date unchanged.
        if (c->isEditable())
            c->setEditText(text);
        else if (const int i = c->findText(text); i >= 0)
            c->setCurrentIndex(i);
    } else if (QDateEdit *d = f.date()) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            d->setDate(date);
    }
}

void EditDialog::loadCurrentRow()
{
    if (mode_ != Mode::Modify || !ds_.isActive() || ds_.eof())
        return;
    for (const auto &f : fields_) {
        if (f->column_.isEmpty())
            continue;
        setTextOf(*f, ds_.text(f->column_));
        // The baseline is read back from the widget after filling, so changes the widget itself
        // made (an empty number becoming "0", a date reformatted) do not count as user changes.
        f->loaded_ = textOf(*f);
    }
    loaded_ = true;
}

bool EditDialog::changed(const QWidget *widget) const
{
    const Field *f = fieldOf(widget);
    // Every field counts as changed in "新增", before loading, or for a widget that was not
    // declared, so its column is written.
    if (mode_ == Mode::Add || !loaded_ || !f)
        return true;
    const QString now = textOf(*f);
    if (now == f->loaded_)
        return false;
    if (numberFields_.contains(f->edit())) {
        // "100" and "100.00" are the same amount.
        const auto before = NumberText::read(f->loaded_);
        const auto after = NumberText::read(now);
        return !(before && after && *before == *after);
    }
    // Text-like fields count as changed only when the trimmed text differs. Dates and choices
    // count as changed on any difference in text.
    if (f->kind_ == Kind::Text || f->kind_ == Kind::Pick || f->kind_ == Kind::Digits)
        return now.trimmed() != f->loaded_.trimmed();
    return true;
}

Decimal EditDialog::number(const QLineEdit *field) const
{
    return NumberText::read(field->text()).value_or(Decimal());
}

Decimal EditDialog::stored(const QString &column) const
{
    // The value is read from the table by the current row's id, not from the dataset's cached row.
    const QVariant v = DM1().ADOC1.scalar(
        Sql(QStringLiteral("select ") + column + QStringLiteral(" from ") + ds_.table()
                + QStringLiteral(" where id=?"),
            {ds_.value(QStringLiteral("id"))}));
    return Decimal::fromRaw(v.toLongLong());
}

// --- saving ------------------------------------------------------------------------------------

bool EditDialog::checkFields()
{
    for (const auto &f : fields_) {
        QLineEdit *e = f->edit();
        const bool isNumber = e && numberFields_.contains(e);
        // A quantity that must not be 0 and holds no digit at all (a lone ".") has no quantity.
        if (isNumber && !f->notZero_.isEmpty()
            && !NumberText::normalized(e->text()).contains(QRegularExpression(QStringLiteral("[0-9]")))) {
            Messages::info(f->notZero_, this);
            f->widget_->setFocus();
            return false;
        }
        if (isNumber && !NumberInput::readOrRefuse(e, f->caption_, this))
            return false;
        // A field's checks run in this order, and the first failure stops all later fields from
        // being checked.
        if (!f->required_.isEmpty() && textOf(*f).trimmed().isEmpty()) {
            Messages::info(f->required_, this);
            f->widget_->setFocus();
            return false;
        }
        if (isNumber && !f->notZero_.isEmpty() && number(e).isZero()) {
            Messages::info(f->notZero_, this);
            f->widget_->setFocus();
            return false;
        }
    }
    return true;
}

const EditDialog::UniqueKey *EditDialog::takenKey()
{
    for (const UniqueKey &key : std::as_const(keys_)) {
        if (mode_ == Mode::Modify && !key.alsoWhenModifying)
            continue;
        QStringList conditions;
        QList<Bind> values;
        QString first;
        for (QWidget *w : key.fields) {
            const Field *f = fieldOf(w);
            if (!f)
                continue;
            if (first.isEmpty())
                first = f->column_;
            // For a key over a Text field and a Pick field with Trimmed, the query reads `select
            // name from <table> where trim(name)=? and trim(code)=?`. Each bound value is the
            // trimmed widget text, whichever compare is used.
            conditions << (key.compare == Compare::Trimmed
                               ? QStringLiteral("trim(") + f->column_ + QStringLiteral(")=?")
                               : f->column_ + QStringLiteral("=?"));
            // A widget that is not a declared field adds no condition to the key.
            values << Bind(textOf(*f).trimmed());
        }
        Sql sql;
        sql.add(QStringLiteral("select ") + first + QStringLiteral(" from ") + ds_.table()
                    + QStringLiteral(" where ") + conditions.join(QStringLiteral(" and ")),
                values);
        // In "修改" the row being edited is left out, so a record does not collide with itself.
        if (mode_ == Mode::Modify && ds_.isActive() && !ds_.eof())
            sql.add(QStringLiteral("and id<>?"), {ds_.value(QStringLiteral("id"))});
        if (DM1().ADOC1.scalar(sql).isValid())
            return &key;
    }
    return nullptr;
}

void EditDialog::writeRow()
{
    for (const auto &f : fields_) {
        if (f->column_.isEmpty() || !changed(f->widget_))
            continue;
        QLineEdit *e = f->edit();
        // Number fields are written as Decimal; every other field is written as its trimmed text.
        if (e && numberFields_.contains(e))
            ds_.setValue(f->column_, number(e));
        else
            ds_.setValue(f->column_, textOf(*f).trimmed());
    }
}

void EditDialog::mainAction()
{
    for (const auto &f : fields_) {
        QLineEdit *e = f->edit();
        if (!e || !numberFields_.contains(e))
            continue;
        const NumberValidator *v = NumberInput::validatorOf(e);
        // A number field without a NumberValidator is rounded to 2 places.
        const int places = v ? v->rule().places : 2;
        // A field the user left alone keeps the value it was filled with.
        if (changed(e))
            e->setText(NumberText::rounded(e->text(), places));
    }
    if (!checkFields())
        return;
    if (mode_ == Mode::Modify && (!ds_.isActive() || ds_.eof()))
        return;

    Db &db = DM1().ADOC1;
    const UniqueKey *taken = nullptr;
    QString refusal;
    bool rowWritten = false;
    try {
        Transaction t(db);
        // Checked inside the transaction, so that a second counter cannot add the same key
        // between the check and the insert; the message waits until the lock is let go.
        taken = takenKey();
        if (!taken) {
            if (mode_ == Mode::Add) {
                // An unopened dataset is first opened on the whole table, ordered by id, so
                // append() has an open dataset to add to.
                if (!ds_.isActive())
                    ds_.rebuild(Sql(QStringLiteral("SELECT * FROM ") + ds_.table())
                                    .add(QStringLiteral("order by id")));
                ds_.append();
            } else {
                ds_.edit();
            }
            writeRow();
            writeExtra(ds_);
            ds_.post();
            rowWritten = true;
            refusal = postWithRow(db);
            // When postWithRow() refuses, commit() is not called and the transaction ends
            // uncommitted.
            if (refusal.isEmpty())
                t.commit();
        }
    } catch (const DbError &e) {
        // cancel() drops any edit still pending on the dataset.
        ds_.cancel();
        if (rowWritten) {
            // The list already shows what was rolled back: read it again.
            try {
                ds_.rebuild(ds_.sql());
            } catch (const DbError &) {
            }
        }
        Messages::error(e.message(), this);
        return;
    }
    if (taken) {
        Messages::warning(taken->message, this);
        if (taken->focus)
            taken->focus->setFocus();
        return;
    }
    if (!refusal.isEmpty()) {
        try {
            // The row was posted before the refusal, so the list is read again to drop it.
            ds_.rebuild(ds_.sql());
        } catch (const DbError &) {
        }
        Messages::info(refusal, this);
        return;
    }
    afterSave();
    // afterSave() runs only after a commit; a taken key, a refusal or an error returns before it.
    if (mode_ == Mode::Add)
        clearForNext();
    else
        accept();
}

void EditDialog::clearForNext()
{
    for (const auto &f : fields_) {
        if (f->keep_ || f->column_.isEmpty())
            continue;
        // A field's fallback text wins over "0" for numbers. Fixed choice lists keep their choice,
        // and dates go back to today.
        if (QLineEdit *e = f->edit())
            e->setText(!f->whenEmpty_.isEmpty() ? f->whenEmpty_
                       : numberFields_.contains(e) ? QStringLiteral("0")
                                                   : QString());
        else if (QComboBox *c = f->choice(); c && c->isEditable())
            c->setEditText(QString());
        else if (QDateEdit *d = f->date())
            d->setDate(Clock::today());
    }
    // Focus goes to the field set by setFocusAfterSave(), otherwise to the first field; its text
    // is selected so typing replaces it.
    QWidget *focus = focusAfterSave_ ? focusAfterSave_ : (fields().isEmpty() ? nullptr
                                                                              : fields().first());
    if (focus) {
        focus->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(focus))
            e->selectAll();
    }
}

void EditDialog::showEvent(QShowEvent *event)
{
    FormDialog::showEvent(event);
    // Each time the dialog is shown, focus returns to the first field.
    if (!fields().isEmpty())
        fields().first()->setFocus();
}

bool EditDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The double-click is consumed only when the watched widget is a field with an opener;
        // otherwise it goes on to FormDialog.
        if (Field *f = fieldOf(qobject_cast<QWidget *>(watched)); f && f->open_) {
            f->open_();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}
