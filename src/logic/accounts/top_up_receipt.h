#pragma once
// The receipt of a top-up or withdrawal, printed from the dialog's values before the top-up is
// saved: the parallel-port text strip here; the 57 mm strip reports (Fdycz2, Fdycz3) and the
// 241 mm document (Fdycz1) in the reports layer. All print the same values, taken once:
//
//     TopUpReceipt data = loadTopUpReceipt(db, entry);
//     ReceiptResult r = printTopUpReceipt(data, data.dy, this);   // reports/receipt_printer.h
//     if (!r.ok) { show r.message; save nothing; keep the dialog open; }
#include "logic/accounts/top_up.h"
#include "logic/receipts/receipt_data.h"

#include <QDateTime>
#include <QStringList>

struct TopUpReceipt {
    // The shop row (danwei).
    QString mcdy;
    QString dybz1;
    QString dybz2;
    QString dybz3;
    QString dybz4;
    QString dy;
    QString xpdk;   // the ticket printer of the text strip; empty: /dev/lp0
    QString xpdyj;  // the printer of the 57 mm strips; empty: the default printer

    QDateTime printedAt;  // the moment of printing, on the strips
    QString rq;           // the top-up date 'yyyy-mm-dd', on the document
    QString hybm;
    QString hymc;
    QString jsr;
    QString bz;
    Decimal ye;  // the balance before the top-up
    Decimal je;  // the amount; below 0 a withdrawal

    Decimal yeAfter() const { return ye + je; }
    // Card number "0" is the walk-in customer: "无卡顾客" on the receipt.
    bool isMember() const { return hybm != QStringLiteral("0"); }
    // card number + " " + name, or "无卡顾客".
    QString memberText() const;
    QString printedAtText() const;
    // "(大写)" + the amount in capitals; a withdrawal: the capitals of its size + "(退)".
    QString amountInWords() const;
};

// The shop row, the stored balance of the member the card names (0 when not exactly one), the
// dialog's values and now. An amount that does not read as a number is 0 here: the save's checks
// refuse it before anything is printed. Throws DbError.
TopUpReceipt loadTopUpReceipt(Db &db, const TopUps::Entry &entry);

namespace ReceiptStrip {
// The top-up receipt's lines for the parallel-port ticket printer, without line ends.
QStringList topUpLines(const TopUpReceipt &data);
// Sends them to the shop's ticket printer (GBK, CR LF).
ReceiptResult printTopUp(const TopUpReceipt &data);
}  // namespace ReceiptStrip
