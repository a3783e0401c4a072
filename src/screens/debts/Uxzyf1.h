#pragma once
// Fxzyf1, "选择欠款帐单（跟厂商之间）": the bill selection of the payment dialog.
#include "screens/debts/BillPicker.h"

class Fxzyf1 : public BillPicker {
    Q_OBJECT
public:
    explicit Fxzyf1(PickTarget *opener, QWidget *parent = nullptr)
        : BillPicker(Ledger::Book::Payables, opener, parent)
    {
    }
};
