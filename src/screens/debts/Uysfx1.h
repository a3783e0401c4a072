#pragma once
// Fysfx1, "顾客欠款（销售应收）": what members owe the shop, from checkout or entered here.
#include "screens/debts/DebtList.h"

class Fysfx1 : public DebtList {
    Q_OBJECT
public:
    explicit Fysfx1(QWidget *parent = nullptr) : DebtList(Ledger::Book::Receivables, parent)
    {
        setObjectName(QStringLiteral("Fysfx1"));
    }
};
