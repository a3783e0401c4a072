#pragma once
// Consumption ticket numbers: the day numbers of kind "XS" (the data core's DayNumbering), made
// from the computer's date, never the consumption date chosen on the ticket.
//
// The numbers of the day in use are those of the ticket headers (xsglz) and of the customers'
// receipts (skfx) that name a ticket's receivable. A deleted ticket's number lives on in its
// receipts, and issuing it again would let a later reversal of such a receipt land on the new
// ticket's debt.
//
// A number handed out is claimed on the connection (Db::claim) until the ticket screen lets it go
// (Db::release): a ticket's lines are stored under its number before the ticket is saved, so two
// counters of one server must never show the same unsaved number. A number another counter
// claims is skipped; one this connection claims already is handed out again.
#include "data/Db.h"
#include "data/Posting.h"

#include <QDate>
#include <QString>

namespace TicketNumbering {

using DayNumbering::DayFull;
using TicketNumber = DayNumber;

// "XS" + yyyymmdd for the given date.
QString dayPrefix(const QDate &day);

// The number for a new ticket (start-new-ticket): one above the highest counter of today's
// numbers, "XS" + today + "0001" when there is none, past the numbers other counters claim.
TicketNumber next(Db &db);
TicketNumber next();  // on DM1's connection

// The number after a ticket saved by hold or checkout: the saved number's counter plus one,
// with today's date, so that a ticket saved just after midnight is followed by the next
// counter. A higher number of today already in use wins, so no number is issued twice; numbers
// other counters claim are skipped.
TicketNumber afterSaved(Db &db, const QString &savedDh);
TicketNumber afterSaved(const QString &savedDh);

}  // namespace TicketNumbering
