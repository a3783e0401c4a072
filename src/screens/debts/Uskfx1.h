#pragma once
// Fskfx1, "顾客还款（销售收款）": what members have paid back against their debts.
#include "screens/debts/RepaymentList.h"

class Fskfx1 : public RepaymentList {
    Q_OBJECT
public:
    explicit Fskfx1(QWidget *parent = nullptr) : RepaymentList(Ledger::Book::Receivables, parent)
    {
        setObjectName(QStringLiteral("Fskfx1"));
    }
};
