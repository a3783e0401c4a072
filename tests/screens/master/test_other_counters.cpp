// An open list follows what another counter writes on the shared server: it reads itself again
// shortly after the other counter's commit, without 刷新, and leaves the operator where they
// were (the current record, its place in the window); a hidden list reads when shown again, and
// neither an edit of the list's rows nor a dialog is cut short by it. Runs when the YKT_PG_*
// settings name a server (scripts/test-pg), and is skipped otherwise.
#include "support/MasterTestSupport.h"
#include "support/TestDb.h"

#include "data/ServerChanges.h"
#include "screens/master/Ukh1.h"

#include <QDialog>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

void addMember(OtherCounter &counter, const QString &bm)
{
    counter.run(QStringLiteral("insert into kh (bm, mc) values ('%1', 'n')").arg(bm));
}

void addMembers(int count)
{
    Transaction tx(DM1().ADOC1);
    for (int i = 1; i <= count; ++i)
        DM1().ADOC1.exec(Sql(QStringLiteral("insert into kh (bm, mc) values (?, ?)"),
                             {QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')),
                              QStringLiteral("会员%1").arg(i)}));
    tx.commit();
}

QString currentCard() { return DM1().AQkh1.text(QStringLiteral("bm")); }

// Waits for the list to hold rows (read by itself: the test never asks it to).
bool waitForRows(Fkh1 &list, int rows)
{
    return QTest::qWaitFor([&] { return list.model()->rowCount() == rows; }, 5000);
}

// The list hears other counters once its program listens (it begins with the first list).
bool listening()
{
    return QTest::qWaitFor([] { return ServerChanges::of(DM1()).isListening(); }, 5000);
}

// Long enough for a notice to have been passed on and acted on, had it been.
void waitPastNotice() { QTest::qWait(ServerChanges::QuietMs * 4); }

}  // namespace

TEST(OtherCounters, AMemberWrittenElsewhereShowsInTheOpenListWhereTheOperatorLeftIt)
{
    NEEDS_SERVER();
    TestDb t;
    addMembers(60);
    Fkh1 list;
    list.resize(860, 320);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ASSERT_TRUE(listening());
    const int rows = list.model()->rowCount();  // the walk-in card "0" with them
    ASSERT_EQ(rows, 61);
    // The operator has scrolled down and chosen a card.
    const int chosen = int(gridColumn(list, 0).indexOf(QStringLiteral("M030")));
    list.grid()->scrollTo(list.model()->index(chosen - 4, 0), QAbstractItemView::PositionAtTop);
    list.grid()->selectRow(chosen);
    ASSERT_EQ(currentCard(), QStringLiteral("M030"));
    const int top = list.grid()->rowAt(0);
    ASSERT_GT(top, 0);
    QCoreApplication::processEvents();

    // Another counter adds a card, renames the chosen one and deletes one above it.
    OtherCounter other(t);
    other.run(QStringLiteral("BEGIN; insert into kh (bm, mc) values ('M061', 'n'); "
                             "update kh set mc = '改名' where bm = 'M030'; "
                             "delete from kh where bm = 'M001'; COMMIT"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return gridColumn(list, 0).contains(QStringLiteral("M061")); }, 5000));
    EXPECT_EQ(list.model()->rowCount(), rows);
    EXPECT_EQ(list.countText(), QString::number(rows));
    // The same card is current, with what the other counter wrote, one row up in the list and
    // at the same place in the window.
    EXPECT_EQ(currentCard(), QStringLiteral("M030"));
    EXPECT_EQ(DM1().AQkh1.text(QStringLiteral("mc")), QStringLiteral("改名"));
    EXPECT_EQ(list.grid()->currentIndex().row(), chosen - 1);
    EXPECT_EQ(list.grid()->rowAt(0), top - 1);
    EXPECT_FALSE(list.isStale());

    // The chosen card deleted at the other counter: the one now at its place is chosen.
    other.run(QStringLiteral("delete from kh where bm = 'M030'"));
    ASSERT_TRUE(waitForRows(list, rows - 1));
    EXPECT_EQ(currentCard(), QStringLiteral("M031"));

    // Sorted by card, descending: the list stays so, with the same card current.
    list.grid()->titleClicked(0);
    list.grid()->titleClicked(0);
    list.grid()->selectRow(int(gridColumn(list, 0).indexOf(QStringLiteral("M040"))));
    addMember(other, QStringLiteral("M035a"));
    ASSERT_TRUE(waitForRows(list, rows));
    QStringList descending = gridColumn(list, 0);
    std::sort(descending.begin(), descending.end(), std::greater<>());
    EXPECT_EQ(gridColumn(list, 0), descending);
    EXPECT_EQ(currentCard(), QStringLiteral("M040"));
}

TEST(OtherCounters, AListWaitsWhileHiddenEditedOrUnderADialogAndThenReads)
{
    NEEDS_SERVER();
    TestDb t;
    addMembers(3);
    Fkh1 list;
    list.show();
    ASSERT_TRUE(listening());
    const int rows = list.model()->rowCount();
    list.grid()->selectRow(int(gridColumn(list, 0).indexOf(QStringLiteral("M002"))));
    QCoreApplication::processEvents();
    OtherCounter other(t);

    // Hidden (a minimised window hides its lists too): it reads once shown again.
    list.hide();
    addMember(other, QStringLiteral("H1"));
    waitPastNotice();
    EXPECT_EQ(list.model()->rowCount(), rows);
    EXPECT_TRUE(list.isStale());
    list.show();
    ASSERT_TRUE(waitForRows(list, rows + 1));
    EXPECT_EQ(currentCard(), QStringLiteral("M002"));

    // A row of the list being edited: reading now would drop the edit.
    Dataset &ds = DM1().AQkh1;
    ds.edit();
    ds.setValue(QStringLiteral("mc"), QStringLiteral("编辑中"));
    addMember(other, QStringLiteral("E1"));
    waitPastNotice();
    EXPECT_EQ(list.model()->rowCount(), rows + 1);
    EXPECT_EQ(ds.text(QStringLiteral("mc")), QStringLiteral("编辑中"));
    ds.post();
    ASSERT_TRUE(waitForRows(list, rows + 2));
    EXPECT_EQ(currentCard(), QStringLiteral("M002"));
    EXPECT_EQ(ds.text(QStringLiteral("mc")), QStringLiteral("编辑中"));

    // A dialog open over the program: the record it may act on stays current until it closes.
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    addMember(other, QStringLiteral("D1"));
    waitPastNotice();
    EXPECT_EQ(list.model()->rowCount(), rows + 2);
    dialog.close();
    ASSERT_TRUE(waitForRows(list, rows + 3));
    EXPECT_EQ(currentCard(), QStringLiteral("M002"));
}
