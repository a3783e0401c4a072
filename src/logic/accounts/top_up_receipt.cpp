#include "logic/accounts/top_up_receipt.h"

#include "data/Clock.h"
#include "logic/finance/capitals.h"
#include "logic/receipts/receipt_strip.h"
#include "logic/receipts/ticket_printer.h"

QString TopUpReceipt::memberText() const
{
    return isMember() ? hybm + QLatin1Char(' ') + hymc : QStringLiteral("无卡顾客");
}

QString TopUpReceipt::printedAtText() const
{
    return printedAt.toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss"));
}

QString TopUpReceipt::amountInWords() const
{
    const QString words = QStringLiteral("(大写)") + AmountToCapitals(je.isNegative() ? -je : je);
    return je.isNegative() ? words + QStringLiteral("(退)") : words;
}

TopUpReceipt loadTopUpReceipt(Db &db, const TopUps::Entry &entry)
{
    TopUpReceipt r;
    {
        Statement st(db, Sql(QStringLiteral("select mcdy, dybz1, dybz2, dybz3, dybz4, dy, xpdk, xpdyj"))
                             .add(QStringLiteral("from danwei order by id limit 1")));
        if (st.next()) {
            r.mcdy = st.text(0);
            r.dybz1 = st.text(1);
            r.dybz2 = st.text(2);
            r.dybz3 = st.text(3);
            r.dybz4 = st.text(4);
            r.dy = st.text(5);
            r.xpdk = st.text(6);
            r.xpdyj = st.text(7);
        }
    }
    r.printedAt = Clock::now();
    r.rq = entry.rq;
    r.hybm = entry.hybm;
    r.jsr = entry.jsr.trimmed();
    r.bz = entry.bz.trimmed();
    r.je = TopUps::amountOf(entry.amount).value_or(Decimal());
    if (const std::optional<TopUps::Member> m = TopUps::findMember(db, entry.hybm)) {
        r.hymc = m->mc;
        r.ye = m->ye;
    }
    return r;
}

namespace ReceiptStrip {

QStringList topUpLines(const TopUpReceipt &data)
{
    QStringList lines;
    lines << centred(data.mcdy) << QString() << QStringLiteral("日期：") + data.printedAtText();
    if (data.isMember())
        lines << QStringLiteral("会员：") + data.hybm + QLatin1Char(' ') + data.hymc;
    lines << QStringLiteral("本次充款：人民币") + data.je.format1()
          << QStringLiteral("卡内余额：人民币") + data.yeAfter().format1()
          << QStringLiteral("经办人：") + data.jsr << data.dybz3 << data.dybz4;
    // Feeds the strip past the tear-off edge.
    for (int i = 0; i < 6; ++i)
        lines << QString();
    return lines;
}

ReceiptResult printTopUp(const TopUpReceipt &data)
{
    return TicketPrinter::send(data.xpdk, encode(topUpLines(data)));
}

}  // namespace ReceiptStrip
