/*
 * Edits one side's repayment row against a debt bill. The constructor declares the fields. Picking
 * a bill through BillPicker fills the counterparty and number, and each change of the number reads
 * the debt's outstanding amount into Edit6. Saving marks the row applied in writeExtra, then
 * postWithRow takes the amount off the debt through Ledger::applyRepayment. postWithRow refuses a
 * modification of a row that was already applied, reading the wasApplied_ flag that writeExtra
 * sets.
 */
#include "screens/debts/RepaymentDialog.h"

#include "screens/debts/DebtSide.h"
#include "screens/debts/Uxzyf1.h"
#include "screens/debts/Uxzys1.h"
#include "screens/master/Uyg2.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Messages.h"
#include "data/Posting.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <memory>

RepaymentDialog::RepaymentDialog(Ledger::Book book, Mode mode, QWidget *parent)
    : EditDialog(DebtSide::repayments(book), mode,
                 mode == Mode::Add ? DebtSide::texts(book).addRepayment
                                   : DebtSide::texts(book).modifyRepayment,
                 parent),
      book_(book)
{
    const bool customers = DebtSide::customers(book);
    const DebtSide::Texts &t = DebtSide::texts(book);
    field(Kind::Date, QStringLiteral("日期"), QStringLiteral("DateTimePicker1"), QStringLiteral("rq"))
        .keep();
    // The counterparty is required: when it is empty the save stops with 帐单不可为空！. Its picker opens
    // the bill selection rather than a plain lookup.
    Edit1 = field(Kind::Pick, customers ? QStringLiteral("会员") : QStringLiteral("厂商"),
                  QStringLiteral("Edit1"), customers ? QStringLiteral("hybm") : QStringLiteral("ghs"))
                .required(QStringLiteral("帐单不可为空！"))
                .picker([this] { openBills(); }, QStringLiteral("选择欠款帐单"))
                .edit();
    Edit2 = nullptr;
    if (customers) {
        // The name stands beside the card number, in the pick field's row.
        Edit2 = field(Kind::Text, QStringLiteral("会员姓名"), QStringLiteral("Edit2"),
                      QStringLiteral("hymc"))
                    .edit();
        Edit2->setReadOnly(true);
        // The name field is taken back out of its own form row and moved into Edit1's row, whose
        // parent widget holds the pick field.
        const QFormLayout::TakeRowResult taken = form()->takeRow(Edit2);
        delete taken.labelItem->widget();
        delete taken.labelItem;
        delete taken.fieldItem;
        QWidget *row = Edit1->parentWidget();
        Edit2->setParent(row);
        static_cast<QHBoxLayout *>(row->layout())->addWidget(Edit2, 1);
        Edit2->installEventFilter(this);  // the double-click opens the bills too
    }
    // The number is read-only and changes only through the bill selection or the loading of a row.
    Edit3 = field(Kind::Text, QStringLiteral("单号"), QStringLiteral("Edit3"), QStringLiteral("dh"))
                .edit();
    Edit3->setReadOnly(true);
    // Declared without a column, Edit6 shows the debt's qk and carries the outstandingZero refusal
    // through notZero.
    Edit6 = field(Kind::SignedMoney, t.outstanding, QStringLiteral("Edit6"))
                .notZero(t.outstandingZero)
                .edit();
    Edit6->setReadOnly(true);
    Edit6->setText(QStringLiteral("0"));
    // A negative amount is a refund, as the note below says; only zero is refused.
    Edit4 = field(Kind::SignedMoney, customers ? QStringLiteral("本次收款") : QStringLiteral("本次付款"),
                  QStringLiteral("Edit4"), QStringLiteral("je"))
                .notZero(t.repaymentZero)
                .edit();
    Edit4->setText(QStringLiteral("0"));
    auto *note = new QLabel(customers ? QStringLiteral("收款＜0：退款") : QStringLiteral("付款＜0：退款"),
                            this);
    note->setObjectName(QStringLiteral("LabelNote"));
    note->setStyleSheet(QStringLiteral("color:#c0392b;"));
    form()->addRow(QString(), note);
    Edit5 = field(Kind::Pick, QStringLiteral("经办人"), QStringLiteral("Edit5"), QStringLiteral("jsr"))
                .required(QStringLiteral("经办人不可为空！"))
                .keep()
                .picker(
                    [this, customers] {
                        Fyg2 picker(this, customers ? QStringLiteral("tjskfx") : QStringLiteral("tjfkfx"),
                                    this);
                        picker.exec();
                    },
                    QStringLiteral("选择经办人"))
                .edit();
    Edit7 = field(Kind::Text, QStringLiteral("备注"), QStringLiteral("Edit7"), QStringLiteral("bz"))
                .edit();

    // This is connected before loadCurrentRow, so a modified row's loaded number already fills
    // Edit6.
    connect(Edit3, &QLineEdit::textChanged, this, [this](const QString &dh) { showOutstanding(dh); });
    // With a bill chosen Enter goes on to the amount; without one it opens the bills.
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit6}) {
        if (!e)
            continue;
        // The action returns true, so this step takes Enter either way.
        setEnterAction(e, [this] {
            if (Edit3->text().trimmed().isEmpty())
                openBills();
            else
                Edit4->setFocus();
            return true;
        });
    }
    // After each saved addition the focus returns to the counterparty, ready for the next bill.
    setFocusAfterSave(Edit1);
    loadCurrentRow();
}

