#pragma once
// What every posting shares: the result it hands back to the screen, the way it runs inside one
// transaction, the day numbers of documents and the audit states of records that post.
//
// A posting is a function of the rules layer that writes one business action (checkout, a
// repayment, a top-up...). It returns a PostResult and never throws for a refusal:
//
//   PostResult r = Ledger::addRepayment(db, book, repayment);
//   if (!r.ok()) { Posting::show(r, this); focus the control named r.field; }
//
// and it runs its work through Posting::run, which opens a transaction (or, inside a caller's,
// a savepoint of it) and commits only when the work comes back done: a refusal, a question or a
// database failure at any step leaves the database as it was.
#include "data/Db.h"
#include "data/Messages.h"

#include <QDate>
#include <QList>
#include <QString>
#include <utility>

class QWidget;

// The outcome of a posting, or of a check made before one.
struct PostResult {
    enum class Status {
        Done,           // written (or, for a check, nothing stands in the way)
        Refused,        // the program's own message; nothing written
        Question,       // ask Yes/No (message), then post again or not as the answer says
        DatabaseError,  // the database's own text; nothing written
    };

    Status status = Status::Done;
    // The posting's own reason (a value of its reason enum), 0 when done; lets a caller branch
    // on a particular refusal.
    int reason = 0;
    QString message;
    // How the message is shown: Info "提示", Warning "警告", Error "错误", Question (Yes/No).
    Messages::Kind kind = Messages::Kind::Info;
    // The field to put the focus on, by its column name ("jsr", "qk"); empty for none. The
    // screen maps it to its control.
    QString field;
    // The row the posting added, when it added one.
    qint64 id = 0;

    bool ok() const { return status == Status::Done; }
    bool isQuestion() const { return status == Status::Question; }
    bool isDatabaseError() const { return status == Status::DatabaseError; }

    static PostResult done(qint64 id = 0);
    static PostResult refused(int reason, const QString &message,
                              Messages::Kind kind = Messages::Kind::Info,
                              const QString &field = QString());
    static PostResult question(int reason, const QString &message,
                               const QString &field = QString());
    static PostResult databaseError(const QString &text);
};

namespace Posting {

// Runs work(db) -> PostResult in one transaction (a savepoint when the caller already has one
// open on db) and commits when it comes back done. A DbError thrown by the work, or by the
// commit, becomes a database-error result; the transaction is then rolled back.
template <typename Work>
PostResult run(Db &db, Work &&work)
{
    try {
        Transaction tx(db);
        PostResult result = std::forward<Work>(work)(db);
        if (result.ok())
            tx.commit();
        return result;
    } catch (const DbError &e) {
        return PostResult::databaseError(e.message());
    }
}

// For checks that only read: a DbError becomes a database-error result. No transaction.
template <typename Work>
PostResult check(Db &db, Work &&work)
{
    try {
        return std::forward<Work>(work)(db);
    } catch (const DbError &e) {
        return PostResult::databaseError(e.message());
    }
}

// Shows a result that is not done with its caption and icon; a question is asked with Yes/No.
// Returns true only for a question answered Yes.
bool show(const PostResult &result, QWidget *parent = nullptr);

}  // namespace Posting

// Audit states of records that post to other tables (shbj): applied, or held / taken back.
namespace AuditState {
inline const QString Applied = QStringLiteral("已审核");
inline const QString Unapplied = QStringLiteral("未审核");
}  // namespace AuditState

// Day-numbered documents: a two-letter kind ("XS" tickets, "YS" receivables, "YF" payables,
// "CZ" top-ups...), today's date as yyyymmdd and a four-digit counter that starts again at 0001
// every day, at most 9999 a day. Today is the computer's date (Clock::today()), never a date the
// operator chose on the document.
//
// A number is never issued twice: the counter is one above the highest of the day found in
// every place the kind's numbers are kept, so a deleted document's number that lives on in
// another table (a paid-off debt in its repayments) is not reused. Each place is searched on
// its index: one look-up however many documents the shop has.
struct DayNumber {
    QString dh;       // the number, empty when refused
    QString refusal;  // DayNumbering::DayFull, or empty
    bool ok() const { return refusal.isEmpty(); }
};

namespace DayNumbering {

// The refusal when a day's numbers are used up (caption "警告").
inline const QString DayFull = QStringLiteral("每天录入不可超过9999单！");
constexpr int LastCounter = 9999;

// A column that holds numbers of a kind.
struct Place {
    QString table;
    QString column = QStringLiteral("dh");
};

// kind + yyyymmdd of the day.
QString dayPrefix(const QString &kind, const QDate &day);
// The counter of a number (its characters 11 to 14), or -1 when they are not four digits.
int counterOf(const QString &number);
// The highest counter among the numbers that begin with dayPrefix and end in four digits, over
// the places; 0 when there is none. Numbers of other kinds or days and stray texts do not count.
int highestUsed(Db &db, const QString &dayPrefix, const QList<Place> &places);
// dayPrefix + (used + 1) on four digits, or the refusal past 9999.
DayNumber after(const QString &dayPrefix, int used);

// The next number of the kind today.
DayNumber next(Db &db, const QString &kind, const QList<Place> &places);
// The number after one just used (a dialog that stays open for the next entry): its counter
// plus one with today's date, or higher when a higher number of today is already in use.
DayNumber following(Db &db, const QString &kind, const QList<Place> &places,
                    const QString &justUsed);

}  // namespace DayNumbering
