/*
 * Takes payment for the ticket on the ticket screen it is opened from, then posts it. The
 * constructor works out the points, the amount due and a proposed card payment from that screen's
 * lines, member and balance field. While the operator types, setDefaultCardPayment and
 * updateChange keep the card proposal and the change current. confirm normalises the fields, reads
 * the three amounts through payment, and lets checkPayment refuse or ask about a shortfall. It
 * then prints the receipt when the box is ticked, and only after that calls checkout and hands the
 * posted result back through afterCheckout. preview builds the same receipt data without saving
 * anything.
 */
#include "screens/consumption/Uzhaoling1.h"

#include "screens/consumption/Utjxsd1.h"
#include "reports/receipt_printer.h"
#include "data/DataModule.h"
#include "data/Messages.h"
#include "data/NumberText.h"
#include "widgets/NumberInput.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace TP = TicketPosting;

namespace {

Db &db() { return DM1().ADOC1; }

// Counts the characters after the first dot: 12.345 gives 3, 12 gives 0, and "12." gives 0.
int decimalsOf(const QString &text)
{
    const int dot = text.indexOf(QChar('.'));
    return dot < 0 ? 0 : int(text.size()) - dot - 1;
}

}  // namespace

// The ticket screen is the parent and is kept as ticket_, the source of lines, member and header
// and the receiver of afterCheckout.
Fzhaoling1::Fzhaoling1(Ftjxsd1 *ticketScreen) : QDialog(ticketScreen), ticket_(ticketScreen)
{
    setObjectName(QStringLiteral("Fzhaoling1"));
    setWindowTitle(QStringLiteral("结帐收款"));
    QFont larger = font();
    larger.setPointSize(larger.pointSize() + 2);
    setFont(larger);

    auto field = [this](const QString &name, const QString &caption, const QString &hint,
                        bool readOnly) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setAccessibleName(caption);
        e->setToolTip(hint.isEmpty() ? caption : hint);
        e->setReadOnly(readOnly);
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(170);
        QFont f = e->font();
        f.setPointSize(f.pointSize() + 4);
        f.setBold(true);
        e->setFont(f);
        if (readOnly) {
            e->setFocusPolicy(Qt::NoFocus);
            e->setStyleSheet(QStringLiteral("QLineEdit{background:#f2f4f7;}"));
        }
        return e;
    };
    const QString sameSign = QStringLiteral("正负方向必须跟应收金额一致");
    bcjf = field(QStringLiteral("bcjf"), QStringLiteral("本次积分"), {}, true);
    zjf = field(QStringLiteral("zjf"), QStringLiteral("积分合计"), {}, true);
    // The total points are computed below, but this field stays hidden.
    zjf->hide();
    yse = field(QStringLiteral("yse"), QStringLiteral("应收金额"), QStringLiteral("应收金额＜0：表示应退款"), false);
    ye = field(QStringLiteral("ye"), QStringLiteral("卡内余额"), {}, true);
    zhifu = field(QStringLiteral("zhifu"), QStringLiteral("刷卡支付"), sameSign, false);
    zhifu2 = field(QStringLiteral("zhifu2"), QStringLiteral("现金支付"), sameSign, false);
    zhaoling = field(QStringLiteral("zhaoling"), QStringLiteral("本店找零"), QStringLiteral("找零＜0：顾客欠款"), true);
    CheckBox1 = new QCheckBox(QStringLiteral("收款后立即打印"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(CheckBox1->text());

    auto button = [this](const QString &name, const QString &caption, const QString &hint = {}) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAccessibleName(caption);
        if (!hint.isEmpty())
            b->setToolTip(hint);
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
        return b;
    };
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("确定收款"));
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("付清"));
    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("预览大单"), QStringLiteral("只可预览单据241mm"));
    BitBtn4 = button(QStringLiteral("BitBtn4"), QStringLiteral("返回"));
    BitBtn1->setStyleSheet(QStringLiteral("QPushButton{font-weight:bold;color:#0b5d1e;}"));
    BitBtn2->setFocusPolicy(Qt::NoFocus);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->setVerticalSpacing(8);
    form->addRow(QStringLiteral("本次积分"), bcjf);
    form->addRow(QStringLiteral("应收金额"), yse);
    form->addRow(QStringLiteral("卡内余额"), ye);
    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(zhifu, 1);
    form->addRow(QStringLiteral("刷卡支付"), cardRow);
    auto *cashRow = new QHBoxLayout;
    cashRow->addWidget(zhifu2, 1);
    cashRow->addWidget(BitBtn2);
    form->addRow(QStringLiteral("现金支付"), cashRow);
    form->addRow(QStringLiteral("本店找零"), zhaoling);
    auto *hint = new QLabel(QStringLiteral("找零＜0：顾客欠款；应收金额＜0：表示应退款"), this);
    hint->setStyleSheet(QStringLiteral("color:#6b7280;"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox1);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn4);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 14, 16, 12);
    outer->addLayout(form);
    outer->addWidget(hint);
    outer->addSpacing(6);
    outer->addLayout(buttons);

    // What the ticket hands over, as the ticket screen holds it (not read back from its fields).
    const TicketPricing::Totals sums = TicketPricing::totalsOf(ticket_->lines());
    // With no member, the previous points are zero, so the total equals this ticket's points.
    const Decimal memberPoints = ticket_->member() ? ticket_->member()->zjf : Decimal();
    bcjf->setText(sums.bcjf.plain());
    zjf->setText((memberPoints + sums.bcjf).plain());
    // The balance is copied as text from the ticket screen's field, so setDefaultCardPayment reads
    // whatever that field shows.
    ye->setText(ticket_->ye->text());
    zhifu2->setText(QStringLiteral("0"));
    // These texts are set before any signal is connected, so setDefaultCardPayment is called
    // directly to make the first proposal and change.
    yse->setText(TP::amountDue(sums.je).format1());
    setDefaultCardPayment();
    CheckBox1->setChecked(true);

    // Digits, one "-" and one "." in the amount due and both payments; full-width forms typed by
    // an input method count as theirs.
    for (QLineEdit *amount : {yse, zhifu, zhifu2})
        NumberInput::install(amount, {NumberText::Minus::Anywhere, 1});
    connect(yse, &QLineEdit::editingFinished, this, [this] {
        // The amount due is kept to one decimal, as the ticket's total is proposed.
        const QString rounded = NumberText::rounded(yse->text(), 1);
        // The text is written only when rounding changed it. A written text goes through
        // textChanged and proposes a new card payment.
        if (rounded != yse->text())
            yse->setText(rounded);
    });
    connect(yse, &QLineEdit::textChanged, this, [this] {
        // An emptied amount due becomes 0, which re-enters this handler. Each edit of the amount
        // due proposes the card payment anew, overwriting the card field whenever due and balance
        // read as numbers.
        if (yse->text().isEmpty())
            yse->setText(QStringLiteral("0"));
        setDefaultCardPayment();
    });
    for (QLineEdit *pay : {zhifu, zhifu2}) {
        connect(pay, &QLineEdit::textChanged, this, [this, pay] {
            if (pay->text().isEmpty())
                pay->setText(QStringLiteral("0"));  // comes back here once more
            else
                updateChange();
        });
        // Leaving a payment field tidies its text, and the filter makes Enter in it confirm.
        connect(pay, &QLineEdit::editingFinished, this, [this, pay] { leavePayment(pay); });
        pay->installEventFilter(this);
    }
    yse->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &Fzhaoling1::confirm);
    connect(BitBtn2, &QPushButton::clicked, this, &Fzhaoling1::payRest);
    connect(BitBtn3, &QPushButton::clicked, this, &Fzhaoling1::preview);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);

    // Focus starts on the card payment, already filled with the proposal and selected for
    // overtyping.
    zhifu->setFocus();
    zhifu->selectAll();
}

