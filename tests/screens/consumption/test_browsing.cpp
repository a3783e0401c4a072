// The ticket list, the ticket viewer and the consumption-detail list: what the operator sees and
// what the list's commands do to the stored tickets.
#include "support/ConsumptionFixture.h"

#include "screens/consumption/Ucxxsfx1.h"
#include "screens/consumption/Ucxxsgl1.h"
#include "screens/consumption/Ullxsd1.h"
#include "screens/consumption/Uxsfx1.h"
#include "screens/consumption/Uxsgl1.h"
#include "widgets/Udc1.h"
#include "data/Session.h"
#include "support/Modal.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace TicketPosting;

namespace {

// Ticket A ends up as the first of the day's numbers. The other tests ring the same S01 and G01
// lines for member 8001 on it, and the test ring on the counter screen also prices them at these
// amounts.
const QString A = "XS202403050001";  // 烫发 85 (service) + 护发素 72.25 (goods) = 157.25
const QString B = "XS202403050002";
const QString C = "XS202403050003";

}  // namespace

// The helpers ring lines for member 8001 and post them straight through the posting functions. The
// list screens therefore find real stored tickets without the counter screen being driven.
class Browsing : public Shop {
protected:
    // A ticket of today, so that the lists show it when they open.
    Ticket todays(const QString &dh)
    {
        // Only the date is changed, to today's. The lists open on today's range, so a ticket with
        // any other date would not be listed.
        Ticket tk = ticket(dh);
        tk.rq = Clock::todayText();
        return tk;
    }
    // Rings the codes and checks the ticket out with the amount due as both the first and third
    // payment figure. The ticket is then stored as settled. An ASSERT failure here ends only this
    // helper, and the test goes on.
    void settle(const QString &dh, const QStringList &codes, const char *due)
    {
        ring(dh, "8001", codes);
        ASSERT_TRUE(checkout(db(), todays(dh), pay(due, "0", due)).ok());
    }
    // Rings the codes and holds the ticket without checking it out. The stored ticket therefore
    // stays in the held state.
    void holdTicket(const QString &dh, const QStringList &codes)
    {
        ring(dh, "8001", codes);
        ASSERT_TRUE(hold(db(), todays(dh)).ok());
    }
    static QStringList column(const Dataset &ds, const char *field)
    {
        // Reads one named field from every record, in list order. An empty dataset gives an empty
        // list.
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.cellText(r, ds.fieldIndex(QLatin1String(field)));
        return out;
    }
    static void selectTicket(Fxsgl1 &list, const QString &dh)
    {
        Dataset &ds = list.dataset();
        // Finds the ticket by its position in the "dh" column. A missing number gives -1, and the
        // assertion stops the helper before any row is made current.
        const int row = int(column(ds, "dh").indexOf(dh));
        ASSERT_GE(row, 0) << dh.toStdString();
        ds.setCurrentRow(row);
    }

    // Records every message the screens show, in order. The test sets the reply to the next
    // question with answer().
    Messages::Recorder messages;
};

