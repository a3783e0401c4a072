/*
 * Implements the debt ledgers over two table pairs, picking yffx with fkfx or ysfx with skfx per
 * Book through small helpers that also fix one column order, so a single reader serves both books.
 * The postings wrap their writes in Posting::run, and a refusal returned from the lambda undoes
 * whatever the lambda wrote. applyRepayment is the step they share: it takes a repayment off the
 * first debt with its number and deletes that debt at exactly zero. reverseRepayment undoes that
 * step by adding the amount back, or by writing the debt again when it is gone. Day numbers come
 * from today's debts and are checked against both tables of the book.
 */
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
    // The empty literals keep positions 4 to 6 the same for both books, so readDebt reads ghs at 4
    // and hybm, hymc at 5 and 6; a payable reads empty member fields and a receivable an empty
    // supplier.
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

// Reads the positions debtColumns lays out; qk is stored as a raw integer and rebuilt with
// Decimal::fromRaw.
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

// Same scheme as readDebt, following repaymentColumns, with the amount je at position 7.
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

// Both tables of the book count as places a number is used, so a number that now lives only in
// repayments is still taken.
QList<DayNumbering::Place> numberPlaces(Book book)
{
    return {{debtTable(book)}, {repaymentTable(book)}};
}

PostResult repaymentMissing()
{
    return PostResult::refused(Missing, QStringLiteral("本单据已不存在！"), Messages::Kind::Warning);
}

// A plain insert rather than a posting, so it runs inside the caller's posting; kdrq is written as
// given, even when empty, as on a debt written again by a reversal.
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

}  // namespace

QString prefix(Book book)
{
    return book == Book::Payables ? QStringLiteral("YF") : QStringLiteral("YS");
}

DayNumber nextNumber(Db &db, Book book)
{
    // The debts created today decide the counter whatever their prefix: a receivable written by
    // checkout today ("XS" + today + counter) counts as one of the day's numbers. The last of them
    // in number order gives it, so a "YS" number of the day, sorting after every "XS" one, decides
    // whenever there is one.
    const QVariant last = db.scalar(Sql(QStringLiteral("select dh from ") + debtTable(book))
                                        .add(QStringLiteral("where kdrq = ?"), {Clock::todayText()})
                                        .add(QStringLiteral("order by dh desc limit 1")));
    // Stays 0 when no debt was created today; highestUsed alone then decides the counter.
    int used = 0;
    if (last.isValid()) {
        const QString dh = last.toString();
        // The counter is characters 11 to 14 (index 10, length 4). For example, "0007" gives used
        // = 7.
        const QString counter = dh.mid(10, 4);
        const bool digits = counter.size() == 4
                            && std::all_of(counter.cbegin(), counter.cend(), [](QChar c) {
                                   return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                               });
        // A number written by other means that has no counter where ours have one: no number
        // can follow it, and none is guessed.
        if (!digits)
            return {QString(), QStringLiteral("单号“%1”的第11至14位不是整数，无法生成新单号！").arg(dh)};
        used = counter.toInt();
    }
    // A number of today that lives on without a creation date of today (in the repayments of a
    // paid-off debt, on a debt re-created by a reversal) is not issued again either.
    const QString day = DayNumbering::dayPrefix(prefix(book), Clock::today());
    // The larger counter wins. If today's last debt shows 0007 but a repayment of this prefix
    // still carries 0009, the new number follows 9.
    return DayNumbering::after(day, std::max(used, DayNumbering::highestUsed(db, day, numberPlaces(book))));
}

DayNumber nextNumber(Book book) { return nextNumber(DM1().ADOC1, book); }

DayNumber numberAfter(Db &db, Book book, const QString &justUsed)
{
    return DayNumbering::following(db, prefix(book), numberPlaces(book), justUsed);
}

// The shown number is kept only when neither the debt table nor the repayment table has it; a
// single hit anywhere means another save took it, and a fresh nextNumber is issued instead.
DayNumber numberToSave(Db &db, Book book, const QString &shown)
{
    for (const DayNumbering::Place &place : numberPlaces(book)) {
        if (db.scalar(Sql(QStringLiteral("select 1 from %1 where %2 = ? limit 1")
                              .arg(place.table, place.column),
                          {shown}))
                .isValid())
            return nextNumber(db, book);
    }
    // An empty second field means no refusal message.
    return {shown, QString()};
}

