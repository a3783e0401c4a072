/*
 * Computes and writes goods stock in sp. purchased() and moved() are pure calculations on a Stock;
 * stockOf() reads a row and write() stores a result, and the *Row functions chain read, compute
 * and write for a known id. purchase() and move() first look the goods up with find() and fall
 * back to insert() with the caller's NewRow when nothing matches.
 */
#include "logic/stock/stock_ledger.h"

namespace StockLedger {
namespace {

// Three-way sign, so the signs of quantity and value can be compared regardless of magnitude.
int signOf(Decimal d) { return d.isZero() ? 0 : (d.isNegative() ? -1 : 1); }

void write(Db &db, qint64 id, Decimal delta, const Stock &after)
{
    // The quantity moves from what is stored; value and cost follow it, both computed from the
    // row as read inside this transaction.
    db.exec(Sql(QStringLiteral("update sp set kcsl = kcsl + ?, kcje = ?, kcjg = ? where id = ?"),
                {delta, after.kcje, after.kcjg, id}));
}

// `s` arrives in kcsl, kcje, kcjg order and becomes the new row's whole stock.
qint64 insert(Db &db, const Goods &g, const NewRow &n, const Stock &s)
{
    db.exec(Sql(QStringLiteral("insert into sp (lb, txm, ppgg, dw, kcjg, kcsl, kcje, ztbj)"))
                .add(QStringLiteral("values (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {n.lb, g.txm, g.ppgg, g.dw, s.kcjg, s.kcsl, s.kcje, n.ztbj}));
    return db.lastInsertId();
}

}  // namespace

Stock purchased(const Stock &before, Decimal sl, Decimal je, Decimal jg)
{
    // From 10 in stock worth 50 at cost 5, buying 10 for 70 gives 20 worth 120 and, in the last
    // branch, a cost of 6.00.
    Stock after{before.kcsl + sl, before.kcje + je, before.kcjg};
    // From −3 at cost 5, buying 10 at 7 gives 7 units at cost 7 valued 49.00.
    if (before.kcsl.isNegative() && signOf(sl) > 0) {
        // Goods sold before they were bought: what was paid now is the cost.
        after.kcjg = jg;
        after.kcje = (jg * after.kcsl).round2();
    } else if (after.kcsl.isZero()) {
        after.kcje = Decimal();
    } else if (after.kcje.isZero() || signOf(after.kcje) != signOf(after.kcsl)) {
        // No value left, or a value on the wrong side of zero: keep the cost, value at it.
        after.kcje = (before.kcjg * after.kcsl).round2();
    } else {
        // Reached only with a nonzero quantity, since a zero result was handled above.
        after.kcjg = after.kcje.dividedBy(after.kcsl).round2();
    }
    return after;
}

Stock moved(const Stock &before, Decimal delta)
{
    Stock after{before.kcsl + delta, {}, before.kcjg};
    // From 10 at cost 2.5, a delta of −4 leaves 6 valued 15.00.
    after.kcje = (after.kcjg * after.kcsl).round2();
    return after;
}

std::optional<qint64> find(Db &db, const Goods &g)
{
    // Several rows may share code, name and unit; ordering by id picks the earliest, and an
    // invalid result is taken as no match.
    const QVariant id = db.scalar(Sql(QStringLiteral("select id from sp"))
                                      .add(QStringLiteral("where txm = ? and ppgg = ? and dw = ?"),
                                           {g.txm, g.ppgg, g.dw})
                                      .add(QStringLiteral("order by id limit 1")));
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

Stock stockOf(Db &db, qint64 id)
{
    Statement st(db, Sql(QStringLiteral("select kcsl, kcje, kcjg from sp where id = ?"), {id}));
    // A missing row throws instead of yielding zero stock, so a posting on a deleted id fails
    // rather than writing a row.
    if (!st.next())
        throw DbError(QStringLiteral("商品资料不存在！"));
    return {Decimal::fromRaw(st.integer(0)), Decimal::fromRaw(st.integer(1)),
            Decimal::fromRaw(st.integer(2))};
}

void purchaseRow(Db &db, qint64 id, Decimal sl, Decimal je, Decimal jg)
{
    write(db, id, sl, purchased(stockOf(db, id), sl, je, jg));
}

qint64 purchase(Db &db, const Goods &goods, Decimal sl, Decimal je, Decimal jg,
                const NewRow &newRow)
{
    if (const auto id = find(db, goods)) {
        purchaseRow(db, *id, sl, je, jg);
        return *id;
    }
    // No match: the new row's stock is the purchase itself, quantity sl, value je and cost jg.
    return insert(db, goods, newRow, {sl, je, jg});
}

void moveRow(Db &db, qint64 id, Decimal delta)
{
    write(db, id, delta, moved(stockOf(db, id), delta));
}

qint64 move(Db &db, const Goods &goods, Decimal delta, Decimal cost, const NewRow &newRow)
{
    if (const auto id = find(db, goods)) {
        moveRow(db, *id, delta);
        return *id;
    }
    // A new row from a move is valued at cost × delta rounded to two places, e.g. −4 at 2.5 gives
    // −10.00.
    return insert(db, goods, newRow, {delta, (cost * delta).round2(), cost});
}

}  // namespace StockLedger
