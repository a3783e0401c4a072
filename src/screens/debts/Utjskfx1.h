#pragma once
// Ftjskfx1, the receipt dialog: money a member pays back against one debt ("新增顾客还款", or
// "修改收款" of a reversed receipt).
#include "screens/debts/RepaymentDialog.h"

class Ftjskfx1 : public RepaymentDialog {
    Q_OBJECT
public:
    explicit Ftjskfx1(Mode mode, QWidget *parent = nullptr)
        : RepaymentDialog(Ledger::Book::Receivables, mode, parent)
    {
        setObjectName(QStringLiteral("Ftjskfx1"));
    }
};
