#pragma once
// Frkfx1, the stock change list "库存异动": one row per raise or decrease of a goods' stock.
#include "screens/stock/StockLineList.h"

class Frkfx1 : public StockLineList {
    Q_OBJECT
public:
    explicit Frkfx1(QWidget *parent = nullptr);

protected:
    void openDialog(bool adding) override;
    void queryRecords() override;
};
