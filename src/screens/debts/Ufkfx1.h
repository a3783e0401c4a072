#pragma once
// Ffkfx1, "本店还款（采购付款）": what the shop has paid its suppliers against its debts.
#include "screens/debts/RepaymentList.h"

class Ffkfx1 : public RepaymentList {
    Q_OBJECT
public:
    explicit Ffkfx1(QWidget *parent = nullptr) : RepaymentList(Ledger::Book::Payables, parent)
    {
        setObjectName(QStringLiteral("Ffkfx1"));
    }
};
