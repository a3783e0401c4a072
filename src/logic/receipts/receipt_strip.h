#pragma once
// The receipt as plain text for the ticket printer: 32 characters wide, GBK bytes, CR LF after
// every line, sent straight to the printer the shop set up (ticket_printer.h), no driver between.
// Widths are counted in GBK bytes because that is what the printer counts: a Chinese character
// takes two columns of the strip.
#include "logic/receipts/receipt_data.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ReceiptStrip {

constexpr int Width = 32;  // columns of the strip

// Length of `text` in GBK bytes.
int gbkLength(const QString &text);
// `text` preceded by (32 - its GBK length) div 2 blanks; no blanks from 32 bytes on.
QString centred(const QString &text);

// The consumption receipt's lines, top to bottom, without line ends.
QStringList consumptionLines(const ReceiptData &data);
// Lines as the printer takes them: GBK, each followed by CR LF.
QByteArray encode(const QStringList &lines);

// The consumption receipt on the shop's ticket printer (data.xpdk).
ReceiptResult printConsumption(const ReceiptData &data);

}  // namespace ReceiptStrip
