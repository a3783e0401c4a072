/*
 * Gathers a receipt's values from the database into one ReceiptData: readShop, readLines and
 * readMember each fill their own part of it. The two loaders differ in where the ticket header and
 * payment come from. loadReceipt takes them from its arguments and reads unsaved and saved lines.
 * loadStoredReceipt reads them from the stored header row and reads only saved lines. Both stamp
 * the moment of printing before any query.
 */
#include "logic/receipts/receipt_data.h"

#include "logic/consumption/ticket_pricing.h"
#include "data/Clock.h"
#include "data/DataModule.h"

#include <QHash>

namespace {

// Columns of a row by name, so that a column the database lacks reads as empty or 0 instead of
// failing: a stored ticket from before the payment columns existed still previews.
class Row {
public:
    // Maps each result column's name to its position once; a name that occurs twice keeps the
    // later position. Holds a reference to the statement, so a Row must not outlive it and
    // reflects only the current row.
    explicit Row(const Statement &st) : st_(st)
    {
        for (int i = 0; i < st.columnCount(); ++i)
            index_.insert(st.columnName(i), i);
    }
    bool has(const QString &column) const { return index_.contains(column); }
    QString text(const QString &column) const
    {
        // -1 marks a column the query lacks; it and SQL NULL both read as an empty string.
        const int i = index_.value(column, -1);
        return i < 0 || st_.isNull(i) ? QString() : st_.text(i);
    }
    // DEC4 columns hold the amount scaled by 10^4.
    Decimal dec(const QString &column) const
    {
        // For example, a stored 12345 reads as 1.2345; a missing or NULL column reads as the
        // default Decimal.
        const int i = index_.value(column, -1);
        return i < 0 || st_.isNull(i) ? Decimal() : Decimal::fromRaw(st_.integer(i));
    }

private:
    const Statement &st_;
    QHash<QString, int> index_;
};

void readShop(Db &db, ReceiptData &data)
{
    // Only the first shop row by id is used; with no row the shop fields keep their default
    // values.
    Statement st(db, Sql(QStringLiteral("select mcdy, dybz1, dybz2, dybz3, dybz4, dy, xpdk, xpdyj from danwei"))
                         .add(QStringLiteral("order by id limit 1")));
    if (!st.next())
        return;
    const Row row(st);
    data.mcdy = row.text(QStringLiteral("mcdy"));
    data.dybz1 = row.text(QStringLiteral("dybz1"));
    data.dybz2 = row.text(QStringLiteral("dybz2"));
    data.dybz3 = row.text(QStringLiteral("dybz3"));
    data.dybz4 = row.text(QStringLiteral("dybz4"));
    data.dy = row.text(QStringLiteral("dy"));
    data.xpdk = row.text(QStringLiteral("xpdk"));
    data.xpdyj = row.text(QStringLiteral("xpdyj"));
}

// The lines in the given states, in the order they were entered, with their totals.
void readLines(Db &db, ReceiptData &data, const QStringList &states)
{
    Sql sql(QStringLiteral("select txm, ppgg, dw, sl, jg, je, bcjf from xsglc"));
    sql.add(QStringLiteral("where dh=?"), {data.dh});
    QList<Bind> binds;
    QStringList marks;
    // One placeholder per state, e.g. {Unsaved, Saved} gives "and bj in (?,?)" with both values
    // bound in that order.
    for (const QString &state : states) {
        binds.append(state);
        marks.append(QStringLiteral("?"));
    }
    sql.add(QStringLiteral("and bj in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'), binds);
    sql.add(QStringLiteral("order by id"));
    Statement st(db, sql);
    // Lines and totals are reset first, so the totals always match the lines just read and a
    // repeated call does not add to earlier sums.
    data.lines.clear();
    data.hjsl = data.hjje = data.bcjf = Decimal();
    while (st.next()) {
        const Row row(st);
        ReceiptLine line;
        line.txm = row.text(QStringLiteral("txm"));
        line.ppgg = row.text(QStringLiteral("ppgg"));
        line.dw = row.text(QStringLiteral("dw"));
        line.sl = row.dec(QStringLiteral("sl"));
        line.jg = row.dec(QStringLiteral("jg"));
        line.je = row.dec(QStringLiteral("je"));
        data.hjsl += line.sl;
        data.hjje += line.je;
        data.bcjf += row.dec(QStringLiteral("bcjf"));
        data.lines.append(line);
    }
}

// The member as the ticket screen loads it: one card with that number, or none at all.
void readMember(Db &db, ReceiptData &data)
{
    // Limit 2 is enough to tell one match from several: a second row means the card number is not
    // unique, and the member fields stay cleared as for no match.
    Statement st(db, Sql(QStringLiteral("select dj, ye, zjf from kh"))
                         .add(QStringLiteral("where bm=?"), {data.hybm})
                         .add(QStringLiteral("order by id limit 2")));
    data.dj.clear();
    data.ye = data.zjf = Decimal();
    if (!st.next())
        return;
    // Values are copied out before the second next(), which moves the statement off this row.
    const QString dj = st.text(0);
    const Decimal ye = Decimal::fromRaw(st.integer(1));
    const Decimal zjf = Decimal::fromRaw(st.integer(2));
    if (st.next())
        return;
    data.dj = dj;
    data.ye = ye;
    data.zjf = zjf;
}

}  // namespace

bool ReceiptData::isMember() const
{
    return dj != TicketPricing::NoCardLevel;
}

QString ReceiptData::printedAtText() const
{
    return printedAt.toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss"));
}

ReceiptData loadReceipt(Db &db, const ReceiptTicket &ticket, const ReceiptPayment &payment)
{
    ReceiptData data;
    data.printedAt = Clock::now();
    readShop(db, data);
    data.dh = ticket.dh;
    data.rq = ticket.rq;
    data.jsr = ticket.jsr;
    data.hybm = ticket.hybm;
    data.hymc = ticket.hymc;
    data.bz = ticket.bz;
    data.zhidan = ticket.zhidan;
    // The points are added only after readMember, because readMember resets zjf.
    readLines(db, data, {TicketPricing::Unsaved, TicketPricing::Saved});
    readMember(db, data);
    data.zjf += data.bcjf;
    data.yse = payment.due;
    data.kfk = payment.card;
    data.xjfk = payment.cash;
    return data;
}

ReceiptData loadReceipt(const ReceiptTicket &ticket, const ReceiptPayment &payment)
{
    return loadReceipt(DM1().ADOC1, ticket, payment);
}

std::optional<ReceiptData> loadStoredReceipt(Db &db, const QString &dh)
{
    ReceiptData data;
    data.printedAt = Clock::now();
    // Set only when the stored header carries a settled payment; otherwise the amount due is
    // derived from the lines below.
    bool paid = false;
    {
        // The block ends this statement and its Row before the other queries run.
        Statement st(db, Sql(QStringLiteral("select * from xsglz"))
                             .add(QStringLiteral("where dh=?"), {dh})
                             .add(QStringLiteral("order by id limit 1")));
        if (!st.next())
            return std::nullopt;
        const Row row(st);
        data.dh = row.text(QStringLiteral("dh"));
        data.rq = row.text(QStringLiteral("rq"));
        data.jsr = row.text(QStringLiteral("jsr"));
        data.hybm = row.text(QStringLiteral("hybm"));
        data.hymc = row.text(QStringLiteral("hymc"));
        data.bz = row.text(QStringLiteral("bz"));
        data.zhidan = row.text(QStringLiteral("zhidan"));
        // Databases without the payment columns, and headers whose shbj is not "已审核", keep the
        // payment at zero.
        if (row.has(QStringLiteral("yse"))
            && row.text(QStringLiteral("shbj")) == QStringLiteral("已审核")) {
            data.yse = row.dec(QStringLiteral("yse"));
            data.kfk = row.dec(QStringLiteral("kfk"));
            data.xjfk = row.dec(QStringLiteral("xjfk"));
            paid = true;
        }
    }
    readShop(db, data);
    readLines(db, data, {TicketPricing::Saved});
    readMember(db, data);
    // The amount due becomes round1() of the line total while card and cash stay zero, so
    // zhaoling() shows minus that amount.
    if (!paid)
        data.yse = data.hjje.round1();
    return data;
}

std::optional<ReceiptData> loadStoredReceipt(const QString &dh)
{
    return loadStoredReceipt(DM1().ADOC1, dh);
}
