#pragma once
// "Today" and "now" for the whole program; tests fix them.
#include <QDate>
#include <QDateTime>

namespace Clock {

QDate today();
QDateTime now();
// Fixes the clock at the given moment; an invalid value returns to the system clock.
void fix(const QDateTime &moment);

// Date as stored in the database: 'yyyy-mm-dd'.
QString dbDate(const QDate &date);
inline QString todayText() { return dbDate(today()); }

}  // namespace Clock