std::optional<Debt> findDebt(Db &db, Book book, const QString &dh)
{
    // order by id limit 1 picks the oldest row when several debts share a number; applyRepayment
    // and reverseRepayment act on that same row.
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

PostResult addDebt(Db &db, Book book, const Debt &debt)
{
    // A debt of nothing would sit in the list for ever: no repayment can settle it.
    if (debt.qk.isZero())
        return PostResult::refused(ZeroAmount,
                                   book == Book::Payables ? QStringLiteral("应付金额不可为零！")
                                                          : QStringLiteral("应收金额不可为零！"),
                                   Messages::Kind::Info, QStringLiteral("qk"));
    return Posting::run(db, [&](Db &db) {
        Debt row = debt;
        // A debt saved without a creation date counts as created today, so it takes part in
        // today's numbering.
        if (row.kdrq.isEmpty())
            row.kdrq = Clock::todayText();
        insertDebt(db, book, row);
        // The id is read right after the insert, before anything else in the posting writes.
        return PostResult::done(db.lastInsertId());
    });
}

PostResult addDebt(Book book, const Debt &debt) { return addDebt(DM1().ADOC1, book, debt); }

Effect applyRepayment(Db &db, Book book, const QString &dh, Decimal je)
{
    const std::optional<Debt> debt = findDebt(db, book, dh);
    if (!debt)
        return Effect::NoDebt;
    const QString table = debtTable(book);
    // The subtraction runs in SQL on the stored qk, not on the value read by findDebt.
    db.exec(Sql(QStringLiteral("update ") + table + QStringLiteral(" set qk = qk - ?"))
                .add(QStringLiteral("where id = ?"), {je, debt->id}));
    // Only an exact zero deletes. For example, paying 100 on a debt of 80 leaves a row of -20,
    // which stays.
    const int deleted = db.exec(Sql(QStringLiteral("delete from ") + table)
                                    .add(QStringLiteral("where id = ? and qk = 0"), {debt->id}));
    // The delete's row count tells Settled from Reduced.
    return deleted > 0 ? Effect::Settled : Effect::Reduced;
}

PostResult addRepayment(Db &db, Book book, const Repayment &r)
{
    return Posting::run(db, [&](Db &db) {
        // A new repayment is stored already applied, since it is applied in the same posting.
        const QString &applied = AuditState::Applied;
        if (book == Book::Payables)
            db.exec(Sql(QStringLiteral("insert into fkfx (shbj, rq, ghs, dh, je, jsr, bz)"))
                        .add(QStringLiteral("values (?, ?, ?, ?, ?, ?, ?)"),
                             {applied, r.rq, r.ghs, r.dh, r.je, r.jsr, r.bz}));
        else
            db.exec(Sql(QStringLiteral("insert into skfx (shbj, rq, hybm, hymc, dh, je, jsr, bz)"))
                        .add(QStringLiteral("values (?, ?, ?, ?, ?, ?, ?, ?)"),
                             {applied, r.rq, r.hybm, r.hymc, r.dh, r.je, r.jsr, r.bz}));
        // Taken before applyRepayment runs its own statements.
        const qint64 id = db.lastInsertId();
        // The Effect is not checked: a repayment whose number matches no debt is still saved as
        // applied, and no debt changes.
        applyRepayment(db, book, r.dh, r.je);
        return PostResult::done(id);
    });
}

PostResult addRepayment(Book book, const Repayment &repayment)
{
    return addRepayment(DM1().ADOC1, book, repayment);
}

PostResult changeRepayment(Db &db, Book book, qint64 id, const Repayment &r)
{
    return Posting::run(db, [&](Db &db) {
        const std::optional<Repayment> stored = findRepayment(db, book, id);
        if (!stored)
            return repaymentMissing();
        // Only a reversed repayment may be changed, because the change applies the amount again.
        if (stored->shbj == AuditState::Applied)
            return PostResult::refused(StillApplied, QStringLiteral("审核数据不可修改，请先反审！"),
                                       Messages::Kind::Warning);
        const QString &applied = AuditState::Applied;
        if (book == Book::Payables)
            db.exec(Sql(QStringLiteral("update fkfx set shbj = ?, rq = ?, ghs = ?, dh = ?, je = ?,"),
                        {applied, r.rq, r.ghs, r.dh, r.je})
                        .add(QStringLiteral("jsr = ?, bz = ? where id = ?"), {r.jsr, r.bz, id}));
        else
            db.exec(Sql(QStringLiteral("update skfx set shbj = ?, rq = ?, hybm = ?, hymc = ?,"),
                        {applied, r.rq, r.hybm, r.hymc})
                        .add(QStringLiteral("dh = ?, je = ?, jsr = ?, bz = ? where id = ?"),
                             {r.dh, r.je, r.jsr, r.bz, id}));
        // Applied under the new r.dh and r.je, so a change can move the repayment onto another
        // debt or alter the amount taken.
        applyRepayment(db, book, r.dh, r.je);
        return PostResult::done(id);
    });
}

PostResult changeRepayment(Book book, qint64 id, const Repayment &repayment)
{
    return changeRepayment(DM1().ADOC1, book, id, repayment);
}

PostResult reverseRepayment(Db &db, Book book, qint64 id)
{
    return Posting::run(db, [&](Db &db) {
        // The stored row decides, not what a list showed: a second 反审 from a stale grid must
        // not give the amount back twice.
        const std::optional<Repayment> r = findRepayment(db, book, id);
        if (!r)
            return repaymentMissing();
        if (r->shbj == AuditState::Unapplied)
            return PostResult::refused(AlreadyReversed, QStringLiteral("数据已经反审！"),
                                       Messages::Kind::Warning);

        // The stored row's dh and je decide here, not the caller's values, so the amount goes back
        // exactly as it was taken.
        if (const std::optional<Debt> debt = findDebt(db, book, r->dh)) {
            db.exec(Sql(QStringLiteral("update ") + debtTable(book)
                        + QStringLiteral(" set qk = qk + ?"))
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
            // kdrq stays empty, so this row never counts among today's debts in nextNumber; its
            // number is still found by highestUsed.
            insertDebt(db, book, again);
        }
        // Marked unapplied only after the debt is restored; both writes belong to one posting and
        // stand or fall together.
        db.exec(Sql(QStringLiteral("update ") + repaymentTable(book)
                        + QStringLiteral(" set shbj = ?"),
                    {AuditState::Unapplied})
                    .add(QStringLiteral("where id = ?"), {id}));
        // Done with the repayment's own id, not the id of any debt row written again.
        return PostResult::done(id);
    });
}

PostResult reverseRepayment(Book book, qint64 id) { return reverseRepayment(DM1().ADOC1, book, id); }

}  // namespace Ledger
