#pragma once
// Fyffx1, "本店欠款（采购应付）": what the shop owes its suppliers, entered here.
#include "screens/debts/DebtList.h"

class Fyffx1 : public DebtList {
    Q_OBJECT
public:
    explicit Fyffx1(QWidget *parent = nullptr) : DebtList(Ledger::Book::Payables, parent)
    {
        setObjectName(QStringLiteral("Fyffx1"));
    }
};
