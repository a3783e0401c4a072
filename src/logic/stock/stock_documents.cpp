#include "logic/stock/stock_documents.h"

#include "logic/stock/stock_ledger.h"

namespace StockDocuments {
namespace {

QString partyColumn(Kind kind) { return kind == Kind::Purchase ? QStringLiteral("ghs") : QStringLiteral("lx"); }

struct Stored {
    QString shbj;
    QString lb;
    StockLedger::Goods goods;
    Decimal jg;
    Decimal sl;
    Decimal je;
};

std::optional<Stored> read(Db &db, Kind kind, qint64 id)
{
    Statement st(db, Sql(QStringLiteral("select shbj, lb, txm, ppgg, dw, jg, sl, je from ")
                             + tableOf(kind) + QStringLiteral(" where id = ?"),
                         {id}));
    if (!st.next())
        return std::nullopt;
    return Stored{st.text(0),
                  st.text(1),
                  {st.text(2), st.text(3), st.text(4)},
                  Decimal::fromRaw(st.integer(5)),
                  Decimal::fromRaw(st.integer(6)),
                  Decimal::fromRaw(st.integer(7))};
}

void setState(Db &db, Kind kind, qint64 id, const QString &shbj)
{
    db.exec(Sql(QStringLiteral("update ") + tableOf(kind) + QStringLiteral(" set shbj = ? where id = ?"),
                {shbj, id}));
}

Verdict warning(const QString &message) { return {message, Messages::Kind::Warning}; }
Verdict gone() { return warning(QStringLiteral("本数据已不存在！")); }

}  // namespace

QString tableOf(Kind kind) { return kind == Kind::Purchase ? QStringLiteral("cgfx") : QStringLiteral("rkfx"); }

Verdict applyToStock(Db &db, Kind kind, qint64 id)
{
    const std::optional<Stored> line = read(db, kind, id);
    if (!line)
        return gone();
    if (kind == Kind::Purchase)
        StockLedger::purchase(db, line->goods, line->sl, line->je, line->jg, {line->lb, QString()});
    else
        StockLedger::move(db, line->goods, line->sl, line->jg, {line->lb, QString()});
    return {};
}

Verdict apply(Db &db, Kind kind, qint64 id)
{
    const std::optional<Stored> line = read(db, kind, id);
    if (!line)
        return gone();
    if (line->shbj == Audited)
        return warning(QStringLiteral("审核数据不可修改，请先反审！"));
    if (const Verdict v = applyToStock(db, kind, id); !v.ok())
        return v;
    setState(db, kind, id, Audited);
    return {};
}

qint64 add(Db &db, Kind kind, const Line &l, Verdict *verdict)
{
    Verdict v;
    qint64 id = 0;
    try {
        Transaction tx(db);
        db.exec(Sql(QStringLiteral("insert into ") + tableOf(kind) + QStringLiteral(" (shbj, rq, ")
                        + partyColumn(kind) + QStringLiteral(", jsr, lb, txm, ppgg, dw, jg, sl, je, bz)"))
                    .add(QStringLiteral("values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {Unaudited, l.rq, l.party, l.jsr, l.lb, l.txm, l.ppgg, l.dw, l.jg, l.sl,
                          l.je, l.bz}));
        id = db.lastInsertId();
        v = apply(db, kind, id);
        if (v.ok())
            tx.commit();
        else
            id = 0;
    } catch (const DbError &e) {
        v = {e.message(), Messages::Kind::Error};
        id = 0;
    }
    if (verdict)
        *verdict = v;
    return id;
}

Verdict checkUnaudit(Db &db, Kind kind, qint64 id)
{
    const std::optional<Stored> line = read(db, kind, id);
    if (!line)
        return gone();
    if (line->shbj == Unaudited)
        return warning(QStringLiteral("数据已经反审！"));
    return {};
}

Verdict unaudit(Db &db, Kind kind, qint64 id)
{
    try {
        Transaction tx(db);
        if (const Verdict v = checkUnaudit(db, kind, id); !v.ok())
            return v;
        const Stored line = *read(db, kind, id);
        const QString unknown = QStringLiteral("未知");
        if (kind == Kind::Purchase)
            StockLedger::purchase(db, line.goods, -line.sl, -line.je, line.jg, {unknown, unknown});
        else
            StockLedger::move(db, line.goods, -line.sl, line.jg, {line.lb, unknown});
        setState(db, kind, id, Unaudited);
        tx.commit();
        return {};
    } catch (const DbError &e) {
        return {e.message(), Messages::Kind::Error};
    }
}

}  // namespace StockDocuments
