#pragma once
// The rules of the four debt ledgers: payables (yffx) with payments to suppliers (fkfx), and
// receivables (ysfx) with receipts from customers (skfx). A debt row carries what is still
// outstanding; an applied repayment has already been taken off the debt with the same number.
//
// Every function that takes a Db& works inside the caller's transaction and neither begins nor
// commits one, so that checkout can write its receivable within its own posting. The overloads
// without a Db& run on DM1's connection, each in a transaction of its own. Database failures
// are thrown as DbError.
#include "data/Db.h"
#include "data/Decimal.h"

#include <QString>
#include <optional>

namespace Ledger {

// Which pair of tables: the shop's debts to suppliers or the customers' debts to the shop.
enum class Book { Payables, Receivables };

// Audit states of a repayment.
inline const QString Applied = QStringLiteral("已审核");
inline const QString Reversed = QStringLiteral("未审核");
// The refusal when a day's numbers are used up.
inline const QString DayFull = QStringLiteral("每天录入不可超过9999单！");

// "YF" for payables, "YS" for receivables.
QString prefix(Book book);

// A row of yffx (ghs) or ysfx (hybm, hymc).
struct Debt {
    qint64 id = 0;
    QString kdrq;  // creation date, for numbering; empty on rows re-created by a reversal
    QString dh;
    QString rq;
    QString ghs;
    QString hybm;
    QString hymc;
    Decimal qk;
    QString jsr;
    QString bz;
};

// A row of fkfx (ghs) or skfx (hybm, hymc).
struct Repayment {
    qint64 id = 0;
    QString shbj;
    QString rq;
    QString ghs;
    QString hybm;
    QString hymc;
    QString dh;  // the number of the debt it settles
    Decimal je;
    QString jsr;
    QString bz;
};

// The next number of the day, or the refusal (DayFull) when the counter has reached 9999.
struct DayNumber {
    QString dh;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};

// Prefix + today as yyyymmdd + a four-digit counter one above the highest counter of today's
// numbers already in use, in the debt table or in its repayments (a paid-off debt is deleted,
// but its number lives on in its repayments and must not be issued again). Numbers of another
// prefix or of other days do not count. Found through the index on dh, not by reading the day.
DayNumber nextNumber(Db &db, Book book);
DayNumber nextNumber(Book book);

// The first debt row (in order of entry) with that number.
std::optional<Debt> findDebt(Db &db, Book book, const QString &dh);
std::optional<Debt> findDebt(Book book, const QString &dh);
std::optional<Repayment> findRepayment(Db &db, Book book, qint64 id);

// Appends a debt row; an empty kdrq is taken as today. Refuses an amount of 0 (DbError with
// "应付金额不可为零！" / "应收金额不可为零！"). Returns the new row's id.
qint64 addDebt(Db &db, Book book, const Debt &debt);
qint64 addDebt(Book book, const Debt &debt);

// What applying a repayment did to the debt.
enum class Effect { NoDebt, Reduced, Settled };

// Takes je off the stored qk of the first debt with that number and deletes the debt when it
// reaches exactly 0. No debt: nothing changes.
Effect applyRepayment(Db &db, Book book, const QString &dh, Decimal je);

// Saves a new repayment as applied ("已审核") and applies it. Returns the new row's id.
qint64 addRepayment(Db &db, Book book, const Repayment &repayment);
qint64 addRepayment(Book book, const Repayment &repayment);

enum class Change { Done, StillApplied, Missing };

// Saves a reversed repayment with new values and applies it again. A repayment that is
// still applied is left alone (StillApplied): applying it twice would take it off twice.
Change changeRepayment(Db &db, Book book, qint64 id, const Repayment &repayment);
Change changeRepayment(Book book, qint64 id, const Repayment &repayment);

enum class Reversal { Done, AlreadyReversed, Missing };

// Takes an applied repayment back: adds je to the stored qk of the first debt with its number,
// or, when that debt is gone, writes it again from the repayment (rq, dh, counterparty, jsr,
// bz, qk := je, no kdrq); then marks the repayment "未审核". A repayment already reversed is
// left alone (AlreadyReversed).
Reversal reverseRepayment(Db &db, Book book, qint64 id);
Reversal reverseRepayment(Book book, qint64 id);

}  // namespace Ledger
