#pragma once
// What the stock screens need to know about the logged-in operator: the name written into
// restock lines, and the three rights that shape the inventory screen. Read from the main
// window's current-operator state; without a main window (nobody logged in) every right is off.
#include <QString>

namespace StockOperator {

QString name();
// "显示库存价格": the stock unit cost and value columns, totals and printout.
bool seesPrices();
// "库存归零": zeroing the stock shown.
bool mayZero();
// "采购管理": buying and converting stock from the inventory ("补货", "换算").
bool mayPurchase();

}  // namespace StockOperator
