/*
 * Keeps one optional fixed moment; now() and today() return it while it is valid and the system
 * clock otherwise.
 */
#include "data/Clock.h"

namespace Clock {
namespace {
QDateTime &fixed()
{
    static QDateTime moment;
    return moment;
}
}  // namespace

QDateTime now() { return fixed().isValid() ? fixed() : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void fix(const QDateTime &moment) { fixed() = moment; }
QString dbDate(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace Clock
