#pragma once
// The actions of the inventory list on the goods it shows: zeroing, unit conversion ("换算")
// and restock ("补货"). Each is one posting: a refusal comes back with its message and the
// field to focus, a database failure leaves stock, cost and value as they were.
#include "logic/stock/stock_ledger.h"
#include "data/Posting.h"

#include <QList>

namespace Inventory {

enum Reason {
    NoTarget = 1,   // "换算商品不可为空！"
    SameUnit,       // "计量单位相同，不可转换！"
    NoFactor,       // "换算基数不可为0！"
    NoQuantity,     // "换算数量不可为0！" / "补货数量不可为0！"
    NoSupplier,     // "厂商不可为空！"
    GoodsGone,      // "本数据已不存在！"
};

// "归零": the stock quantity and value of exactly these goods rows become 0; their costs stay.
PostResult zero(Db &db, const QList<qint64> &ids);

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
// Checks in order: target name, same unit, factor, quantity (caption "提示"); the field is
// "target", "factor" or "quantity".
PostResult check(const Conversion &c);
// Each side keeps its own cost: the current goods lose value at theirs, the target gains at
// its own (a target written here, categorised "未知", has none). The result's id is the target.
PostResult convert(Db &db, const Conversion &c);

// "补货": buys `quantity` of the goods row `goodsId` from the supplier at its purchase price
// (sp.jj): an audited purchase line dated `rq`, noted "补货", handled by the operator, posted
// through the purchase rule onto that row. The result's id is the purchase line.
struct Restock {
    qint64 goodsId = 0;
    QString ghs;
    QString operatorName;
    QString rq;
    Decimal quantity;
};
// Checks in order: supplier ("ghs"), quantity ("quantity").
PostResult check(const Restock &r);
PostResult restock(Db &db, const Restock &r);

}  // namespace Inventory
