/*
 * Reads, writes and audits cgfx and rkfx lines and posts them to stock through StockLedger. read()
 * loads a stored line; apply() and unaudit() decide from its stored shbj, call the ledger with the
 * line's own goods, quantity, amount and price, and then flip shbj. add() and unaudit() open their
 * own posting, while apply() and applyToStock() run inside the caller's.
 */
#include "logic/stock/stock_documents.h"

#include "logic/stock/stock_ledger.h"

#include <optional>

namespace StockDocuments {
namespace {

// Only the counterparty column differs between the two tables; the other column names are shared.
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
    // The column order here fixes the positions read into Stored below; jg, sl and je are raw
    // integers turned back with Decimal::fromRaw.
    Statement st(db, Sql(QStringLiteral("select shbj, lb, txm, ppgg, dw, jg, sl, je from ")
                             + tableOf(kind) + QStringLiteral(" where id = ?"),
                         {id}));
    // A missing row yields nullopt, which apply(), applyToStock() and checkUnaudit() turn into the
    // LineGone warning.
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

PostResult warning(Reason reason, const QString &message)
{
    return PostResult::refused(reason, message, Messages::Kind::Warning);
}
PostResult gone() { return warning(LineGone, QStringLiteral("本数据已不存在！")); }

}  // namespace

QString tableOf(Kind kind) { return kind == Kind::Purchase ? QStringLiteral("cgfx") : QStringLiteral("rkfx"); }

PostResult applyToStock(Db &db, Kind kind, qint64 id)
{
    const std::optional<Stored> line = read(db, kind, id);
    if (!line)
        return gone();
    // Purchases go through the moving-average rule; changes move at the unchanged cost, and the
    // line's jg serves as the cost only when the goods row must be written again.
    if (kind == Kind::Purchase)
        StockLedger::purchase(db, line->goods, line->sl, line->je, line->jg, {line->lb, QString()});
    else
        StockLedger::move(db, line->goods, line->sl, line->jg, {line->lb, QString()});
    return PostResult::done(id);
}

PostResult apply(Db &db, Kind kind, qint64 id)
{
    const std::optional<Stored> line = read(db, kind, id);
    if (!line)
        return gone();
    // Applying an already applied line would post its quantity twice, so the stored state is
    // checked first.
    if (line->shbj == AuditState::Applied)
        return warning(AlreadyApplied, QStringLiteral("审核数据不可修改，请先反审！"));
    PostResult r = applyToStock(db, kind, id);
    // The state becomes applied only after the stock side succeeded; a refused result leaves the
    // line unapplied.
    if (r.ok())
        setState(db, kind, id, AuditState::Applied);
    return r;
}

PostResult add(Db &db, Kind kind, const Line &l)
{
    return Posting::run(db, [&](Db &db) {
        // Inserted as unapplied so that apply() below passes its state check; the state then
        // changes to applied within the same posting.
        db.exec(Sql(QStringLiteral("insert into ") + tableOf(kind) + QStringLiteral(" (shbj, rq, ")
                        + partyColumn(kind) + QStringLiteral(", jsr, lb, txm, ppgg, dw, jg, sl, je, bz)"))
                    .add(QStringLiteral("values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {AuditState::Unapplied, l.rq, l.party, l.jsr, l.lb, l.txm, l.ppgg, l.dw,
                          l.jg, l.sl, l.je, l.bz}));
        // apply() rereads the new line from the table by its id rather than using `l`.
        return apply(db, kind, db.lastInsertId());
    });
}

PostResult checkUnaudit(Db &db, Kind kind, qint64 id)
{
    return Posting::check(db, [&](Db &db) {
        const std::optional<Stored> line = read(db, kind, id);
        if (!line)
            return gone();
        if (line->shbj == AuditState::Unapplied)
            return warning(AlreadyTakenBack, QStringLiteral("数据已经反审！"));
        return PostResult::done(id);
    });
}

PostResult unaudit(Db &db, Kind kind, qint64 id)
{
    return Posting::run(db, [&](Db &db) {
        // A refusal from checkUnaudit() is passed through unchanged before any stock is touched.
        const PostResult check = checkUnaudit(db, kind, id);
        if (!check.ok())
            return check;
        // The row is read again after checkUnaudit() found it within this same posting.
        const Stored line = *read(db, kind, id);
        const QString unknown = QStringLiteral("未知");
        if (kind == Kind::Purchase)
            StockLedger::purchase(db, line.goods, -line.sl, -line.je, line.jg, {unknown, unknown});
        else
            StockLedger::move(db, line.goods, -line.sl, line.jg, {line.lb, unknown});
        setState(db, kind, id, AuditState::Unapplied);
        return PostResult::done(id);
    });
}

}  // namespace StockDocuments
