#pragma once
// The debt list of either side: "顾客欠款（销售应收）" (Fysfx1) or "本店欠款（采购应付）" (Fyffx1).
// It opens on every debt of its table with the sum of what is outstanding; "新增" first makes
// the day's next number, which leaves the list on the debts created today.
#include "widgets/EditDialog.h"
#include "widgets/ListScreen.h"
#include "logic/debts/ledger.h"

class DebtList : public ListScreen {
    Q_OBJECT
public:
    Ledger::Book book() const { return book_; }

protected:
    DebtList(Ledger::Book book, QWidget *parent);

    void addRecord() override;
    void modifyRecord() override;
    void queryRecords() override;

private:
    void openDialog(EditDialog::Mode mode, const QString &number);

    Ledger::Book book_;
};