void RepaymentDialog::writePicked(const QString &field, const QString &text)
{
    PickTarget::writeChild(this, field, text);
}

void RepaymentDialog::openBills()
{
    std::unique_ptr<BillPicker> picker;
    if (DebtSide::customers(book_))
        picker = std::make_unique<Fxzys1>(this, this);
    else
        picker = std::make_unique<Fxzyf1>(this, this);
    picker->exec();
    // Focus moves on only when a number is in place, whether the picker chose one now or it was
    // there before.
    if (!Edit3->text().trimmed().isEmpty())
        Edit4->setFocus();
}

void RepaymentDialog::showOutstanding(const QString &dh)
{
    // The debt as it is stored now; without one there is nothing to pay ("0").
    QString shown = QStringLiteral("0");
    try {
        if (const std::optional<Ledger::Debt> debt = Ledger::findDebt(book_, dh.trimmed()))
            shown = debt->qk.plain();
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    Edit6->setText(shown);
}

void RepaymentDialog::writeExtra(Dataset &ds)
{
    if (!adding()) {
        // The stored state decides: a repayment applied meanwhile (another list's save) must not
        // be taken off its debt a second time.
        wasApplied_ = DM1().ADOC1.scalar(Sql(QStringLiteral("select shbj from ") + ds.table())
                                             .add(QStringLiteral("where id = ?"),
                                                  {ds.value(QStringLiteral("id"))}))
                          .toString()
                      == AuditState::Applied;
    }
    // Every saved row is marked applied, matching postWithRow, which applies its amount to the
    // debt.
    ds.setValue(QStringLiteral("shbj"), AuditState::Applied);
}

QString RepaymentDialog::postWithRow(Db &db)
{
    // A non-empty string is a refusal, so a modified row that was already applied is not applied
    // again.
    if (!adding() && wasApplied_)
        return QStringLiteral("审核数据不可修改，请先反审！");
    // The debt is found by the trimmed number in Edit3, and the amount is read from Edit4. An
    // empty string is returned once the repayment has been applied.
    Ledger::applyRepayment(db, book_, Edit3->text().trimmed(), number(Edit4));
    return {};
}

void RepaymentDialog::showEvent(QShowEvent *event)
{
    EditDialog::showEvent(event);
    // Focus starts on the counterparty whether adding or modifying.
    Edit1->setFocus();
}
