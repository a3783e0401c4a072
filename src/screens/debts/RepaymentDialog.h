#pragma once
// What the repayment dialogs of both sides share (receipt Ftjskfx1, payment Ftjfkfx1): the debt
// is chosen through the bill selection, its outstanding amount shown; saving writes the
// repayment "已审核" and takes it off the debt in the same transaction (a debt that reaches 0 is
// deleted). "新增" stays open for the next repayment with the date and the operator kept;
// "修改" (of a reversed repayment only) applies the changed repayment again and closes.
#include "widgets/EditDialog.h"
#include "widgets/PickTarget.h"
#include "logic/debts/ledger.h"

class RepaymentDialog : public EditDialog, public PickTarget {
    Q_OBJECT
public:
    Ledger::Book book() const { return book_; }

    QLineEdit *Edit1;  // 会员卡号 / 厂商
    QLineEdit *Edit2;  // 会员姓名 (receipts only, else null)
    QLineEdit *Edit3;  // 单号
    QLineEdit *Edit6;  // 应收款 / 应付款 (the debt's outstanding amount)
    QLineEdit *Edit4;  // 本次收款 / 本次付款
    QLineEdit *Edit5;  // 经办人
    QLineEdit *Edit7;  // 备注

    void writePicked(const QString &field, const QString &text) override;
    // The bill selection, as its button opens it.
    void openBills();

protected:
    RepaymentDialog(Ledger::Book book, Mode mode, QWidget *parent);

    void writeExtra(Dataset &ds) override;
    QString postWithRow(Db &db) override;
    void showEvent(QShowEvent *event) override;

private:
    void showOutstanding(const QString &dh);

    Ledger::Book book_;
    bool wasApplied_ = false;
};
