#include "logic/debts/ledger.h"

#include "data/Clock.h"
#include "data/DataModule.h"

#include <algorithm>

namespace Ledger {
namespace {

QString debtTable(Book book)
{
    return book == Book::Payables ? QStringLiteral("yffx") : QStringLiteral("ysfx");
}

QString repaymentTable(Book book)
{
    return book == Book::Payables ? QStringLiteral("fkfx") : QStringLiteral("skfx");
}

// The same column order on both sides; the counterparty columns the table lacks read empty.
QString debtColumns(Book book)
{
    return book == Book::Payables
               ? QStringLiteral("id, kdrq, dh, rq, ghs, '', '', qk, jsr, bz")
               : QStringLiteral("id, kdrq, dh, rq, '', hybm, hymc, qk, jsr, bz");
}

QString repaymentColumns(Book book)
{
    return book == Book::Payables
               ? QStringLiteral("id, shbj, rq, ghs, '', '', dh, je, jsr, bz")
               : QStringLiteral("id, shbj, rq, '', hybm, hymc, dh, je, jsr, bz");
}

Debt readDebt(const Statement &st)
{
    Debt d;
    d.id = st.integer(0);
    d.kdrq = st.text(1);
    d.dh = st.text(2);
    d.rq = st.text(3);
    d.ghs = st.text(4);
    d.hybm = st.text(5);
    d.hymc = st.text(6);
    d.qk = Decimal::fromRaw(st.integer(7));
    d.jsr = st.text(8);
    d.bz = st.text(9);
    return d;
}

Repayment readRepayment(const Statement &st)
{
    Repayment r;
    r.id = st.integer(0);
    r.shbj = st.text(1);
    r.rq = st.text(2);
    r.ghs = st.text(3);
    r.hybm = st.text(4);
    r.hymc = st.text(5);
    r.dh = st.text(6);
    r.je = Decimal::fromRaw(st.integer(7));
    r.jsr = st.text(8);
    r.bz = st.text(9);
    return r;
}

// The highest counter among the numbers of one day (prefix + yyyymmdd) in a table: the last
// entry of the range on the dh index, skipping anything that is not four digits.
int highestCounter(Db &db, const QString &table, const QString &day)
{
    const QVariant last = db.scalar(
        Sql(QStringLiteral("select dh from ") + table)
            .add(QStringLiteral("where dh between ? and ? and dh glob ?"),
                 {day + QStringLiteral("0000"), day + QStringLiteral("9999"),
                  day + QStringLiteral("[0-9][0-9][0-9][0-9]")})
            .add(QStringLiteral("order by dh desc limit 1")));
    return last.isValid() ? last.toString().mid(day.size()).toInt() : 0;
}

void insertDebt(Db &db, Book book, const Debt &d)
{
    if (book == Book::Payables)
        db.exec(Sql(QStringLiteral("insert into yffx (kdrq, dh, rq, ghs, qk, jsr, bz)"))
                    .add(QStringLiteral("values (?, ?, ?, ?, ?, ?, ?)"),
                         {d.kdrq, d.dh, d.rq, d.ghs, d.qk, d.jsr, d.bz}));
    else
        db.exec(Sql(QStringLiteral("insert into ysfx (kdrq, dh, rq, hybm, hymc, qk, jsr, bz)"))
                    .add(QStringLiteral("values (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {d.kdrq, d.dh, d.rq, d.hybm, d.hymc, d.qk, d.jsr, d.bz}));
}

template <typename Work>
auto inOwnTransaction(Work work)
{
    Db &db = DM1().ADOC1;
    Transaction t(db);
    auto result = work(db);
    t.commit();
    return result;
}

}  // namespace

QString prefix(Book book)
{
    return book == Book::Payables ? QStringLiteral("YF") : QStringLiteral("YS");
}

DayNumber nextNumber(Db &db, Book book)
{
    const QString day = prefix(book) + Clock::today().toString(QStringLiteral("yyyyMMdd"));
    const int used = std::max(highestCounter(db, debtTable(book), day),
                              highestCounter(db, repaymentTable(book), day));
    if (used >= 9999)
        return {QString(), DayFull};
    return {day + QStringLiteral("%1").arg(used + 1, 4, 10, QLatin1Char('0')), QString()};
}

DayNumber nextNumber(Book book) { return nextNumber(DM1().ADOC1, book); }

std::optional<Debt> findDebt(Db &db, Book book, const QString &dh)
{
    Statement st(db, Sql(QStringLiteral("select ") + debtColumns(book) + QStringLiteral(" from ")
                         + debtTable(book))
                         .add(QStringLiteral("where dh = ?"), {dh})
                         .add(QStringLiteral("order by id limit 1")));
    if (!st.next())
        return std::nullopt;
    return readDebt(st);
}

std::optional<Debt> findDebt(Book book, const QString &dh)
{
    return findDebt(DM1().ADOC1, book, dh);
}

std::optional<Repayment> findRepayment(Db &db, Book book, qint64 id)
{
    Statement st(db, Sql(QStringLiteral("select ") + repaymentColumns(book)
                         + QStringLiteral(" from ") + repaymentTable(book))
                         .add(QStringLiteral("where id = ?"), {id}));
    if (!st.next())
        return std::nullopt;
    return readRepayment(st);
}

qint64 addDebt(Db &db, Book book, const Debt &debt)
{
    // A debt of nothing would sit in the list for ever: no repayment can settle it.
    if (debt.qk.isZero())
        throw DbError(book == Book::Payables ? QStringLiteral("应付金额不可为零！")
                                             : QStringLiteral("应收金额不可为零！"));
    Debt row = debt;
    if (row.kdrq.isEmpty())
        row.kdrq = Clock::todayText();
    insertDebt(db, book, row);
    return db.lastInsertId();
}

qint64 addDebt(Book book, const Debt &debt)
{
    return inOwnTransaction([&](Db &db) { return addDebt(db, book, debt); });
}

Effect applyRepayment(Db &db, Book book, const QString &dh, Decimal je)
{
    const std::optional<Debt> debt = findDebt(db, book, dh);
    if (!debt)
        return Effect::NoDebt;
    const QString table = debtTable(book);
    db.exec(Sql(QStringLiteral("update ") + table + QStringLiteral(" set qk = qk - ?"))
                .add(QStringLiteral("where id = ?"), {je, debt->id}));
    const int deleted = db.exec(Sql(QStringLiteral("delete from ") + table)
                                    .add(QStringLiteral("where id = ? and qk = 0"), {debt->id}));
    return deleted > 0 ? Effect::Settled : Effect::Reduced;
}

qint64 addRepayment(Db &db, Book book, const Repayment &r)
{
    if (book == Book::Payables)
        db.exec(Sql(QStringLiteral("insert into fkfx (shbj, rq, ghs, dh, je, jsr, bz)"))
                    .add(QStringLiteral("values (?, ?, ?, ?, ?, ?, ?)"),
                         {Applied, r.rq, r.ghs, r.dh, r.je, r.jsr, r.bz}));
    else
        db.exec(Sql(QStringLiteral("insert into skfx (shbj, rq, hybm, hymc, dh, je, jsr, bz)"))
                    .add(QStringLiteral("values (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {Applied, r.rq, r.hybm, r.hymc, r.dh, r.je, r.jsr, r.bz}));
    const qint64 id = db.lastInsertId();
    applyRepayment(db, book, r.dh, r.je);
    return id;
}

qint64 addRepayment(Book book, const Repayment &repayment)
{
    return inOwnTransaction([&](Db &db) { return addRepayment(db, book, repayment); });
}

Change changeRepayment(Db &db, Book book, qint64 id, const Repayment &r)
{
    const std::optional<Repayment> stored = findRepayment(db, book, id);
    if (!stored)
        return Change::Missing;
    if (stored->shbj == Applied)
        return Change::StillApplied;
    if (book == Book::Payables)
        db.exec(Sql(QStringLiteral("update fkfx set shbj = ?, rq = ?, ghs = ?, dh = ?, je = ?,"),
                    {Applied, r.rq, r.ghs, r.dh, r.je})
                    .add(QStringLiteral("jsr = ?, bz = ? where id = ?"), {r.jsr, r.bz, id}));
    else
        db.exec(Sql(QStringLiteral("update skfx set shbj = ?, rq = ?, hybm = ?, hymc = ?,"),
                    {Applied, r.rq, r.hybm, r.hymc})
                    .add(QStringLiteral("dh = ?, je = ?, jsr = ?, bz = ? where id = ?"),
                         {r.dh, r.je, r.jsr, r.bz, id}));
    applyRepayment(db, book, r.dh, r.je);
    return Change::Done;
}

Change changeRepayment(Book book, qint64 id, const Repayment &repayment)
{
    return inOwnTransaction([&](Db &db) { return changeRepayment(db, book, id, repayment); });
}

Reversal reverseRepayment(Db &db, Book book, qint64 id)
{
    // The stored row decides, not what a list showed: a second 反审 from a stale grid must not
    // give the amount back twice.
    const std::optional<Repayment> r = findRepayment(db, book, id);
    if (!r)
        return Reversal::Missing;
    if (r->shbj == Reversed)
        return Reversal::AlreadyReversed;

    if (const std::optional<Debt> debt = findDebt(db, book, r->dh)) {
        db.exec(Sql(QStringLiteral("update ") + debtTable(book) + QStringLiteral(" set qk = qk + ?"))
                    .add(QStringLiteral("where id = ?"), {r->je, debt->id}));
    } else {
        // The debt was paid off (or deleted): it comes back with what this repayment took.
        Debt again;
        again.dh = r->dh;
        again.rq = r->rq;
        again.ghs = r->ghs;
        again.hybm = r->hybm;
        again.hymc = r->hymc;
        again.qk = r->je;
        again.jsr = r->jsr;
        again.bz = r->bz;
        insertDebt(db, book, again);
    }
    db.exec(Sql(QStringLiteral("update ") + repaymentTable(book) + QStringLiteral(" set shbj = ?"),
                {Reversed})
                .add(QStringLiteral("where id = ?"), {id}));
    return Reversal::Done;
}

Reversal reverseRepayment(Book book, qint64 id)
{
    return inOwnTransaction([&](Db &db) { return reverseRepayment(db, book, id); });
}

}  // namespace Ledger
