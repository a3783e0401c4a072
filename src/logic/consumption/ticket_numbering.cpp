#include "logic/consumption/ticket_numbering.h"

#include "data/Clock.h"
#include "data/DataModule.h"

#include <algorithm>

namespace TicketNumbering {
namespace {

constexpr int LastCounter = 9999;

// The highest counter among one day's numbers in a table: the top of the day's range on the
// dh index, skipping texts that are not the prefix and four digits.
int highestCounter(Db &db, const QString &table, const QString &prefix)
{
    const QVariant last = db.scalar(
        Sql(QStringLiteral("select dh from ") + table)
            .add(QStringLiteral("where dh between ? and ? and dh glob ?"),
                 {prefix + QStringLiteral("0000"), prefix + QStringLiteral("9999"),
                  prefix + QStringLiteral("[0-9][0-9][0-9][0-9]")})
            .add(QStringLiteral("order by dh desc limit 1")));
    return last.isValid() ? last.toString().mid(prefix.size()).toInt() : 0;
}

int highestToday(Db &db, const QString &prefix)
{
    return std::max(highestCounter(db, QStringLiteral("xsglz"), prefix),
                    highestCounter(db, QStringLiteral("skfx"), prefix));
}

TicketNumber numberAfter(const QString &prefix, int used)
{
    if (used >= LastCounter)
        return {QString(), DayFull};
    return {prefix + QStringLiteral("%1").arg(used + 1, 4, 10, QLatin1Char('0')), QString()};
}

}  // namespace

QString dayPrefix(const QDate &day)
{
    return QStringLiteral("XS") + day.toString(QStringLiteral("yyyyMMdd"));
}

int counterOf(const QString &dh)
{
    if (dh.size() != 14)
        return -1;
    const QString digits = dh.mid(10, 4);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return -1;
    return digits.toInt();
}

TicketNumber next(Db &db)
{
    const QString prefix = dayPrefix(Clock::today());
    return numberAfter(prefix, highestToday(db, prefix));
}

TicketNumber next() { return next(DM1().ADOC1); }

TicketNumber afterSaved(Db &db, const QString &savedDh)
{
    const QString prefix = dayPrefix(Clock::today());
    return numberAfter(prefix, std::max(counterOf(savedDh), highestToday(db, prefix)));
}

TicketNumber afterSaved(const QString &savedDh) { return afterSaved(DM1().ADOC1, savedDh); }

}  // namespace TicketNumbering
