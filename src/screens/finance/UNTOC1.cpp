/*
 * Converts an amount typed in figures into Chinese capitals while the user types. AmountValidator
 * keeps Edit1 to digits and one point, within what Decimal::parse can read. Every text change,
 * Enter or 转换 runs BitBtn1Click, which reads the text through typedAmount and writes the capitals
 * into the read-only Edit2, with 负 in front of a negative amount. The first show seeds both
 * fields. Leaving Edit1 for another control of the window rewrites it through Edit1Exit.
 */
#include "screens/finance/UNTOC1.h"

#include "data/Decimal.h"
#include "data/Messages.h"
#include "logic/finance/capitals.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Digits and one decimal point, and no more than our money type can hold (a digit that would
// overflow it is refused like a wrong key).
class AmountValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Every character is checked before anything else, so a letter or a second point is refused at
    // once; only then does the whole text have to parse, so a string of digits too long for the
    // type is refused as well.
    State validate(QString &input, int &) const override
    {
        // Set by the first point; any later point falls through to Invalid.
        bool point = false;
        for (QChar c : input) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                continue;
            if (c == QLatin1Char('.') && !point) {
                point = true;
                continue;
            }
            return Invalid;
        }
        // Neither text parses, but both are where typing starts, so Intermediate lets the user go
        // on rather than refusing the key.
        if (input.isEmpty() || input == QStringLiteral("."))
            return Intermediate;
        return Decimal::parse(input) ? Acceptable : Invalid;
    }
};

}  // namespace

Fntoc1::Fntoc1(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("人民币大小写转换"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("金额小写"));
    // The validator is parented to the edit, so it is deleted with it.
    Edit1->setValidator(new AmountValidator(Edit1));
    // Installed so that eventFilter sees Edit1 losing the focus.
    Edit1->installEventFilter(this);

    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setAccessibleName(QStringLiteral("金额大写"));
    // Only BitBtn1Click and showEvent write the capitals.
    Edit2->setReadOnly(true);
    // Wide enough for the capitals of the largest amount the field takes.
    Edit2->setMinimumWidth(
        Edit2->fontMetrics().horizontalAdvance(AmountToCapitals(
            *Decimal::parse(QStringLiteral("99999999999999.99"))))
        + 24);

    auto *label1 = new QLabel(QStringLiteral("金额小写"), this);
    label1->setBuddy(Edit1);
    auto *label2 = new QLabel(QStringLiteral("金额大写"), this);
    label2->setBuddy(Edit2);
    grid->addWidget(label1, 0, 0, Qt::AlignRight);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(label2, 1, 0, Qt::AlignRight);
    grid->addWidget(Edit2, 1, 1);

    BitBtn1 = new QPushButton(QStringLiteral("转换"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("转换"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAccessibleName(QStringLiteral("取消"));
    BitBtn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 18, 20, 14);
    outer->addLayout(grid);
    outer->addSpacing(6);
    outer->addLayout(buttons);

    // The capitals follow the typing; Enter converts as well.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { BitBtn1Click(); });
    // textChanged also fires when showEvent or Edit1Exit rewrites the text, so the capitals follow
    // those changes too.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(); });
}

void Fntoc1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // shown_ limits the seeding to the first show, so hiding and showing the window again keeps
    // what was typed.
    if (shown_)
        return;
    shown_ = true;
    Edit1->setText(QStringLiteral("0.00"));
    Edit2->setText(QStringLiteral("零"));
    Edit1->setFocus();
    // Selecting the seeded zero lets the first key replace it.
    Edit1->selectAll();
}

namespace {

// The amount typed, a lone "." (or "-", "-.") reading as 0; nothing when it is no number.
std::optional<Decimal> typedAmount(const QString &text)
{
    // Built once. These are the prefixes typed on the way to a signed or fractional amount, and
    // they read as zero instead of raising the 不正确 message mid-typing.
    static const QStringList zeroes = {QStringLiteral("."), QStringLiteral("-"),
                                       QStringLiteral("-.")};
    if (zeroes.contains(text))
        return Decimal();
    return Decimal::parse(text);
}

}  // namespace

void Fntoc1::BitBtn1Click()
{
    const QString text = Edit1->text().trimmed();
    // Because every text change calls this, deleting the last character brings up this message.
    // Spaces alone also count as empty, since the text is trimmed.
    if (text.isEmpty()) {
        Messages::info(QStringLiteral("小写金额不可为空！"), this);
        Edit1->setFocus();
        return;
    }
    const std::optional<Decimal> read = typedAmount(text);
    // On failure Edit2 keeps the capitals of the last amount read.
    if (!read) {
        Messages::info(QStringLiteral("小写金额不正确！"), this);
        Edit1->setFocus();
        return;
    }
    const Decimal amount = *read;
    // AmountToCapitals is given the magnitude and the sign becomes a prefix. For example, -12.5
    // gives 负 followed by the capitals of 12.5.
    Edit2->setText(amount.isNegative() ? QStringLiteral("负") + AmountToCapitals(-amount)
                                       : AmountToCapitals(amount));
}

// An empty field becomes "0.00". A readable text is rewritten through format2, so a lone "." is
// rewritten as the formatted zero.
void Fntoc1::Edit1Exit()
{
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) {
        Edit1->setText(QStringLiteral("0.00"));
        return;
    }
    // What cannot be read stays as typed, for 转换 to name.
    if (const std::optional<Decimal> amount = typedAmount(text))
        Edit1->setText(amount->format2());
}

bool Fntoc1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        // Only leaving for another control of this window counts; a message box or another
        // window taking the focus leaves the field as typed.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // ActiveWindowFocusReason covers another window taking the focus, and PopupFocusReason
        // covers a popup.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Edit1Exit();
    }
    // The event is passed on and never consumed, so Edit1 still handles its own focus loss.
    return QWidget::eventFilter(watched, event);
}

void Fntoc1::closeWindow()
{
    // Inside an MDI area the subwindow frame is closed along with the widget; otherwise the widget
    // closes itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}
