#pragma once
// The repayment list of either side: "顾客还款（销售收款）" (Fskfx1) or "本店还款（采购付款）"
// (Ffkfx1). It opens on today's repayments; reversed ("未审核") rows stand on light green,
// refunds in red. "反审" gives a repayment back to its debt; only a reversed repayment may be
// modified, and saving it applies it again.
#include "widgets/EditDialog.h"
#include "widgets/ListScreen.h"
#include "logic/debts/ledger.h"

class RepaymentList : public ListScreen {
    Q_OBJECT
public:
    Ledger::Book book() const { return book_; }
    // "反审" on the current row.
    void reverseCurrent();

protected:
    RepaymentList(Ledger::Book book, QWidget *parent);

    void addRecord() override;
    void modifyRecord() override;
    void queryRecords() override;

private:
    void openDialog(EditDialog::Mode mode);
    // Reads the list's last selection again and keeps the row `id` current.
    void reread(qint64 id);

    Ledger::Book book_;
};
