// Ticket numbers: "XS" + today + a counter one above the day's highest, at most 9999 a day.
#include "support/ConsumptionFixture.h"

using TicketNumbering::TicketNumber;

TEST_F(Shop, NextNumberContinuesTheHighestCounterOfToday)
{
    const struct {
        QStringList headers;   // xsglz.dh
        QStringList receipts;  // skfx.dh naming a ticket's receivable
        const char *next;      // empty: refused
    } cases[] = {
        {{}, {}, "XS202403050001"},
        {{"XS202403050001"}, {}, "XS202403050002"},
        {{"XS202403050009"}, {}, "XS202403050010"},
        {{"XS202403050099"}, {}, "XS202403050100"},
        {{"XS202403050999", "XS202403050003"}, {}, "XS202403051000"},
        {{"XS202403059998"}, {}, "XS202403059999"},
        {{"XS202403059999"}, {}, ""},
        // Other days, other prefixes and texts that are not a counter do not count.
        {{"XS202403040042", "YS202403050007", "XS20240305abcd", "XS2024030500011"}, {},
         "XS202403050001"},
        // A deleted ticket's number lives on in the receipts against its receivable.
        {{"XS202403050002"}, {"XS202403050006", "YS202403050009"}, "XS202403050007"},
    };
    for (const auto &c : cases) {
        db().exec(Sql("delete from xsglz"));
        db().exec(Sql("delete from skfx"));
        for (const QString &dh : c.headers)
            db().exec(Sql("insert into xsglz (shbj, dh, kdrq) values (?, ?, ?)",
                          {TicketPosting::Held, dh, "2024-03-05"}));
        for (const QString &dh : c.receipts)
            db().exec(Sql("insert into skfx (shbj, dh, je) values (?, ?, ?)",
                          {u"已审核", dh, Decimal::fromInt(5)}));
        const TicketNumber n = TicketNumbering::next(db());
        EXPECT_EQ(n.dh, QString::fromLatin1(c.next)) << c.headers.join(',').toStdString();
        EXPECT_EQ(n.refusal, *c.next ? QString() : TicketNumbering::DayFull);
    }
}

TEST_F(Shop, NumberAfterASavedTicketTakesItsCounterWithTodaysDate)
{
    const struct {
        const char *saved;
        QStringList today;  // other numbers of today already saved
        const char *next;
    } cases[] = {
        {"XS202403050003", {"XS202403050003"}, "XS202403050004"},
        // Opened before midnight, saved after it: the next counter, under the new date.
        {"XS202403040005", {}, "XS202403050006"},
        // A higher number of today already in use is never issued again.
        {"XS202403050003", {"XS202403050007"}, "XS202403050008"},
        {"XS202403059999", {"XS202403059999"}, ""},
    };
    for (const auto &c : cases) {
        db().exec(Sql("delete from xsglz"));
        for (const QString &dh : c.today)
            db().exec(Sql("insert into xsglz (dh, kdrq) values (?, ?)", {dh, "2024-03-05"}));
        const TicketNumber n = TicketNumbering::afterSaved(db(), QString::fromLatin1(c.saved));
        EXPECT_EQ(n.dh, QString::fromLatin1(c.next)) << c.saved;
        EXPECT_EQ(n.ok(), *c.next != 0);
    }
}

// Ticket lines are stored under the ticket's number before it is saved, so two counters (two
// connections to one database) must never show the same unsaved number, and a ticket one counter
// shows can be neither reopened nor deleted at the other.
TEST_F(Shop, ACounterSkipsTheNumbersAndTicketsAnotherCounterShows)
{
    Db other(db().path());
    const QString first = TicketNumbering::next(db()).dh;
    EXPECT_EQ(first, "XS202403050001");
    EXPECT_EQ(TicketNumbering::next(db()).dh, first) << "a counter's own number comes back to it";
    EXPECT_EQ(TicketNumbering::next(other).dh, "XS202403050002");
    EXPECT_EQ(TicketNumbering::afterSaved(db(), first).dh, "XS202403050003");

    // The first counter holds its ticket and goes on; the held ticket is free for the other.
    db().exec(Sql("insert into xsglz (shbj, dh, kdrq) values (?, ?, ?)",
                  {TicketPosting::Held, first, "2024-03-05"}));
    EXPECT_FALSE(other.claim(first));
    EXPECT_EQ(TicketPosting::deleteTicket(other, first).reason, TicketPosting::InUse);
    db().release(first);
    ASSERT_TRUE(other.claim(first));
    EXPECT_EQ(TicketPosting::deleteTicket(db(), first).reason, TicketPosting::InUse);
    other.release(first);
    EXPECT_TRUE(TicketPosting::deleteTicket(db(), first).ok());
    EXPECT_FALSE(db().holds(first)) << "deleting holds the number only while it deletes";

    // A counter that goes away lets go of everything it held.
    {
        Db gone(db().path());
        EXPECT_EQ(TicketNumbering::next(gone).dh, first);
        EXPECT_FALSE(other.claim(first));
    }
    EXPECT_TRUE(other.claim(first));
}