void Fzhaoling1::setDefaultCardPayment()
{
    const auto due = NumberText::read(yse->text());
    const auto balance = NumberText::read(ye->text());
    // An amount due on its way to a number ("-" before "-50") proposes nothing yet.
    if (due && balance) {
        // When the proposed card amount equals the amount due, the due text is copied; otherwise
        // the balance text is copied. This keeps the typed form rather than a reformatted number.
        const Decimal card = TP::defaultCardPayment(*due, *balance);
        // The payment is written as the amount or the balance is written.
        zhifu->setText(card == *due ? yse->text() : ye->text());
    }
    // This runs even when nothing was proposed, so the change always matches the current fields.
    updateChange();
}

void Fzhaoling1::updateChange()
{
    // A payment of "-" alone counts as nothing paid yet: no change.
    const bool lone = zhifu->text() == QLatin1String("-") || zhifu2->text() == QLatin1String("-");
    const auto due = NumberText::read(yse->text());
    const auto card = NumberText::read(zhifu->text());
    const auto cash = NumberText::read(zhifu2->text());
    Decimal change;
    QString shown = QStringLiteral("0");
    if (!lone) {
        if (due && card && cash) {
            change = TP::change(*due, *card, *cash);
            shown = change.format1();
        } else {
            shown.clear();  // no change can be told from a text that is not a number
        }
    }
    zhaoling->setText(shown);
    QPalette pal = zhaoling->palette();
    // A negative change, a customer debt by the dialog's hint, shows in red; anything else uses
    // the normal text colour.
    pal.setColor(QPalette::Text, change.isNegative() ? Qt::red : palette().color(QPalette::Text));
    zhaoling->setPalette(pal);
    zhaoling->setStyleSheet(change.isNegative()
                                ? QStringLiteral("QLineEdit{background:#f2f4f7;color:red;}")
                                : QStringLiteral("QLineEdit{background:#f2f4f7;}"));
}

void Fzhaoling1::leavePayment(QLineEdit *field)
{
    const QString text = field->text();
    // A lone minus becomes 0, and setText re-enters the textChanged handler, which updates the
    // change.
    if (text == QLatin1String("-")) {
        field->setText(QStringLiteral("0"));
        return;
    }
    // A text that is not a number stays as typed; confirming refuses it.
    if (const auto value = NumberText::read(text))
        field->setText(value->format1());
}

