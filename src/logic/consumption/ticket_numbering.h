#pragma once
// Consumption ticket numbers: "XS" + the date the number was made (yyyymmdd) + a four-digit
// counter that starts again at 0001 every day, at most 9999 a day. Today is Clock::today(), the
// computer's date, never the consumption date chosen on the ticket.
//
// The counter comes from the numbers of today already in use, found on the index of dh (one
// indexed look-up, however many tickets the shop has): the ticket headers (xsglz) and the
// customers' receipts (skfx) that name a ticket's receivable. A deleted ticket's number lives on
// in its receipts, and issuing it again would let a later reversal of such a receipt land on the
// new ticket's debt.
#include "data/Db.h"

#include <QDate>
#include <QString>

namespace TicketNumbering {

// The refusal when a day's numbers are used up (caption "警告"; the ticket screen closes when
// it cannot start a ticket, or keeps the old number after a checkout).
inline const QString DayFull = QStringLiteral("每天录入不可超过9999单！");

struct TicketNumber {
    QString dh;       // the number, empty when refused
    QString refusal;  // DayFull, or empty
    bool ok() const { return refusal.isEmpty(); }
};

// "XS" + yyyymmdd for the given date.
QString dayPrefix(const QDate &day);
// The counter of a number (its characters 11 to 14), or -1 when they are not four digits.
int counterOf(const QString &dh);

// The number for a new ticket (start-new-ticket): one above the highest counter of today's
// numbers, "XS" + today + "0001" when there is none.
TicketNumber next(Db &db);
TicketNumber next();  // on DM1's connection

// The number after a ticket saved by hold or checkout: the saved number's counter plus one,
// with today's date, so that a ticket saved just after midnight is followed by the next
// counter. A higher number of today already in use wins, so no number is issued twice.
TicketNumber afterSaved(Db &db, const QString &savedDh);
TicketNumber afterSaved(const QString &savedDh);

}  // namespace TicketNumbering
