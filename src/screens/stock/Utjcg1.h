#pragma once
// Ftjcg1, the purchase line dialog: "新增采购入库" adds the lines of a delivery one after another,
// "修改采购入库" rewrites a line that "反审" has taken back out of stock. A negative quantity is a
// return to the supplier.
#include "screens/stock/StockLineDialog.h"

class Ftjcg1 : public StockLineDialog {
    Q_OBJECT
public:
    explicit Ftjcg1(Mode mode, QWidget *parent = nullptr);
    void pickParty() override;
};