void Fzhaoling1::payRest()
{
    // Amount due and card payment must both read as numbers; a refusal leaves the cash field as it
    // was.
    const auto due = NumberInput::readOrRefuse(yse, QStringLiteral("应收金额"), this);
    if (!due)
        return;
    const auto card = NumberInput::readOrRefuse(zhifu, QStringLiteral("刷卡支付"), this);
    if (!card)
        return;
    // Cash is whatever payRestInCash gives for the amount due after the card part.
    const Decimal rest = TP::payRestInCash(*due, *card);
    zhifu2->setText(rest.format1());  // the change follows, then reads plainly "0"
    zhaoling->setText(QStringLiteral("0"));
}

std::optional<TicketPosting::Payment> Fzhaoling1::payment()
{
    // Fields are read in the order due, card, cash; the first one that is not a number is refused
    // and nothing is returned.
    const std::pair<QLineEdit *, const char16_t *> fields[] = {
        {yse, u"应收金额"}, {zhifu, u"刷卡支付"}, {zhifu2, u"现金支付"}};
    Decimal values[3];
    for (int i = 0; i < 3; ++i) {
        const auto v =
            NumberInput::readOrRefuse(fields[i].first, QString::fromUtf16(fields[i].second), this);
        if (!v)
            return std::nullopt;
        values[i] = *v;
    }
    TP::Payment p;
    p.due = values[0];
    p.card = values[1];
    p.cash = values[2];
    return p;
}

void Fzhaoling1::preview()
{
    try {
        const auto read = payment();
        if (!read)
            return;
        const TP::Payment p = *read;
        const TP::Ticket t = ticket_->ticket();
        // The receipt is built from the ticket header and the typed payment without any checkout,
        // so preview saves nothing.
        const ReceiptData data = loadReceipt(db(), {t.dh, t.rq, t.jsr, t.hybm, t.hymc, t.bz, t.zhidan},
                                             {p.due, p.card, p.cash});
        previewReceiptDocument(data, this);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}

void Fzhaoling1::confirm()
{
    {
        // The amount due keeps one decimal; rounding it here proposes no new card payment.
        const QSignalBlocker quiet(yse);
        yse->setText(NumberText::rounded(yse->text(), 1));
    }
    // A payment of "-" alone is 0; one with more than two decimals is kept to one, as leaving
    // the field would have kept it (Enter in the field confirms without leaving it).
    for (QLineEdit *pay : {zhifu, zhifu2}) {
        const QSignalBlocker quiet(pay);
        if (pay->text() == QLatin1String("-"))
            pay->setText(QStringLiteral("0"));
        else if (decimalsOf(pay->text()) > 2)
            if (const auto value = NumberText::read(pay->text()))
                pay->setText(value->format1());
    }
    // Signals were blocked above, so the change is recomputed here from the normalised texts.
    updateChange();

    // Nothing is taken as 0 that was not typed as 0: a text that is not a number is refused.
    const auto read = payment();
    if (!read)
        return;
    TP::Payment p = *read;
    // checkPayment either passes, refuses with a message, or asks a question about the payment.
    const PostResult check = TP::checkPayment(p.due, p.card, p.cash);
    if (!check.ok()) {
        if (!check.isQuestion()) {
            Messages::info(check.message, this);
            return;
        }
        // Yes returns to the card field to correct the payment; No goes on with the shortfall
        // marked as accepted.
        if (Messages::ask(check.message, Messages::Buttons::YesNo, this)) {
            zhifu->setFocus();
            zhifu->selectAll();
            return;
        }
        p.shortfallAccepted = true;
    }

    const TP::Ticket t = ticket_->ticket();
    if (CheckBox1->isChecked()) {
        // The receipt comes first: when the printer fails, nothing has been saved yet.
        try {
            const ReceiptData data = loadReceipt(
                db(), {t.dh, t.rq, t.jsr, t.hybm, t.hymc, t.bz, t.zhidan}, {p.due, p.card, p.cash});
            const ReceiptResult printed = printReceipt(data, data.dy, this);
            if (!printed.ok) {
                showReceiptFailure(printed, this);
                return;
            }
        } catch (const DbError &e) {
            Messages::error(e.message(), this);
            return;
        }
    }

    // Checkout runs on the ADOC1 connection; on failure the result is shown and the dialog stays
    // open with the typed payment.
    const TP::Posted posted = TP::checkout(db(), t, p);
    if (!posted.ok()) {
        Posting::show(posted.result, this);
        return;
    }
    // The ticket screen is updated with the posted result before this dialog closes as accepted.
    ticket_->afterCheckout(posted);
    accept();
}

bool Fzhaoling1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in the amount due moves on to the card payment; in either payment field it
            // confirms.
            if (watched == yse) {
                zhifu->setFocus();
                zhifu->selectAll();
            } else {
                confirm();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
