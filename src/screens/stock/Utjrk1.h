#pragma once
// Ftjrk1, the stock change dialog: "新增库存异动" / "修改库存异动". The price is the goods' stock
// unit cost, not typed; a negative quantity lowers the stock.
#include "screens/stock/StockLineDialog.h"

class Ftjrk1 : public StockLineDialog {
    Q_OBJECT
public:
    explicit Ftjrk1(Mode mode, QWidget *parent = nullptr);
    void pickParty() override;
};
