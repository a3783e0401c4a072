#pragma once
// Fxzys1, "选择欠款帐单（跟顾客之间）": the bill selection of the receipt dialog.
#include "screens/debts/BillPicker.h"

class Fxzys1 : public BillPicker {
    Q_OBJECT
public:
    explicit Fxzys1(PickTarget *opener, QWidget *parent = nullptr)
        : BillPicker(Ledger::Book::Receivables, opener, parent)
    {
    }
};
