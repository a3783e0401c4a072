/*
 * Turns a ReceiptData into the consumption strip's text lines, then into GBK bytes with CR LF that
 * TicketPrinter::send delivers to data.xpdk. Column widths are measured in encoded bytes, so
 * centring uses gbkLength rather than a character count.
 */
#include "logic/receipts/receipt_strip.h"

#include "logic/receipts/ticket_printer.h"

#include <QStringEncoder>

#include <algorithm>

namespace ReceiptStrip {
namespace {

QStringEncoder gbkEncoder()
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        encoder = QStringEncoder("GB18030");  // a superset: the same bytes for every GBK text
    return encoder;
}

QByteArray toGbk(const QString &text)
{
    QStringEncoder encoder = gbkEncoder();
    return encoder.encode(text);
}

}  // namespace

int gbkLength(const QString &text)
{
    return int(toGbk(text).size());
}

QString centred(const QString &text)
{
    // For example, a heading of three Chinese characters is 6 bytes, giving (32 - 6) / 2 = 13
    // blanks; a heading over 32 bytes gets none.
    const int blanks = std::max(0, (Width - gbkLength(text)) / 2);
    return QString(blanks, QLatin1Char(' ')) + text;
}

QStringList consumptionLines(const ReceiptData &data)
{
    const QString rule(Width, QLatin1Char('-'));
    QStringList lines;
    lines << centred(data.mcdy) << QString() << QStringLiteral("单号：") + data.dh
          << QStringLiteral("日期：") + data.printedAtText() << QString()
          << QStringLiteral("消费项目      数量          金额") << rule;
    for (const ReceiptLine &line : data.lines) {
        // Each item takes two lines: its name, then quantity x price = amount, indented by 10
        // blanks.
        lines << line.ppgg
              << QString(10, QLatin1Char(' ')) + line.sl.plain() + QLatin1Char('x') + line.jg.plain()
                     + QLatin1Char('=') + line.je.plain();
    }
    lines << rule << QStringLiteral("应付：人民币") + data.yse.format1()
          << QStringLiteral("付款：人民币") + data.kfk.format1()
          << QStringLiteral("找零：人民币") + data.zhaoling().format1();
    // The card number, the balance after payment and the points appear only on a member receipt.
    if (data.isMember()) {
        lines << QStringLiteral("会员：") + data.hybm + QLatin1Char(' ') + data.hymc
              << QStringLiteral("余额：") + data.yeAfter().format1()
              << QStringLiteral("积分：") + data.bcjf.plain() + QStringLiteral(" 总分：")
                     + data.zjf.plain();
    }
    lines << data.dybz3 << data.dybz4;
    // Feeds the strip past the tear-off edge.
    for (int i = 0; i < 6; ++i)
        lines << QString();
    return lines;
}

QByteArray encode(const QStringList &lines)
{
    // One encoder serves all lines, and each line, the blank feed lines included, is followed by
    // CR LF.
    QStringEncoder encoder = gbkEncoder();
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += encoder.encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

ReceiptResult printConsumption(const ReceiptData &data)
{
    return TicketPrinter::send(data.xpdk, encode(consumptionLines(data)));
}

}  // namespace ReceiptStrip
