/*
 * Carries out the inventory list's three actions on goods rows, each inside Posting::run: zero()
 * clears stock quantity and value in batched updates, convert() takes stock off one row and puts
 * the multiplied amount onto a target through StockLedger, and restock() writes an applied cgfx
 * purchase line and buys it onto the chosen row. The check() overloads run first and outside the
 * posting, so a refused input never opens one.
 */
#include "logic/stock/inventory.h"

#include "logic/stock/stock_documents.h"

namespace Inventory {
namespace {

// Used by both check() overloads, so their refusals carry the Info kind and a focus field; the
// GoodsGone refusal in restock() is built directly as a Warning without a field.
PostResult refuse(Reason reason, const QString &message, const QString &field)
{
    return PostResult::refused(reason, message, Messages::Kind::Info, field);
}

}  // namespace

PostResult zero(Db &db, const QList<qint64> &ids)
{
    // A few hundred ids a statement: one statement per row would make a large shop wait.
    constexpr qsizetype Chunk = 500;
    return Posting::run(db, [&](Db &db) {
        // For 1200 ids the loop issues three updates with 500, 500 and 200 placeholders; an empty
        // list issues none and the posting still returns done.
        for (qsizetype from = 0; from < ids.size(); from += Chunk) {
            const qsizetype n = std::min(Chunk, ids.size() - from);
            QStringList marks;
            QList<Bind> values;
            for (qsizetype i = 0; i < n; ++i) {
                marks << QStringLiteral("?");
                values << Bind(ids[from + i]);
            }
            db.exec(Sql().add(QStringLiteral("update sp set kcsl = 0, kcje = 0 where id in (")
                                  + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                              values));
        }
        return PostResult::done();
    });
}

// Rounded once after multiplying, e.g. factor 12 and quantity 2.5 give 30.00 target units.
Decimal total(const Conversion &c) { return (c.factor * c.quantity).round2(); }

PostResult check(const Conversion &c)
{
    if (c.target.ppgg.trimmed().isEmpty())
        return refuse(NoTarget, QStringLiteral("换算商品不可为空！"), QStringLiteral("target"));
    // Units are compared after trimming, so two units that differ only by surrounding spaces count
    // as the same unit.
    if (c.currentDw.trimmed() == c.target.dw.trimmed())
        return refuse(SameUnit, QStringLiteral("计量单位相同，不可转换！"), QStringLiteral("target"));
    if (c.factor.isZero())
        return refuse(NoFactor, QStringLiteral("换算基数不可为0！"), QStringLiteral("factor"));
    if (c.quantity.isZero())
        return refuse(NoQuantity, QStringLiteral("换算数量不可为0！"), QStringLiteral("quantity"));
    return PostResult::done();
}

PostResult convert(Db &db, const Conversion &c)
{
    // Validated before Posting::run so a refused conversion touches nothing; the first failing
    // rule in check() decides the reason.
    if (PostResult r = check(c); !r.ok())
        return r;
    return Posting::run(db, [&](Db &db) {
        // The current side is addressed by id and stockOf() throws DbError if that row has gone,
        // ending the posting; the target is found by code, name and unit, and when missing is
        // written with the default Decimal as its cost.
        StockLedger::moveRow(db, c.currentId, -c.quantity);
        return PostResult::done(StockLedger::move(db, c.target, total(c), Decimal(),
                                                  {QStringLiteral("未知"), QString()}));
    });
}

PostResult check(const Restock &r)
{
    if (r.ghs.trimmed().isEmpty())
        return refuse(NoSupplier, QStringLiteral("厂商不可为空！"), QStringLiteral("ghs"));
    if (r.quantity.isZero())
        return refuse(NoQuantity, QStringLiteral("补货数量不可为0！"), QStringLiteral("quantity"));
    return PostResult::done();
}

PostResult restock(Db &db, const Restock &r)
{
    if (PostResult c = check(r); !c.ok())
        return c;
    return Posting::run(db, [&](Db &db) {
        StockDocuments::Line l;
        {
            // Category, code, name, unit and purchase price come from the goods row as stored now,
            // not from the screen; the price is kept as a raw integer and turned back with
            // Decimal::fromRaw.
            Statement st(db, Sql(QStringLiteral("select lb, txm, ppgg, dw, jj from sp where id = ?"),
                                 {r.goodsId}));
            if (!st.next())
                return PostResult::refused(GoodsGone, QStringLiteral("本数据已不存在！"),
                                           Messages::Kind::Warning);
            l.lb = st.text(0);
            l.txm = st.text(1);
            l.ppgg = st.text(2);
            l.dw = st.text(3);
            l.jg = Decimal::fromRaw(st.integer(4));
        }
        l.sl = r.quantity;
        // For a price of 3.35 and quantity 7 the amount is 23.45; the same amount feeds the moving
        // average below.
        l.je = (l.jg * l.sl).round2();
        // The line is inserted already in the applied state because it is posted to stock right
        // here, so StockDocuments::checkUnaudit accepts it for a later take-back.
        db.exec(Sql(QStringLiteral("insert into cgfx (shbj, rq, ghs, jsr, lb, txm, ppgg, dw, jg, sl,"))
                    .add(QStringLiteral("je, bz) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {AuditState::Applied, r.rq, r.ghs.trimmed(), r.operatorName, l.lb, l.txm,
                          l.ppgg, l.dw, l.jg, l.sl, l.je, QStringLiteral("补货")}));
        // Read right after the insert, before the ledger statements run, and returned as the
        // result's id.
        const qint64 line = db.lastInsertId();
        // Onto the row chosen on screen, even when another row shares its code, name and unit.
        StockLedger::purchaseRow(db, r.goodsId, l.sl, l.je, l.jg);
        return PostResult::done(line);
    });
}

}  // namespace Inventory