TEST_F(Browsing, UnauditFromTheListRefusesAHeldTicketAndGivesASettledOneBack)
{
    holdTicket(B, {"G02"});
    // These values are taken after B is held and before A is settled. Unaudit must bring the
    // member and stock back to exactly these figures.
    const Decimal ye = memberColumn("ye"), zjf = memberColumn("zjf"), zxf = memberColumn("zxf");
    const Decimal stock = stockOf("G01");
    ring(A, "8001", {"S01", "G01"});
    // The three payment figures are the due amount 157.25 rounded to 157.3, then 100 and 57.3,
    // which add up to 157.3. The assertion that follows proves the member row really changed.
    ASSERT_TRUE(checkout(db(), todays(A), pay("157.3", "100", "57.3")).ok());
    ASSERT_NE(memberColumn("ye"), ye);

    Fxsgl1 list;
    list.show();
    // Both of today's tickets are listed whatever their state, held B included, in ticket-number
    // order.
    ASSERT_EQ(column(list.dataset(), "dh"), (QStringList{A, B}));  // by number
    // The total counts held tickets too: A's 157.25 plus B's 12.35 × 0.85 = 10.4975, shown as
    // 10.5, gives 167.75.
    EXPECT_EQ(list.totalText("hjje"), QStringLiteral("167.75"));

    // A held ticket: refused before any question.
    selectTicket(list, B);
    // Snapshot of the stored data, used to prove that a refusal or a Cancel writes nothing.
    const QStringList before = snapshot();
    list.run(ListScreen::Command::Extra);
    // The state check comes first, so only the warning appears and no confirmation is ever asked.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("本单据已经反审！")});
    EXPECT_EQ(messages.entries().first().caption, QStringLiteral("警告"));
    EXPECT_EQ(snapshot(), before);

    // Cancel leaves the settled ticket as it is.
    messages.clear();
    selectTicket(list, A);
    // The question is still shown, and Cancel is the reply. The snapshot must match the one taken
    // before the held-ticket attempt.
    messages.answer(Messages::Answer::Cancel);
    list.run(ListScreen::Command::Extra);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("确定要反审此单据么？")});
    EXPECT_EQ(snapshot(), before);

    // OK takes it back; the list shows it held again and keeps it current.
    messages.clear();
    // With no reply queued, the question is answered in a way that lets the unaudit go ahead. The
    // following checks show that it does.
    list.run(ListScreen::Command::Extra);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("确定要反审此单据么？")});
    EXPECT_EQ(memberColumn("ye"), ye);
    EXPECT_EQ(memberColumn("zjf"), zjf);
    EXPECT_EQ(memberColumn("zxf"), zxf);
    EXPECT_EQ(stockOf("G01"), stock);
    // Unauditing removes A's detail rows. The ticket header itself stays in the list.
    EXPECT_EQ(count("select count(*) from xsfx where dh=?", {A}), 0);
    EXPECT_EQ(list.dataset().text("dh"), A);
    EXPECT_EQ(list.dataset().text("shbj"), Held);
    // The reheld ticket stays the current row, and its first cell is painted light green.
    EXPECT_EQ(list.model()->data(list.model()->index(list.dataset().currentRow(), 0),
                                 Qt::BackgroundRole)
                  .value<QBrush>()
                  .color(),
              GridModel::lightGreen);
    EXPECT_EQ(list.dataset().recordCount(), 2);
    // Nothing is removed from the list, so the count stays 2 and the total stays 167.75.
    EXPECT_EQ(list.totalText("hjje"), QStringLiteral("167.75"));
}

TEST_F(Browsing, DeleteFromTheListRemovesTheTicketButGivesNothingBack)
{
    settle(A, {"S01", "G01"}, "157.3");
    settle(B, {"G02"}, "10.5");
    // Taken after both checkouts. Deleting must not restore the balance or the stock as unauditing
    // does.
    const Decimal ye = memberColumn("ye"), stock = stockOf("G01");

    Fxsgl1 list;
    list.show();
    selectTicket(list, A);
    messages.answer(Messages::Answer::Cancel);
    list.run(ListScreen::Command::Delete);
    EXPECT_EQ(messages.last(),
              QStringLiteral("确定要删除此单据么？\r提醒：同时删除与本单对应的明细和欠款！"));
    // A cancelled delete leaves both ticket headers in place.
    EXPECT_EQ(count("select count(*) from xsglz"), 2);

    list.run(ListScreen::Command::Delete);
    // Each of the four tables is checked on its own. The table name is streamed on failure, so the
    // one that kept rows is named.
    for (const char *table : {"xsglz", "xsglc", "xsfx", "ysfx"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where dh=?").arg(table), {A}), 0)
            << table;
    EXPECT_EQ(memberColumn("ye"), ye);
    EXPECT_EQ(stockOf("G01"), stock);
    EXPECT_EQ(column(list.dataset(), "dh"), QStringList{B});
    // Only B is left, so the total is its 10.5.
    EXPECT_EQ(list.totalText("hjje"), QStringLiteral("10.5"));

    // The last one gone: the totals are 0 and the commands say there is nothing to act on.
    list.run(ListScreen::Command::Delete);
    EXPECT_EQ(list.totalText("hjje"), QStringLiteral("0"));
    messages.clear();
    // Each command is run once on the empty list. Each one must answer with its own "nothing to
    // act on" message, in the order run.
    for (auto command : {ListScreen::Command::Delete, ListScreen::Command::Extra,
                         ListScreen::Command::Modify, ListScreen::Command::Print})
        list.run(command);
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("没有单据可删除，请先查询！"),
                                             QStringLiteral("没有单据可反审，请先查询！"),
                                             QStringLiteral("没有单据可查单，请先查询！"),
                                             QStringLiteral("没有单据可打印，请先查询！")}));
}

