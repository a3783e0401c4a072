#pragma once
// Ftjfkfx1, the payment dialog: money the shop pays a supplier against one debt ("新增本店还款",
// or "修改付款" of a reversed payment).
#include "screens/debts/RepaymentDialog.h"

class Ftjfkfx1 : public RepaymentDialog {
    Q_OBJECT
public:
    explicit Ftjfkfx1(Mode mode, QWidget *parent = nullptr)
        : RepaymentDialog(Ledger::Book::Payables, mode, parent)
    {
        setObjectName(QStringLiteral("Ftjfkfx1"));
    }
};
