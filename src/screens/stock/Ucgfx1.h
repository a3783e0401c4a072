#pragma once
// Fcgfx1, the purchase list "采购入库": one row per purchased or returned line.
#include "screens/stock/StockLineList.h"

class Fcgfx1 : public StockLineList {
    Q_OBJECT
public:
    explicit Fcgfx1(QWidget *parent = nullptr);

protected:
    void openDialog(bool adding) override;
    void queryRecords() override;
};
