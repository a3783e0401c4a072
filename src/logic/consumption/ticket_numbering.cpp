#include "logic/consumption/ticket_numbering.h"

#include "data/DataModule.h"

namespace TicketNumbering {
namespace {

const QString Kind = QStringLiteral("XS");

const QList<DayNumbering::Place> &places()
{
    static const QList<DayNumbering::Place> p{{QStringLiteral("xsglz")}, {QStringLiteral("skfx")}};
    return p;
}

}  // namespace

QString dayPrefix(const QDate &day) { return DayNumbering::dayPrefix(Kind, day); }

TicketNumber next(Db &db) { return DayNumbering::next(db, Kind, places()); }

TicketNumber next() { return next(DM1().ADOC1); }

TicketNumber afterSaved(Db &db, const QString &savedDh)
{
    return DayNumbering::following(db, Kind, places(), savedDh);
}

TicketNumber afterSaved(const QString &savedDh) { return afterSaved(DM1().ADOC1, savedDh); }

}  // namespace TicketNumbering
