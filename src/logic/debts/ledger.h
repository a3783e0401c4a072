#pragma once
// The rules of the four debt ledgers: payables (yffx) with payments to suppliers (fkfx), and
// receivables (ysfx) with receipts from customers (skfx). A debt row carries what is still
// outstanding; an applied repayment has already been taken off the debt with the same number.
//
// The postings (addDebt, addRepayment, changeRepayment, reverseRepayment) return a PostResult
// and run as postings of the data core: in a transaction of their own, or inside the caller's
// (checkout writes its receivable within its own posting) through a savepoint, so that a refusal
// or a failure undoes their own writes and leaves the caller free to go on or give up. The
// overloads without a Db& run on DM1's connection. The look-ups and applyRepayment, a step of
// the postings, throw DbError.
#include "data/Db.h"
#include "data/Decimal.h"
#include "data/Posting.h"

#include <QString>
#include <optional>

namespace Ledger {

// Which pair of tables: the shop's debts to suppliers or the customers' debts to the shop.
enum class Book { Payables, Receivables };

// Why a posting was refused (PostResult::reason).
enum Reason : int {
    None = 0,
    ZeroAmount,       // "应付金额不可为零！" / "应收金额不可为零！" (field qk)
    StillApplied,     // "审核数据不可修改，请先反审！" ("警告")
    AlreadyReversed,  // "数据已经反审！" ("警告")
    Missing,          // "本单据已不存在！" ("警告"): the repayment was deleted meanwhile
};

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
    QString shbj;  // AuditState: applied or reversed
    QString rq;
    QString ghs;
    QString hybm;
    QString hymc;
    QString dh;  // the number of the debt it settles
    Decimal je;
    QString jsr;
    QString bz;
};

// The day number (prefix + today + counter): one above the counter of the last number (in
// number order) of the debts created today, whatever their prefix, so that checkout's "XS"
// receivables of the day count on receivables; and above every number of today of this prefix
// still in use in the debt table or its repayments (a paid-off debt is deleted, but its number
// lives on in its repayments and must not be issued again). Refused past 9999, and when the
// day's last number has no four digits where the counter stands.
DayNumber nextNumber(Db &db, Book book);
DayNumber nextNumber(Book book);
// The number for the next entry after one just saved.
DayNumber numberAfter(Db &db, Book book, const QString &justUsed);
// The number a new debt is saved under, asked inside the save's transaction (which holds the
// database's write lock): the number the dialog showed, or, when another counter has saved a
// debt or repayment under it since, the next number of the day (nextNumber).
DayNumber numberToSave(Db &db, Book book, const QString &shown);

// The first debt row (in order of entry) with that number.
std::optional<Debt> findDebt(Db &db, Book book, const QString &dh);
std::optional<Debt> findDebt(Book book, const QString &dh);
std::optional<Repayment> findRepayment(Db &db, Book book, qint64 id);

// Appends a debt row; an empty kdrq is taken as today. Refuses an amount of 0 (ZeroAmount).
// Done with the new row's id.
PostResult addDebt(Db &db, Book book, const Debt &debt);
PostResult addDebt(Book book, const Debt &debt);

// What applying a repayment did to the debt.
enum class Effect { NoDebt, Reduced, Settled };

// Takes je off the stored qk of the first debt with that number and deletes the debt when it
// reaches exactly 0. No debt: nothing changes.
Effect applyRepayment(Db &db, Book book, const QString &dh, Decimal je);

// Saves a new repayment as applied ("已审核") and applies it. Done with the new row's id.
PostResult addRepayment(Db &db, Book book, const Repayment &repayment);
PostResult addRepayment(Book book, const Repayment &repayment);

// Saves a reversed repayment with new values and applies it again. A repayment that is
// still applied is refused (StillApplied): applying it twice would take it off twice.
PostResult changeRepayment(Db &db, Book book, qint64 id, const Repayment &repayment);
PostResult changeRepayment(Book book, qint64 id, const Repayment &repayment);

// Takes an applied repayment back: adds je to the stored qk of the first debt with its number,
// or, when that debt is gone, writes it again from the repayment (rq, dh, counterparty, jsr,
// bz, qk := je, no kdrq); then marks the repayment "未审核". A repayment already reversed is
// refused (AlreadyReversed), as is one deleted meanwhile (Missing).
PostResult reverseRepayment(Db &db, Book book, qint64 id);
PostResult reverseRepayment(Book book, qint64 id);

}  // namespace Ledger
