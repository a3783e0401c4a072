#include "logic/consumption/ticket_numbering.h"

#include "data/Clock.h"
#include "data/DataModule.h"

#include <algorithm>

namespace TicketNumbering {
namespace {

const QString Kind = QStringLiteral("XS");

const QList<DayNumbering::Place> &places()
{
    static const QList<DayNumbering::Place> p{{QStringLiteral("xsglz")}, {QStringLiteral("skfx")}};
    return p;
}

// The first number from used + 1 on that no other counter claims, claimed for this connection.
TicketNumber claimFrom(Db &db, const QString &prefix, int used)
{
    for (;; ++used) {
        TicketNumber number = DayNumbering::after(prefix, used);
        if (!number.ok())
            return number;
        const bool heldAlready = db.holds(number.dh);
        if (!db.claim(number.dh))
            continue;
        // Another counter may have saved this very number and let it go between the look-up and
        // the claim; once claimed, nobody else saves it, so one more look-up settles it.
        const int now = DayNumbering::highestUsed(db, prefix, places());
        if (now < DayNumbering::counterOf(number.dh))
            return number;
        if (!heldAlready)
            db.release(number.dh);
        used = now - 1;
    }
}

}  // namespace

QString dayPrefix(const QDate &day) { return DayNumbering::dayPrefix(Kind, day); }

TicketNumber next(Db &db)
{
    const QString prefix = dayPrefix(Clock::today());
    return claimFrom(db, prefix, DayNumbering::highestUsed(db, prefix, places()));
}

TicketNumber next() { return next(DM1().ADOC1); }

TicketNumber afterSaved(Db &db, const QString &savedDh)
{
    const QString prefix = dayPrefix(Clock::today());
    return claimFrom(db, prefix,
                     std::max(DayNumbering::counterOf(savedDh),
                              DayNumbering::highestUsed(db, prefix, places())));
}

TicketNumber afterSaved(const QString &savedDh) { return afterSaved(DM1().ADOC1, savedDh); }

}  // namespace TicketNumbering
