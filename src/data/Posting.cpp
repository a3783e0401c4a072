/*
 * Builds the results postings hand back, shows a result that is not done to the operator, and
 * issues day numbers. A number is the kind and today's date as a prefix, plus one above the
 * highest counter of that prefix found across the given tables. The following function also weighs
 * the counter of a number just handed out, so that number counts even when the search finds a
 * lower one.
 */
#include "data/Posting.h"

#include "data/Clock.h"

#include <algorithm>

PostResult PostResult::done(qint64 id)
{
    // Status keeps its default Done and reason 0, so ok() is true; only id is set.
    PostResult r;
    r.id = id;
    return r;
}

PostResult PostResult::refused(int reason, const QString &message, Messages::Kind kind,
                               const QString &field)
{
    PostResult r;
    r.status = Status::Refused;
    r.reason = reason;
    r.message = message;
    r.kind = kind;
    r.field = field;
    return r;
}

PostResult PostResult::question(int reason, const QString &message, const QString &field)
{
    // Built as a refusal so message, reason and field fill the same way; only the status changes,
    // and kind stays Question, which show() asks as Yes/No.
    PostResult r = refused(reason, message, Messages::Kind::Question, field);
    r.status = Status::Question;
    return r;
}

PostResult PostResult::databaseError(const QString &text)
{
    // Reason stays 0 and field empty: the text is the database's own, with no control to focus.
    PostResult r;
    r.status = Status::DatabaseError;
    r.message = text;
    r.kind = Messages::Kind::Error;
    return r;
}

namespace Posting {

bool show(const PostResult &result, QWidget *parent)
{
    // A done result, or one with no message, shows nothing and counts as not answered Yes.
    if (result.ok() || result.message.isEmpty())
        return false;
    switch (result.kind) {
    case Messages::Kind::Question:
        return Messages::ask(result.message, Messages::Buttons::YesNo, parent);
    case Messages::Kind::Warning: Messages::warning(result.message, parent); break;
    case Messages::Kind::Error: Messages::error(result.message, parent); break;
    case Messages::Kind::Info: Messages::info(result.message, parent); break;
    }
    return false;
}

}  // namespace Posting

namespace DayNumbering {

QString dayPrefix(const QString &kind, const QDate &day)
{
    return kind + day.toString(QStringLiteral("yyyyMMdd"));
}

int counterOf(const QString &number)
{
    // Two kind letters, eight date digits and four counter digits make 14 characters; any other
    // length gives -1.
    if (number.size() != 14)
        return -1;
    // A tail of "0042" gives 42; any non-digit in it gives -1 below.
    const QString digits = number.mid(10, 4);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return -1;
    return digits.toInt();
}

int highestUsed(Db &db, const QString &prefix, const QList<Place> &places)
{
    int highest = 0;
    for (const Place &place : places) {
        // The top of the day's range on the column's index, skipping texts that are not the
        // prefix and four digits.
        // A server has no glob; its regular expression says the same (the prefix is letters and
        // digits only).
        const Sql pattern =
            db.isServer()
                ? Sql(QStringLiteral("where %1 between ? and ? and %1 ~ ?").arg(place.column),
                      {prefix + QStringLiteral("0000"), prefix + QStringLiteral("9999"),
                       QLatin1Char('^') + prefix + QStringLiteral("[0-9]{4}$")})
                : Sql(QStringLiteral("where %1 between ? and ? and %1 glob ?").arg(place.column),
                      {prefix + QStringLiteral("0000"), prefix + QStringLiteral("9999"),
                       prefix + QStringLiteral("[0-9][0-9][0-9][0-9]")});
        const QVariant last = db.scalar(
            Sql(QStringLiteral("select %1 from %2").arg(place.column, place.table))
                .add(pattern)
                .add(QStringLiteral("order by %1 desc limit 1").arg(place.column)));
        // No row leaves last invalid and highest unchanged; otherwise the text past the prefix is
        // its four digits, and the largest over all places wins.
        if (last.isValid())
            highest = std::max(highest, last.toString().mid(prefix.size()).toInt());
    }
    return highest;
}

DayNumber after(const QString &prefix, int used)
{
    // A used count of 9999 gives the refusal with an empty number; 41 gives prefix + "0042".
    if (used >= LastCounter)
        return {QString(), DayFull};
    return {prefix + QStringLiteral("%1").arg(used + 1, 4, 10, QLatin1Char('0')), QString()};
}

DayNumber next(Db &db, const QString &kind, const QList<Place> &places)
{
    const QString prefix = dayPrefix(kind, Clock::today());
    return after(prefix, highestUsed(db, prefix, places));
}

DayNumber following(Db &db, const QString &kind, const QList<Place> &places,
                    const QString &justUsed)
{
    const QString prefix = dayPrefix(kind, Clock::today());
    // A justUsed with no four-digit counter gives -1, leaving the database's highest to decide.
    return after(prefix, std::max(counterOf(justUsed), highestUsed(db, prefix, places)));
}

}  // namespace DayNumbering
