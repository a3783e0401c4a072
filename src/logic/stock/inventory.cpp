#include "logic/stock/inventory.h"

namespace Inventory {
namespace {

Verdict info(const QString &message) { return {message, Messages::Kind::Info}; }
Verdict failed(const DbError &e) { return {e.message(), Messages::Kind::Error}; }

}  // namespace

Verdict zero(Db &db, const QList<qint64> &ids)
{
    // A few hundred ids a statement: one statement per row would make a large shop wait.
    constexpr qsizetype Chunk = 500;
    try {
        Transaction tx(db);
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
        tx.commit();
        return {};
    } catch (const DbError &e) {
        return failed(e);
    }
}

Decimal total(const Conversion &c) { return (c.factor * c.quantity).round2(); }

Verdict check(const Conversion &c, ConversionField *focus)
{
    auto refuse = [focus](const QString &message, ConversionField f) {
        if (focus)
            *focus = f;
        return info(message);
    };
    if (c.target.ppgg.trimmed().isEmpty())
        return refuse(QStringLiteral("换算商品不可为空！"), ConversionField::Target);
    if (c.currentDw.trimmed() == c.target.dw.trimmed())
        return refuse(QStringLiteral("计量单位相同，不可转换！"), ConversionField::Target);
    if (c.factor.isZero())
        return refuse(QStringLiteral("换算基数不可为0！"), ConversionField::Factor);
    if (c.quantity.isZero())
        return refuse(QStringLiteral("换算数量不可为0！"), ConversionField::Quantity);
    if (focus)
        *focus = ConversionField::None;
    return {};
}

Verdict convert(Db &db, const Conversion &c, qint64 *targetId)
{
    if (const Verdict v = check(c); !v.ok())
        return v;
    try {
        Transaction tx(db);
        StockLedger::moveRow(db, c.currentId, -c.quantity);
        const qint64 id = StockLedger::move(db, c.target, total(c), Decimal(),
                                            {QStringLiteral("未知"), QString()});
        tx.commit();
        if (targetId)
            *targetId = id;
        return {};
    } catch (const DbError &e) {
        return failed(e);
    }
}

Verdict check(const Restock &r, RestockField *focus)
{
    auto refuse = [focus](const QString &message, RestockField f) {
        if (focus)
            *focus = f;
        return info(message);
    };
    if (r.ghs.trimmed().isEmpty())
        return refuse(QStringLiteral("厂商不可为空！"), RestockField::Supplier);
    if (r.quantity.isZero())
        return refuse(QStringLiteral("补货数量不可为0！"), RestockField::Quantity);
    if (focus)
        *focus = RestockField::None;
    return {};
}

Verdict restock(Db &db, const Restock &r)
{
    if (const Verdict v = check(r); !v.ok())
        return v;
    try {
        Transaction tx(db);
        StockDocuments::Line l;
        {
            Statement st(db, Sql(QStringLiteral("select lb, txm, ppgg, dw, jj from sp where id = ?"),
                                 {r.goodsId}));
            if (!st.next())
                return {QStringLiteral("本数据已不存在！"), Messages::Kind::Warning};
            l.lb = st.text(0);
            l.txm = st.text(1);
            l.ppgg = st.text(2);
            l.dw = st.text(3);
            l.jg = Decimal::fromRaw(st.integer(4));
        }
        l.rq = r.rq;
        l.party = r.ghs.trimmed();
        l.jsr = r.operatorName;
        l.sl = r.quantity;
        l.je = (l.jg * l.sl).round2();
        l.bz = QStringLiteral("补货");
        db.exec(Sql(QStringLiteral("insert into cgfx (shbj, rq, ghs, jsr, lb, txm, ppgg, dw, jg, sl,"))
                    .add(QStringLiteral("je, bz) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {StockDocuments::Audited, l.rq, l.party, l.jsr, l.lb, l.txm, l.ppgg, l.dw,
                          l.jg, l.sl, l.je, l.bz}));
        // Onto the row chosen on screen, even when another row shares its code, name and unit.
        StockLedger::purchaseRow(db, r.goodsId, l.sl, l.je, l.jg);
        tx.commit();
        return {};
    } catch (const DbError &e) {
        return failed(e);
    }
}

}  // namespace Inventory
