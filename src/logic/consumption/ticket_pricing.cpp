/*
 * Reads and writes the lines (xsglc) of a consumption ticket, and finds the members (kh) and goods
 * (sp) the lines are priced for. A line's money follows one chain: unit price from list price and
 * discount, amount from price times quantity, points from the amount, margin as amount less cost,
 * each rounded to two decimals. reprice and applyEdit recompute that chain, and writePrices stores
 * only its results. A line's state bj starts as Unsaved and becomes Removed on a reopened ticket,
 * and every line query except lineById leaves Removed lines out.
 */
#include "logic/consumption/ticket_pricing.h"

namespace TicketPricing {
namespace {

// The column order matches the indices readLine reads, 0 through 17, so the two must change
// together.
const QString lineColumns = QStringLiteral(
    "id, dh, bj, lb, txm, ppgg, dw, zkbj, sl, yjg, zk, jg, je, jfjs, bcjf, cbjg, cbje, maoli");

// Money and quantities are stored as integers in Decimal's raw form.
Decimal dec(const Statement &st, int i) { return Decimal::fromRaw(st.integer(i)); }

Line readLine(const Statement &st)
{
    Line l;
    l.id = st.integer(0);
    l.dh = st.text(1);
    l.bj = st.text(2);
    l.lb = st.text(3);
    l.txm = st.text(4);
    l.ppgg = st.text(5);
    l.dw = st.text(6);
    l.zkbj = st.text(7);
    l.sl = dec(st, 8);
    l.yjg = dec(st, 9);
    l.zk = dec(st, 10);
    l.jg = dec(st, 11);
    l.je = dec(st, 12);
    l.jfjs = dec(st, 13);
    l.bcjf = dec(st, 14);
    l.cbjg = dec(st, 15);
    l.cbje = dec(st, 16);
    l.maoli = dec(st, 17);
    return l;
}

std::optional<Line> lineById(Db &db, qint64 id)
{
    // There is no state filter here, so a Removed line can still be found and edited by its id.
    Statement st(db, Sql(QStringLiteral("select ") + lineColumns + QStringLiteral(" from xsglc"))
                         .add(QStringLiteral("where id = ?"), {id}));
    if (!st.next())
        return std::nullopt;
    return readLine(st);
}

// Writes back what pricing and editing change; the copied item columns never change.
void writePrices(Db &db, const Line &l)
{
    // yjg, jfjs, cbjg and the item columns are never written, so a line keeps the list price,
    // points base and cost it was added with.
    db.exec(Sql(QStringLiteral("update xsglc set sl = ?, zk = ?, jg = ?, je = ?, bcjf = ?,"),
                {l.sl, l.zk, l.jg, l.je, l.bcjf})
                .add(QStringLiteral("cbje = ?, maoli = ? where id = ?"), {l.cbje, l.maoli, l.id}));
}

Decimal points(Decimal je, Decimal jfjs, const QString &level)
{
    // Example: je 25.00 with jfjs 0.50 gives 12.50; a member of NoCardLevel earns 0.
    return earnsPoints(level) ? (je * jfjs).round2() : Decimal();
}

}  // namespace

QString modeText(TicketMode mode)
{
    return mode == TicketMode::New ? QStringLiteral("新增") : QStringLiteral("修改");
}

std::optional<Member> findMember(Db &db, const QString &bm)
{
    // A limit of 2 is enough to tell one match from several.
    Statement st(db, Sql(QStringLiteral("select id, bm, mm, mc, dj, zk, ye, zjf, zxf, ztbj from kh"))
                         .add(QStringLiteral("where bm = ? order by id limit 2"), {bm}));
    if (!st.next())
        return std::nullopt;
    Member m;
    m.id = st.integer(0);
    m.bm = st.text(1);
    m.mm = st.text(2);
    m.mc = st.text(3);
    m.dj = st.text(4);
    m.zk = dec(st, 5);
    m.ye = dec(st, 6);
    m.zjf = dec(st, 7);
    m.zxf = dec(st, 8);
    m.ztbj = st.text(9);
    // Two cards with one number: neither is taken, rather than guessing which is meant.
    if (st.next())
        return std::nullopt;
    return m;
}

std::optional<Goods> findGoods(Db &db, const QString &txm)
{
    // The same rule as for members: no item or two items with one barcode give nothing.
    Statement st(db, Sql(QStringLiteral("select lb, txm, ppgg, dw, ztbj, xj, kcjg, jfjs from sp"))
                         .add(QStringLiteral("where txm = ? order by id limit 2"), {txm}));
    if (!st.next())
        return std::nullopt;
    Goods g;
    g.lb = st.text(0);
    g.txm = st.text(1);
    g.ppgg = st.text(2);
    g.dw = st.text(3);
    g.ztbj = st.text(4);
    g.xj = dec(st, 5);
    g.kcjg = dec(st, 6);
    g.jfjs = dec(st, 7);
    if (st.next())
        return std::nullopt;
    return g;
}

Decimal unitPrice(Decimal yjg, Decimal zk, const QString &zkbj)
{
    // Only a line flagged Discounted takes the discount: list price 12.00 with zk 0.90 gives
    // 10.80. Any other line keeps its list price whatever zk is.
    return zkbj == Discounted ? (yjg * zk).round2() : yjg;
}

bool earnsPoints(const QString &level) { return level != NoCardLevel; }

Decimal lineAmount(Decimal price, Decimal quantity) { return (price * quantity).round2(); }

// A new line has quantity 1 and uses the item's stock cost as its cost. Its discount flag is
// copied from the item's ztbj, and reprice then fills in price, amount, points and margin.
Line priceNewLine(const Goods &goods, Decimal zk, const QString &level)
{
    Line l;
    l.bj = Unsaved;
    l.lb = goods.lb;
    l.txm = goods.txm;
    l.ppgg = goods.ppgg;
    l.dw = goods.dw;
    l.zkbj = goods.ztbj;
    l.sl = Decimal::fromInt(1);
    l.yjg = goods.xj;
    l.jfjs = goods.jfjs;
    l.cbjg = goods.kcjg;
    l.cbje = lineAmount(l.cbjg, l.sl);
    reprice(l, zk, level);
    return l;
}

void reprice(Line &line, Decimal zk, const QString &level)
{
    line.zk = zk;
    line.jg = unitPrice(line.yjg, zk, line.zkbj);
    line.je = lineAmount(line.jg, line.sl);
    line.bcjf = points(line.je, line.jfjs, level);
    // Example: jg 10.80 × sl 2 gives je 21.60; with cbje 15.00 the margin is 6.60.
    line.maoli = line.je - line.cbje;
}

void applyEdit(Line &line, Decimal sl, Decimal jg)
{
    line.sl = sl.round2();
    line.jg = jg.round2();
    // The amount follows from the two values as saved, so that it always equals price times
    // quantity on the line, even when one of them was typed with more than two decimals.
    line.je = lineAmount(line.jg, line.sl);
    // The cost amount follows the new quantity too. Points are recomputed as je × jfjs, with no
    // member level consulted.
    line.cbje = lineAmount(line.cbjg, line.sl);
    line.maoli = line.je - line.cbje;
    line.bcjf = (line.je * line.jfjs).round2();
}

void applyEdit(Line &line, Decimal sl, Decimal jg, Decimal je)
{
    // The amount typed overrides price × quantity: sl 3, jg 3.33 and je 10.00 keep je at 10.00
    // instead of 9.99, and margin and points follow 10.00.
    applyEdit(line, sl, jg);
    line.je = je.round2();
    line.maoli = line.je - line.cbje;
    line.bcjf = (line.je * line.jfjs).round2();
}

QString checkEdit(EditMode mode, Decimal sl)
{
    // Only a quantity edit is checked: 0.004 rounds to 0.00 and is refused. Other edit modes are
    // never refused here.
    return mode == EditMode::Quantity && sl.round2().isZero() ? ZeroQuantity : QString();
}

QList<Line> lines(Db &db, const QString &dh)
{
    Statement st(db, Sql(QStringLiteral("select ") + lineColumns + QStringLiteral(" from xsglc"))
                         .add(QStringLiteral("where dh = ? and bj <> ? order by id"),
                              {dh, Removed}));
    QList<Line> out;
    while (st.next())
        out.append(readLine(st));
    return out;
}

Totals totals(Db &db, const QString &dh)
{
    // sum() over integers is exact in SQLite (it fails rather than round on overflow).
    Statement st(db, Sql(QStringLiteral("select coalesce(sum(sl), 0), coalesce(sum(je), 0),"))
                         .add(QStringLiteral("coalesce(sum(bcjf), 0) from xsglc"))
                         .add(QStringLiteral("where dh = ? and bj <> ?"), {dh, Removed}));
    Totals t;
    // An aggregate query returns a row even for a ticket with no lines, and coalesce makes its
    // sums 0.
    if (st.next()) {
        t.sl = dec(st, 0);
        t.je = dec(st, 1);
        t.bcjf = dec(st, 2);
    }
    return t;
}

Totals totalsOf(const QList<Line> &lines)
{
    Totals t;
    for (const Line &l : lines) {
        t.sl += l.sl;
        t.je += l.je;
        t.bcjf += l.bcjf;
    }
    return t;
}

Added addLine(Db &db, const QString &dh, const Goods &goods, Decimal zk, const QString &level)
{
    // An item with an empty ppgg is refused with NoGoods and id 0, and nothing is inserted.
    if (goods.ppgg.isEmpty())
        return {0, NoGoods};
    const Line l = priceNewLine(goods, zk, level);
    db.exec(Sql(QStringLiteral("insert into xsglc (dh, bj, lb, txm, ppgg, dw, zkbj, sl, yjg, zk,"))
                .add(QStringLiteral("jg, je, jfjs, bcjf, cbjg, cbje, maoli)"))
                .add(QStringLiteral("values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {dh, l.bj, l.lb, l.txm, l.ppgg, l.dw, l.zkbj, l.sl, l.yjg, l.zk, l.jg, l.je,
                      l.jfjs, l.bcjf, l.cbjg, l.cbje, l.maoli}));
    return {db.lastInsertId(), QString()};
}

int repriceLines(Db &db, const QString &dh, Decimal zk, const QString &level)
{
    // Every line that is not Removed is repriced and written in one transaction; the count of
    // lines repriced is returned.
    Transaction tx(db);
    QList<Line> all = lines(db, dh);
    for (Line &l : all) {
        reprice(l, zk, level);
        writePrices(db, l);
    }
    tx.commit();
    return int(all.size());
}

QString saveLineEdit(Db &db, qint64 lineId, EditMode mode, Decimal sl, Decimal jg,
                     std::optional<Decimal> je)
{
    // A refusal comes back as text for the screen. An empty string means the edit was saved, or
    // that the line no longer exists and nothing was written.
    const QString refusal = checkEdit(mode, sl);
    if (!refusal.isEmpty())
        return refusal;
    std::optional<Line> line = lineById(db, lineId);
    if (!line)
        return QString();
    if (je)
        applyEdit(*line, sl, jg, *je);
    else
        applyEdit(*line, sl, jg);
    writePrices(db, *line);
    return QString();
}

void removeLine(Db &db, qint64 lineId, TicketMode mode)
{
    // On a new ticket the row is deleted at once. On a reopened ticket it is only marked Removed,
    // so discardUnsaved can restore it and a save deletes it.
    if (mode == TicketMode::New)
        db.exec(Sql(QStringLiteral("delete from xsglc where id = ?"), {lineId}));
    else
        db.exec(Sql(QStringLiteral("update xsglc set bj = ? where id = ?"), {Removed, lineId}));
}

}  // namespace TicketPricing