TEST_F(Browsing, ViewerStepsThroughTheListedTicketsAndStopsAtBothEnds)
{
    settle(A, {"S01", "G01"}, "157.3");
    holdTicket(B, {"G02"});
    // Three tickets with 2, 1 and 3 lines, so the line count shows which ticket the viewer has
    // loaded.
    settle(C, {"G01", "G02", "G02"}, "97");

    Fxsgl1 list;
    list.show();
    selectTicket(list, A);
    // The same command opens the viewer and, later, brings it back forward.
    list.run(ListScreen::Command::Modify);  // 查单
    Fllxsd1 *viewer = list.viewer();
    ASSERT_NE(viewer, nullptr);
    struct Expect {
        QString dh;
        int lines;
        QString shbj;
        bool back, forward;
    };
    // Checks the number in two places, the line count and the state label. It also checks that the
    // first two buttons go backwards and the last two go forwards. Each pair is disabled only at
    // its own end of the list.
    auto check = [&](const Expect &e) {
        EXPECT_EQ(viewer->shownTicket(), e.dh);
        EXPECT_EQ(viewer->Edit3->text(), e.dh);
        EXPECT_EQ(viewer->lines().recordCount(), e.lines);
        EXPECT_EQ(viewer->LabelShbj->text(), e.shbj);
        EXPECT_EQ(viewer->BitBtn1->isEnabled(), e.back) << e.dh.toStdString();
        EXPECT_EQ(viewer->BitBtn2->isEnabled(), e.back);
        EXPECT_EQ(viewer->BitBtn3->isEnabled(), e.forward);
        EXPECT_EQ(viewer->BitBtn4->isEnabled(), e.forward);
    };
    check({A, 2, Settled, false, true});
    EXPECT_EQ(viewer->Edit5->text(), QStringLiteral("李娟"));
    EXPECT_EQ(viewer->Edit7->text(), QStringLiteral("金卡"));
    // The header total of A, 157.25, as stored before the due amount was rounded.
    EXPECT_EQ(viewer->STje->text(), QStringLiteral("157.25"));
    viewer->BitBtn3->click();
    check({B, 1, Held, true, true});
    viewer->BitBtn4->click();
    check({C, 3, Settled, true, false});
    // Stepping in the viewer also moves the list's current row.
    EXPECT_EQ(list.dataset().text("dh"), C);  // the list follows
    viewer->BitBtn2->click();
    check({B, 1, Held, true, true});
    viewer->BitBtn1->click();
    check({A, 2, Settled, false, true});

    // A double-click on another row brings the same viewer forward with that ticket.
    selectTicket(list, C);
    list.run(ListScreen::Command::Modify);
    // The viewer is not built again. The existing one is reloaded with C, now at the forward end.
    EXPECT_EQ(list.viewer(), viewer);
    check({C, 3, Settled, true, false});

    // "打印" previews the shown ticket's document.
    QString preview;
    // The handler reads the title of the next modal window and closes it, so the click returns and
    // the test can go on.
    onNextModal([&](QWidget *w) {
        preview = w->windowTitle();
        w->close();
    });
    viewer->BitBtn5->click();
    EXPECT_EQ(preview, QStringLiteral("打印预览"));
}

// Detail rows of today: two sales and two returns.
class Details : public Browsing {
protected:
    void SetUp() override
    {
        // The rows are inserted after the base setup and all belong to ticket A. Their sums are je
        // 144.5 − 12.35 − 37.05 + 85 = 180.1, cbje 80 − 6.13 − 18.38 + 20 = 75.49 and quantity 2 −
        // 1 − 3 + 1 = −1.
        Browsing::SetUp();
        const QString today = Clock::todayText();
        struct Row {
            const char *txm, *sl, *je, *cbje;
        };
        for (const Row &r : {Row{"G01", "2", "144.5", "80"}, Row{"G02", "-1", "-12.35", "-6.13"},
                             Row{"G02", "-3", "-37.05", "-18.38"}, Row{"S01", "1", "85", "20"}}) {
            // Each row's maoli is je − cbje, so the profit total is 180.1 − 75.49 = 104.61.
            const Decimal je = money(r.je), cbje = money(r.cbje);
            db().exec(Sql("insert into xsfx (dh, rq, hybm, hymc, jsr, txm, ppgg, sl, je, cbje, maoli)")
                          .add("values (?,?,?,?,?,?,?,?,?,?,?)",
                               {A, today, "8001", u"李娟", u"王敏", r.txm, u"项目", money(r.sl),
                                je, cbje, je - cbje}));
        }
    }
};

