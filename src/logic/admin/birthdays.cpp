#include "logic/admin/birthdays.h"

#include "data/Db.h"

namespace Birthdays {

QString mmdd(const QDate &day) { return day.toString(QStringLiteral("MMdd")); }

Sql membersOn(const QDate &day)
{
    return Sql(QStringLiteral("SELECT * FROM kh"))
        .add(QStringLiteral("where csrq like ?"), {QStringLiteral("%") + mmdd(day)})
        .add(QStringLiteral("order by id"));
}

bool anyWithinFiveDays(Db &db, const QDate &today)
{
    // One pass over the members; the first match ends it.
    Sql sql(QStringLiteral("SELECT 1 FROM kh"));
    for (int k = 0; k < 5; ++k)
        sql.add(k == 0 ? QStringLiteral("where csrq like ?") : QStringLiteral("or csrq like ?"),
                {QStringLiteral("%") + mmdd(today.addDays(k))});
    sql.add(QStringLiteral("limit 1"));
    return db.scalar(sql).isValid();
}

}  // namespace Birthdays
