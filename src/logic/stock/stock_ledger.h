#pragma once
// The stock of goods (sp.kcsl quantity, sp.kcje value, sp.kcjg unit cost) and the two ways it
// moves. Every posting that touches goods stock goes through here: purchases, their take-back
// and restock buy at a moving average cost; checkout, its un-audit, stock changes and unit
// conversion move quantity at the unchanged unit cost.
//
// Goods are found by code, name and unit together (the first row in entry order). When no row
// has them any more (renamed or deleted since the document was written) the movement is not
// lost: the row is written again with what the caller says it should carry.
//
// The functions that take a Db& write inside the caller's transaction and read the stock they
// change inside it, so a stale screen or a second counter never makes an update get lost.
#include "data/Db.h"
#include "data/Decimal.h"

#include <QString>
#include <optional>

namespace StockLedger {

struct Stock {
    Decimal kcsl;  // quantity
    Decimal kcje;  // value
    Decimal kcjg;  // unit cost
    bool operator==(const Stock &) const = default;
};

// A purchase of `sl` (negative: a return to the supplier) for the amount `je` at the unit price
// `jg`. The value grows by the amount and the cost becomes value / quantity, two decimals. A
// quantity of 0 leaves no value and keeps the last cost; a value of 0 is made up at the cost.
// Across zero the plain average misprices every later sale, so: buying onto stock below zero
// takes the line's price as the cost; a result whose quantity and value have opposite signs
// keeps the old cost. Either way the stock is then valued at that cost.
Stock purchased(const Stock &before, Decimal sl, Decimal je, Decimal jg);

// A movement of `delta` at the unchanged cost: the value is recomputed as cost x quantity.
Stock moved(const Stock &before, Decimal delta);

struct Goods {
    QString txm;
    QString ppgg;
    QString dw;
};

// What a goods row written again carries beside its code, name and unit.
struct NewRow {
    QString lb;
    QString ztbj;
};

// The stored stock of the first row with these code, name and unit; nothing when there is none.
std::optional<qint64> find(Db &db, const Goods &goods);
Stock stockOf(Db &db, qint64 id);

// Buys onto the goods (the purchase rule). No row: one is written with the price as its cost,
// the quantity and the amount. Returns the row's id.
qint64 purchase(Db &db, const Goods &goods, Decimal sl, Decimal je, Decimal jg,
                const NewRow &newRow);
// The same on a row known by id (restock from the inventory list).
void purchaseRow(Db &db, qint64 id, Decimal sl, Decimal je, Decimal jg);

// Moves the goods' stock at the unchanged cost. No row: one is written with `cost` as its cost,
// `delta` as its stock and their product as its value. Returns the row's id.
qint64 move(Db &db, const Goods &goods, Decimal delta, Decimal cost, const NewRow &newRow);
// The same on a row known by id (the current side of a unit conversion).
void moveRow(Db &db, qint64 id, Decimal delta);

}  // namespace StockLedger
