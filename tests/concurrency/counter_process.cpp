// One counter of the shop, as a process of its own, for the test of several counters on one
// database (tests/logic/test_concurrency.cpp): either rings up and settles tickets through the real
// checkout posting, or tops up members' cards, and writes one line per posting it saw done to
// its report file, so that the test can add up what was posted.
//
//   ykt_test_counter tickets LOCATION TAG COUNT REPORT
//   ykt_test_counter topups  LOCATION TAG COUNT REPORT
//
// Members are the cards "M0".."M9" (password "1"), goods the codes "G0".."G9", as the test makes
// them. Exits 0 when every posting was done, else 1 with the first failure on stderr.
#include "data/Clock.h"
#include "data/Db.h"
#include "logic/accounts/top_up.h"
#include "logic/consumption/ticket_numbering.h"
#include "logic/consumption/ticket_posting.h"
#include "logic/consumption/ticket_pricing.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>
#include <cstdio>

namespace {

int failed(const QString &what)
{
    std::fprintf(stderr, "%s\n", what.toUtf8().constData());
    return 1;
}

// A moment between two postings of a counter on a file. SQLite's busy wait polls for the write
// lock, so a process that posts back to back without a pause (as no one at a counter does) can
// keep the lock from the others until their wait runs out; a server queues waiting postings.
void pause(Db &db)
{
    if (!db.isServer())
        QThread::msleep(2);
}

// A ticket of two lines for one member, settled with one yuan from the card and the rest in
// cash. Taking the number, ringing the lines and settling run in one transaction, as a counter
// that rings a whole ticket at once: the number is the counter's from the first look-up on.
int tickets(Db &db, int tag, int count, QTextStream &report)
{
    using namespace TicketPosting;
    for (int i = 0; i < count; ++i) {
        const QString bm = QStringLiteral("M%1").arg((i * 7 + tag) % 10);
        const QStringList codes{QStringLiteral("G%1").arg(i % 10),
                                QStringLiteral("G%1").arg((i + 3 + tag) % 10)};
        QString dh;
        Decimal due;
        const Decimal card = Decimal::fromInt(1);
        const PostResult r = Posting::run(db, [&](Db &d) {
            const TicketNumbering::TicketNumber number = TicketNumbering::next(d);
            if (!number.ok())
                return PostResult::refused(0, number.refusal);
            dh = number.dh;
            const auto member = TicketPricing::findMember(d, bm);
            if (!member)
                return PostResult::refused(0, QStringLiteral("no member ") + bm);
            for (const QString &code : codes) {
                const auto goods = TicketPricing::findGoods(d, code);
                if (!goods || !TicketPricing::addLine(d, dh, *goods, member->zk, member->dj).ok())
                    return PostResult::refused(0, QStringLiteral("no goods ") + code);
            }
            due = amountDue(TicketPricing::totals(d, dh).je);
            Ticket t;
            t.dh = dh;
            t.rq = Clock::today().toString(Qt::ISODate);
            t.jsr = QStringLiteral("王敏");
            t.hybm = bm;
            t.hymc = member->mc;
            t.zhidan = QStringLiteral("系统管理员");
            return checkout(d, t, {due, card, due - card, false}).result;
        });
        if (!r.ok())
            return failed(QStringLiteral("ticket %1: %2").arg(i).arg(r.message));
        pause(db);
        report << dh << ' ' << bm << ' ' << card.raw() << ' ' << due.raw() << ' '
               << codes.join(QLatin1Char(' ')) << '\n';
        report.flush();
    }
    return 0;
}

int topUps(Db &db, int tag, int count, QTextStream &report)
{
    for (int i = 0; i < count; ++i) {
        TopUps::Entry e;
        e.rq = Clock::today().toString(Qt::ISODate);
        e.hybm = QStringLiteral("M%1").arg((i + tag) % 10);
        e.password = QStringLiteral("1");
        e.amount = QStringLiteral("%1.5").arg(i % 7 + 1);
        e.jsr = QStringLiteral("王敏");
        const PostResult r = TopUps::add(db, e);
        if (!r.ok())
            return failed(QStringLiteral("top-up %1: %2").arg(i).arg(r.message));
        pause(db);
        report << e.hybm << ' ' << TopUps::amountOf(e.amount)->raw() << '\n';
        report.flush();
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return failed(QStringLiteral("usage: ykt_test_counter tickets|topups LOCATION TAG COUNT REPORT"));
    // Every counter works on the same day, whatever the hour the test runs at.
    Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
    Db db(args[2]);
    QString why;
    if (db.open(&why) != Db::OpenStatus::Ok)
        return failed(QStringLiteral("open: ") + why);
    QFile file(args[5]);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(QStringLiteral("report: ") + file.errorString());
    QTextStream report(&file);
    const int tag = args[3].toInt(), count = args[4].toInt();
    if (args[1] == QLatin1String("tickets"))
        return tickets(db, tag, count, report);
    if (args[1] == QLatin1String("topups"))
        return topUps(db, tag, count, report);
    return failed(QStringLiteral("unknown role ") + args[1]);
}
