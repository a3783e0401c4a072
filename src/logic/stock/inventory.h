#pragma once
// The actions of the inventory list on the goods it shows: zeroing, unit conversion ("换算")
// and restock ("补货"). Each runs in one transaction of its own and comes back with the
// refusal to show (empty when done); a database failure comes back as an error and leaves
// stock, cost and value as they were.
#include "logic/stock/stock_documents.h"
#include "logic/stock/stock_ledger.h"

#include <QList>

namespace Inventory {

using StockDocuments::Verdict;

// "归零": the stock quantity and value of exactly these goods rows become 0; their costs stay.
Verdict zero(Db &db, const QList<qint64> &ids);

// "换算": `quantity` of the goods row `currentId` become quantity x factor of the target goods.
struct Conversion {
    qint64 currentId = 0;
    QString currentDw;
    StockLedger::Goods target;
    Decimal factor;    // 换算基数: target units in one current unit
    Decimal quantity;  // 换算数量
};
// 完成总量: factor x quantity, two decimals.
Decimal total(const Conversion &c);
enum class ConversionField { None, Target, Factor, Quantity };
// Checks in order: target name, same unit, factor, quantity (caption "提示").
Verdict check(const Conversion &c, ConversionField *focus = nullptr);
// Each side keeps its own cost: the current goods lose value at theirs, the target gains at
// its own (a target written here, categorised "未知", has none). `targetId` gets the target row.
Verdict convert(Db &db, const Conversion &c, qint64 *targetId = nullptr);

// "补货": buys `quantity` of the goods row `goodsId` from the supplier at its purchase price
// (sp.jj): an audited purchase line dated `rq`, noted "补货", handled by the operator, posted
// through the purchase rule onto that row.
struct Restock {
    qint64 goodsId = 0;
    QString ghs;
    QString operatorName;
    QString rq;
    Decimal quantity;
};
enum class RestockField { None, Supplier, Quantity };
Verdict check(const Restock &r, RestockField *focus = nullptr);
Verdict restock(Db &db, const Restock &r);

}  // namespace Inventory
