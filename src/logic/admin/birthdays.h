#pragma once
// Members whose birthday falls on a given day. kh.csrq holds 'yyyymmdd'; a birthday matches a
// day when csrq ends with the day's 'mmdd', whatever the year (29 February matches only a 29
// February).
#include "data/Sql.h"

#include <QDate>
#include <QString>

class Db;

namespace Birthdays {

QString mmdd(const QDate &day);
// "SELECT * FROM kh" with the members born on that day, ordered by id.
Sql membersOn(const QDate &day);
// True when any member has a birthday within today and the next four days.
bool anyWithinFiveDays(Db &db, const QDate &today);

}  // namespace Birthdays
