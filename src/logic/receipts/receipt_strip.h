#pragma once
// The receipt as plain text for the ticket printer on the parallel port: 32 characters wide,
// GBK bytes, CR LF after every line, written straight to the port's device, no driver between.
// Widths are counted in GBK bytes because that is what the printer counts: a Chinese character
// takes two columns of the strip.
#include "logic/receipts/receipt_data.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ReceiptStrip {

constexpr int Width = 32;  // columns of the strip

// The ticket printer's device. Tests point it at a file.
QString devicePath();
void setDevicePath(const QString &path);  // empty: back to the port, "/dev/lp0"

// Length of `text` in GBK bytes.
int gbkLength(const QString &text);
// `text` preceded by (32 - its GBK length) div 2 blanks; no blanks from 32 bytes on.
QString centred(const QString &text);

// The consumption receipt's lines, top to bottom, without line ends.
QStringList consumptionLines(const ReceiptData &data);
// Lines as the printer takes them: GBK, each followed by CR LF.
QByteArray encode(const QStringList &lines);

// Writes `bytes` to the device and closes it again, whatever happens. A device that cannot be
// opened, written or closed gives a failure whose message is the system's error text, prefixed
// by the device path. A missing device is never created.
ReceiptResult write(const QByteArray &bytes);

// The consumption receipt on the ticket printer.
ReceiptResult printConsumption(const ReceiptData &data);

}  // namespace ReceiptStrip