TEST_F(Details, CostAndProfitAreSeenOnlyByTheAdministratorAlsoAfterAQuery)
{
    // The same checks run once as the administrator and once as another operator. Each run starts
    // a fresh session and a fresh list.
    for (const char16_t *op : {u"系统管理员", u"学徒"}) {
        const QString name = QString::fromUtf16(op);
        SCOPED_TRACE(name.toStdString());
        const bool admin = name == QStringLiteral("系统管理员");
        session().begin(name);
        Fxsfx1 list;
        list.show();
        auto check = [&] {
            ASSERT_EQ(list.dataset().recordCount() > 0, true);
            // Columns 7 and 8 are the cost and profit columns. The titles taken from the snapshot
            // confirm which they are.
            EXPECT_EQ(list.grid()->isColumnHidden(7), !admin);
            EXPECT_EQ(list.grid()->isColumnHidden(8), !admin);
            // For a non-administrator the cost and profit totals are empty strings, not zero. The
            // amount total of 180.1 is shown to both operators.
            EXPECT_EQ(list.totalText("cbje"), admin ? QStringLiteral("75.49") : QString());
            EXPECT_EQ(list.totalText("maoli"), admin ? QStringLiteral("104.61") : QString());
            EXPECT_EQ(list.totalText("je"), QStringLiteral("180.1"));
            const Udc1::Snapshot shot = Udc1::takeSnapshot(list.grid());
            EXPECT_EQ(shot.titles.contains(QStringLiteral("成本额")), admin);
            EXPECT_EQ(shot.titles.contains(QStringLiteral("毛利润")), admin);
            EXPECT_EQ(shot.rowCount, list.dataset().recordCount());
        };
        check();
        // Running a query reloads the list. The second check proves the columns stay hidden
        // afterwards.
        Fcxxsfx1 query(list, &list);
        query.query();
        check();
    }
}

TEST_F(Details, TheKindOfLineSelectsSalesOrReturns)
{
    session().begin(QStringLiteral("系统管理员"));
    Fxsfx1 list;
    list.show();
    struct Case {
        int kind;
        QStringList quantities;
        const char *total;
    };
    // Kind 0 lists all four rows, with quantities adding to −1. Kind 1 lists the sales, 2 + 1 = 3,
    // and kind 2 lists the returns, −1 − 3 = −4. Shown rows keep their insertion order.
    for (const Case &c : {Case{0, {"2", "-1", "-3", "1"}, "-1"}, Case{1, {"2", "1"}, "3"},
                          Case{2, {"-1", "-3"}, "-4"}}) {
        // A new query dialog is made for each kind. Only the kind combo is changed before
        // querying.
        Fcxxsfx1 query(list, &list);
        query.ComboBox1->setCurrentIndex(c.kind);
        query.query();
        QStringList shown;
        for (int r = 0; r < list.model()->rowCount(); ++r)
            shown << list.model()->cellText(r, 4);
        EXPECT_EQ(shown, c.quantities) << query.ComboBox1->currentText().toStdString();
        EXPECT_EQ(list.totalText("sl"), QString::fromLatin1(c.total));
        // Returns are drawn in red.
        for (int r = 0; r < list.model()->rowCount(); ++r)
            EXPECT_EQ(list.model()->data(list.model()->index(r, 0), Qt::ForegroundRole)
                              .value<QBrush>()
                              .color() == QColor(Qt::red),
                      shown.at(r).startsWith('-'));
    }
}

// The end of the date range is captioned as each dialog's screen writes it; the journals' query
// dialogs line "　　至" up under the captions above it.
TEST_F(Browsing, QueryDialogsCaptionTheEndOfTheDateRange)
{
    Fxsgl1 tickets;
    Fxsfx1 details;
    Fcxxsgl1 ticketQuery(tickets, &tickets);
    Fcxxsfx1 detailQuery(details, &details);
    // Both dialogs go through the same checks by way of their shared QueryDialog base.
    for (QueryDialog *d : std::initializer_list<QueryDialog *>{&ticketQuery, &detailQuery}) {
        ASSERT_NE(d->dateToLabel(), nullptr);
        // The label carries two full-width spaces before the text. The accessible name and the
        // buddy link let assistive tools read the plain text for the date field.
        EXPECT_EQ(d->dateToLabel()->text(), u"　　至");
        EXPECT_EQ(d->dateToLabel()->buddy(), d->dateTo());
        EXPECT_EQ(d->dateTo()->accessibleName(), u"至");
    }
}
