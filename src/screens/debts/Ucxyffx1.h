#pragma once
// Fcxyffx1, the debt query ("按条件查询") of both debt lists: one text "往来单位" matched against
// the member's card number or name (receivables) or the supplier's name (payables).
#include "widgets/QueryDialog.h"
#include "logic/debts/ledger.h"

class QLineEdit;

class Fcxyffx1 : public QueryDialog {
    Q_OBJECT
public:
    Fcxyffx1(ListScreen &list, Ledger::Book book, QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 往来单位

protected:
    Where conditions() override;

private:
    Ledger::Book book_;
};

namespace DebtQuery {
// The counterparty condition of a side: card number or name as one group, or the supplier.
void counterparty(Where &where, Ledger::Book book, const QString &text);
}  // namespace DebtQuery
