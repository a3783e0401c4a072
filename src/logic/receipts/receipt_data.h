#pragma once
// Everything a consumption receipt shows, gathered once when the receipt is printed, so that the
// parallel-port strip, the two 57 mm strip reports and the 241 mm document all print the same
// values.
//
// Checkout prints before it saves anything: the ticket's header is not (or not yet again) in
// xsglz, so the header comes from the ticket screen, the payment from the checkout dialog, and
// only the lines, the shop row and the member are read from the database:
//
//     ReceiptData data = loadReceipt(ticketHeader, {due, card, cash});
//     ReceiptResult r = printReceipt(data, data.dy, this);
//
// The ticket viewer fills the document from a ticket that is already stored with
// loadStoredReceipt(dh).
#include "data/Db.h"
#include "data/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct ReceiptLine {
    QString txm;   // item code
    QString ppgg;  // item name
    QString dw;    // unit
    Decimal sl;    // quantity (negative for a return)
    Decimal jg;    // unit price charged
    Decimal je;    // line amount
};

struct ReceiptData {
    // The shop row (danwei).
    QString mcdy;   // print heading, the first line of every receipt
    QString dybz1;  // the document's two footer lines
    QString dybz2;
    QString dybz3;  // the ticket printer's two footer lines
    QString dybz4;
    QString dy;     // print mode as stored
    QString xpdk;   // the ticket printer of the text strip (ticket_printer.h); empty: /dev/lp0
    QString xpdyj;  // the printer of the 57 mm strips; empty: the system's default printer

    // The ticket.
    QString dh;            // ticket number
    QString rq;            // consumption date 'yyyy-mm-dd'
    QDateTime printedAt;   // the moment of printing, shown on the strips
    QString hybm;          // member card number
    QString hymc;          // member name
    QString dj;            // the member's level; "无卡顾客" makes a walk-in receipt
    QString jsr;           // employee
    QString zhidan;        // the logged-in operator
    QString bz;            // the ticket's note
    QList<ReceiptLine> lines;  // in the ticket's order
    Decimal hjsl;          // total quantity of the lines
    Decimal hjje;          // total amount of the lines (the ticket total)
    Decimal bcjf;          // points earned by this ticket
    Decimal zjf;           // the member's points total after this ticket
    Decimal ye;            // card balance before this ticket

    // The payment as confirmed at checkout.
    Decimal yse;   // amount due
    Decimal kfk;   // paid from the card
    Decimal xjfk;  // paid in cash

    // "本店找零": what is handed back; below 0 the customer pays short.
    Decimal zhaoling() const { return kfk + xjfk - yse; }
    // The card balance once the card payment is taken off.
    Decimal yeAfter() const { return ye - kfk; }
    // A member receipt carries the card, balance and points; a walk-in receipt does not.
    bool isMember() const;
    // The moment of printing as the strips show it: 'yyyy-mm-dd  hh:mm:ss' (two blanks).
    QString printedAtText() const;
};

// The ticket header as the ticket screen holds it at checkout.
struct ReceiptTicket {
    QString dh;
    QString rq;      // consumption date 'yyyy-mm-dd'
    QString jsr;
    QString hybm;
    QString hymc;    // the name shown on the screen
    QString bz;
    QString zhidan;  // the logged-in operator
};

// The checkout dialog's confirmed values.
struct ReceiptPayment {
    Decimal due;   // "应收金额"
    Decimal card;  // "刷卡支付"
    Decimal cash;  // "现金支付"
};

// What printing a receipt came to. A failure leaves everything unsaved: the caller shows
// `message` (caption "警告" for Warning, "错误" for Error) and keeps the checkout open.
struct ReceiptResult {
    enum class Kind { Warning, Error };
    bool ok = true;
    QString message;
    Kind kind = Kind::Warning;

    static ReceiptResult success() { return {}; }
    static ReceiptResult failure(const QString &message, Kind kind = Kind::Warning)
    {
        return {false, message, kind};
    }
};

// The receipt of the ticket being checked out: the shop row, the ticket's current lines (those
// added on the screen and, for a reopened ticket, its saved lines that were not removed), and
// the member with that card number (level, balance and points; a card number that is not
// exactly one member reads as no member, with balance and points 0). The ticket's points are the
// sum of its lines' points, the points total after it the member's points plus those. The
// moment of printing is now. Throws DbError.
ReceiptData loadReceipt(Db &db, const ReceiptTicket &ticket, const ReceiptPayment &payment);
ReceiptData loadReceipt(const ReceiptTicket &ticket, const ReceiptPayment &payment);

// The receipt of a stored ticket (its header row and saved lines), for the document the ticket
// viewer previews. The payment is the one checkout stored with a settled ticket; a held ticket
// has none (amount due = the ticket total to one decimal, nothing paid). Balance and points are
// the member's present ones. nullopt when no ticket has that number. Throws DbError.
std::optional<ReceiptData> loadStoredReceipt(Db &db, const QString &dh);
std::optional<ReceiptData> loadStoredReceipt(const QString &dh);
