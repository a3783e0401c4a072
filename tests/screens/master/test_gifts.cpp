// The gift list, its dialog and its query: the save checks and the stock value, the duplicate
// test on name + code + unit, the unit picked from the unit list, red rows for abnormal stock,
// the totals after saving, deleting and querying, and the wheel over grids while the list is open.
#include "support/MasterTestSupport.h"
#include "support/TestDb.h"

#include "data/Messages.h"
#include "widgets/UPreview1.h"
#include "screens/master/Ucxzp1.h"
#include "screens/master/Udw1.h"
#include "screens/master/Utjzp1.h"
#include "screens/master/Uzp1.h"

#include <QAbstractButton>
#include <QBrush>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using Command = ListScreen::Command;

namespace {

// Turns test text into a Decimal, and text that does not read as a number counts as zero.
Decimal dec(const char *text) { return Decimal::parseOrZero(QString::fromUtf8(text)); }

// Inserts a gift directly with its stock value set to quantity times unit price rounded to two
// decimals and its points fixed at 10, so lists and duplicate checks start from known rows.
void addGift(const QString &ppgg, const QString &txm, const QString &dw, const char *sl,
             const char *jg = "0")
{
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into zp (ppgg, txm, dw, sl, jg, je, jfjs) "
                                        "values (?,?,?,?,?,?,?)"),
                         {ppgg, txm, dw, dec(sl), dec(jg), (dec(sl) * dec(jg)).round2(),
                          dec("10")}));
}

// Fills the six dialog fields in their order: name, code, unit, quantity, unit price and points.
void fill(Ftjzp1 &d, const char *name, const char *code, const char *unit, const char *qty,
          const char *price, const char *points = "0")
{
    d.Edit1->setText(QString::fromUtf8(name));
    d.Edit2->setText(QString::fromUtf8(code));
    d.Edit3->setText(QString::fromUtf8(unit));
    d.Edit4->setText(QString::fromUtf8(qty));
    d.Edit5->setText(QString::fromUtf8(price));
    d.Edit6->setText(QString::fromUtf8(points));
}

// A row counts as red only when column 0 has a red foreground brush; no foreground value means a
// normal row.
bool isRed(const ListScreen &list, int row)
{
    const QVariant fg = list.model()->data(list.model()->index(row, 0), Qt::ForegroundRole);
    return fg.isValid() && fg.value<QBrush>().color() == QColor(Qt::red);
}

// Sends a vertical wheel event of the given angle at the widget's centre. sendEvent delivers it at
// once, so its effect can be checked on the next line.
void turnWheel(QWidget *over, int delta)
{
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
}

}  // namespace

// The add dialog starts with the code 无, quantity 0 and focus on the name. Refusals are info
// messages that focus the name when it is blank and the quantity otherwise. The quantity is
// rewritten to two decimals before the zero check, so ., 0 and 0.004 all count as zero.
TEST(GiftDialog, SaveChecksTheFieldsAndStoresQuantityTimesValueRounded)
{
    TestDb t;
    Messages::Recorder rec;
    Ftjzp1 d(EditDialog::Mode::Add);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("新增赠品资料"));
    EXPECT_EQ(d.ST1->text(), QStringLiteral("新增"));
    EXPECT_EQ(d.Edit2->text(), QStringLiteral("无"));
    EXPECT_EQ(d.Edit4->text(), QStringLiteral("0"));
    EXPECT_EQ(d.focusWidget(), d.Edit1);

    const struct {
        const char *name, *code, *qty, *price;
        const char *refusal;  // nullptr: saved
        const char *storedCode, *storedQty, *stockValue;
    } cases[] = {
        {" ", "", "3", "2.5", "品名规格型号不可为空！", "", "", ""},
        {"发夹", "", "0", "2.5", "数量不可为0！", "", "", ""},
        {"发夹", "", ".", "2.5", "数量不可为0！", "", "", ""},
        {"发夹", "", "0.004", "2.5", "数量不可为0！", "", "", ""},  // rewritten as 0.00
        {"发夹", "", "3", "2.5", nullptr, "无", "3", "7.50"},
        {"梳子", " A01 ", "2", "12.5", nullptr, "A01", "2", "25.00"},
        // 0.333 is rewritten as 0.33; 0.33 x 0.5 = 0.165, halves go away from zero
        {"面膜", "", "0.333", "0.5", nullptr, "无", "0.33", "0.17"},
        {"O'Brien 50%_", "x'_%", "1.005", "3", nullptr, "x'_%", "1.01", "3.03"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.qty + " x " + c.price);
        rec.clear();
        const int before = rowsIn("zp");
        fill(d, c.name, c.code, "个", c.qty, c.price, "5");
        d.save();
        // In add mode the dialog stays open after every save, whether refused or not.
        EXPECT_TRUE(d.isVisible());
        if (c.refusal) {
            EXPECT_EQ(rec.texts(), QStringList({QString::fromUtf8(c.refusal)}));
            EXPECT_EQ(rec.entries().value(0).kind, Messages::Kind::Info);
            EXPECT_EQ(d.focusWidget(), d.Edit1->text().trimmed().isEmpty() ? d.Edit1 : d.Edit4);
            EXPECT_EQ(rowsIn("zp"), before);
            continue;
        }
        EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
        ASSERT_EQ(rowsIn("zp"), before + 1);
        const Dataset &ds = DM1().AQzp1;  // the new row is the current one
        EXPECT_EQ(ds.text("ppgg"), QString::fromUtf8(c.name).trimmed());
        EXPECT_EQ(ds.text("txm"), QString::fromUtf8(c.storedCode));
        // In the last case 1.005 becomes 1.01 and 1.01 x 3 gives 3.03, while the quote, percent
        // and underscore in the name and code are stored exactly.
        EXPECT_EQ(ds.dec("sl"), dec(c.storedQty));
        EXPECT_EQ(ds.dec("je"), dec(c.stockValue));  // stored rounded, not just shown so
        EXPECT_EQ(ds.dec("jfjs"), dec("5"));
        // Ready for the next gift: the code reads "无" again, the rest is kept.
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("无"));
        EXPECT_EQ(d.Edit3->text(), QStringLiteral("个"));
        EXPECT_EQ(d.Edit4->text(), QString::fromUtf8(c.storedQty));
        EXPECT_EQ(d.focusWidget(), d.Edit1);
    }
}

// The second gift uses a quote, % and _ so the check must treat them as plain characters. An add
// is refused only when the trimmed name, the code (empty read as 无) and the unit all match a
// stored row; changing any one of them lets the gift save. Refusals are warnings that focus the
// code field.
TEST(GiftDialog, NameCodeAndUnitTogetherMustBeNewWhenAdding)
{
    TestDb t;
    Messages::Recorder rec;
    addGift(QStringLiteral("发夹"), QStringLiteral("无"), QStringLiteral("个"), "5");
    addGift(QStringLiteral("O'x"), QStringLiteral("%_"), QStringLiteral("盒"), "1");
    Ftjzp1 d(EditDialog::Mode::Add);
    d.show();
    const struct {
        const char *name, *code, *unit;
        bool refused;
    } cases[] = {
        {"发夹", "", "个", true},  // no code is "无"
        {" 发夹 ", "无 ", "个", true},
        {"发夹", "B2", "个", false},
        {"发夹", "", "盒", false},
        {"发夹大", "", "个", false},
        {"O'x", "%_", "盒", true},
        {"O'x", "%%", "盒", false},  // % and _ are plain characters here
        {"O_x", "%_", "盒", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.code + "|" + c.unit);
        rec.clear();
        const int before = rowsIn("zp");
        fill(d, c.name, c.code, c.unit, "2", "1");
        d.save();
        if (c.refused) {
            EXPECT_EQ(rec.texts(), QStringList({QStringLiteral("商品不可重复！")}));
            EXPECT_EQ(rec.entries().value(0).kind, Messages::Kind::Warning);
            EXPECT_EQ(d.focusWidget(), d.Edit2);
            EXPECT_EQ(rowsIn("zp"), before);
        } else {
            EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
            EXPECT_EQ(rowsIn("zp"), before + 1);
        }
    }
}

// The unit field is read-only, so a unit can only come from the unit list.
TEST(GiftDialog, UnitComesFromTheUnitList)
{
    TestDb t;
    Messages::Recorder rec;
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into dw (dw) values (?)"), {u"盒"}));
    Ftjzp1 d(EditDialog::Mode::Add);
    d.show();
    d.activateWindow();
    EXPECT_TRUE(d.Edit3->isReadOnly());
    EXPECT_EQ(d.SpeedButton1->accessibleName(), QStringLiteral("选择计量单位"));

    // Enter on the empty unit opens the list; the choice lands in the unit field.
    withModal<Fdw1>(
        [](Fdw1 &units) {
            // The unit list opened from this dialog shows tjzp in xzbj. choose() then puts the
            // selected unit, the only one inserted, into the field.
            EXPECT_EQ(units.xzbj->text(), QStringLiteral("tjzp"));
            units.choose();
        },
        [&] { QTest::keyClick(d.Edit3, Qt::Key_Return); });
    EXPECT_EQ(d.Edit3->text(), QStringLiteral("盒"));
    // Filled, Enter moves on.
    d.Edit3->setFocus();
    QTest::keyClick(d.Edit3, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.Edit4);
    // The button opens the list too; closing it keeps the unit.
    withModal<Fdw1>([](Fdw1 &units) { units.reject(); }, [&] { d.SpeedButton1->click(); });
    EXPECT_EQ(d.Edit3->text(), QStringLiteral("盒"));
}

// Quantities 5, 0, -2 and 0.5 at prices 2, 3, 2 and 2.5 give the values 10, 0, -4 and 1.25. Rows B
// and C, with a quantity of zero or below, are drawn red.
TEST(GiftList, AbnormalStockIsRedAndTotalsFollowDeletions)
{
    TestDb t;
    Messages::Recorder rec;
    addGift(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("个"), "5", "2");
    addGift(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("个"), "0", "3");
    addGift(QStringLiteral("C"), QStringLiteral("3"), QStringLiteral("个"), "-2", "2");
    addGift(QStringLiteral("D"), QStringLiteral("4"), QStringLiteral("个"), "0.5", "2.5");
    Fzp1 list;
    list.show();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("赠品资料"));
    EXPECT_EQ(list.legendCaption()->text(), QStringLiteral("数量＜＝0：不正常库存"));
    EXPECT_EQ(gridTitles(list), QStringList({"编码", "赠品名称", "单位", "库存数量", "库存单价",
                                             "库存金额", "所需积分"}));
    const bool red[] = {false, true, true, false};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(isRed(list, r), red[r]) << r;
    EXPECT_EQ(list.totalText("sl"), QStringLiteral("3.5"));
    EXPECT_EQ(list.totalText("je"), QStringLiteral("7.25"));  // 10 + 0 - 4 + 1.25

    // Cancel keeps the row; OK deletes it and the totals shrink by its quantity and value.
    list.grid()->selectRow(0);
    rec.answer(Messages::Answer::Cancel);
    list.run(Command::Delete);
    EXPECT_EQ(rec.texts(), QStringList({QStringLiteral("确定要删除此赠品么？")}));
    EXPECT_EQ(rowsIn("zp"), 4);
    // This Delete removes A, taking 5 off the quantity total (3.5 - 5 = -1.5) and 10 off the value
    // total (7.25 - 10 = -2.75).
    list.run(Command::Delete);
    EXPECT_EQ(gridColumn(list, 1), QStringList({"B", "C", "D"}));
    EXPECT_EQ(list.totalText("sl"), QStringLiteral("-1.5"));
    EXPECT_EQ(list.totalText("je"), QStringLiteral("-2.75"));
    for (int i = 0; i < 3; ++i)
        list.run(Command::Delete);
    EXPECT_EQ(rowsIn("zp"), 0);
    EXPECT_EQ(list.totalText("sl"), QStringLiteral("0"));
    EXPECT_EQ(list.totalText("je"), QStringLiteral("0"));
    // With the table empty, Delete only reports that there is nothing to delete.
    rec.clear();
    list.run(Command::Delete);
    EXPECT_EQ(rec.texts(), QStringList({QStringLiteral("没有数据可删除，请先查询！")}));
}

// A at 5 x 2 = 10 plus B at 3 x 2.5 = 7.5 gives totals of 8 and 17.5. Modifying B to quantity 1 at
// price 4 makes its value 4, so the totals become 5 + 1 = 6 and 10 + 4 = 14. Renaming B to A
// duplicates the first row and is still accepted.
TEST(GiftList, SavingThroughTheDialogUpdatesTheTotals)
{
    TestDb t;
    Messages::Recorder rec;
    addGift(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("个"), "5", "2");
    Fzp1 list;
    list.show();
    withModal<Ftjzp1>(
        [](Ftjzp1 &d) {
            fill(d, "B", "", "个", "3", "2.5");
            d.save();
        },
        [&] { list.run(Command::Add); });
    EXPECT_EQ(gridColumn(list, 1), QStringList({"A", "B"}));
    EXPECT_EQ(list.totalText("sl"), QStringLiteral("8"));
    EXPECT_EQ(list.totalText("je"), QStringLiteral("17.5"));

    // Modifying loads the current row, makes no duplicate test, rewrites the value and closes.
    list.grid()->selectRow(1);
    withModal<Ftjzp1>(
        [](Ftjzp1 &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("修改赠品资料"));
            const QStringList shown = {d.Edit1->text(), d.Edit2->text(), d.Edit3->text(),
                                       d.Edit4->text(), d.Edit5->text(), d.Edit6->text()};
            // Points show 0 because B was saved with fill's default points.
            EXPECT_EQ(shown.join(','), QStringLiteral("B,无,个,3,2.5,0"));
            fill(d, "A", "1", "个", "1", "4");
            d.save();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        },
        [&] { list.run(Command::Modify); });
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
    EXPECT_EQ(gridColumn(list, 1), QStringList({"A", "A"}));
    EXPECT_EQ(list.totalText("sl"), QStringLiteral("6"));
    EXPECT_EQ(list.totalText("je"), QStringLiteral("14"));
}

// Every unit price is 1, so the value total always equals the quantity total. The stock choice
// filters all rows, then rows above zero, at zero and below zero. Code and name match as parts of
// longer text: F finds F01 and F02, and the short name also finds the longer one. %, _ and a quote
// match only themselves, and a filter with no match gives an empty grid and zero totals.
TEST(GiftQuery, TotalsAndRowsShareTheFilter)
{
    TestDb t;
    Messages::Recorder rec;
    addGift(QStringLiteral("发夹"), QStringLiteral("F01"), QStringLiteral("个"), "5", "1");
    addGift(QStringLiteral("发夹大"), QStringLiteral("F02"), QStringLiteral("个"), "0", "1");
    addGift(QStringLiteral("O'梳"), QStringLiteral("%1"), QStringLiteral("把"), "-1", "1");
    addGift(QStringLiteral("面膜"), QStringLiteral("M_1"), QStringLiteral("片"), "2", "1");
    Fzp1 list;
    list.show();
    const struct {
        const char *code, *name;
        int stock;  // 全部, 库存＞0, 库存＝0, 库存＜0
        QStringList found;
        const char *total;
    } cases[] = {
        {"", "", 0, {"发夹", "发夹大", "O'梳", "面膜"}, "6"},
        {"", "", 1, {"发夹", "面膜"}, "7"},
        {"", "", 2, {"发夹大"}, "0"},
        {"", "", 3, {"O'梳"}, "-1"},
        {"F", "发夹", 0, {"发夹", "发夹大"}, "5"},
        {"F", "发夹", 1, {"发夹"}, "5"},
        {"%", "", 0, {"O'梳"}, "-1"},
        {"_", "", 0, {"面膜"}, "2"},
        {"", "'", 0, {"O'梳"}, "-1"},
        {"X", "", 0, {}, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "|" + c.name + "|" + std::to_string(c.stock));
        withModal<Fcxzp1>(
            [&](Fcxzp1 &q) {
                EXPECT_EQ(q.windowTitle(), QStringLiteral("按条件查询"));
                EXPECT_EQ(q.focusWidget(), q.Edit1);
                EXPECT_EQ(q.ComboBox1->currentText(), QStringLiteral("全部"));
                q.Edit1->setText(QString::fromUtf8(c.code));
                q.Edit2->setText(QString::fromUtf8(c.name));
                q.ComboBox1->setCurrentIndex(c.stock);
                QTest::keyClick(q.ComboBox1, Qt::Key_Return);  // Enter in the choice queries
            },
            [&] { list.run(Command::Query); });
        EXPECT_EQ(gridColumn(list, 1), c.found);
        EXPECT_EQ(list.totalText("sl"), QString::fromUtf8(c.total));
        EXPECT_EQ(list.totalText("je"), QString::fromUtf8(c.total));  // every unit value is 1
    }
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
}

// With no rows the list refuses to print. With a row stored but the dataset closed it gives a
// different refusal. Only after a requery with an empty Where, which loads every row, does the
// preview open, and it has one page.
TEST(GiftList, PrintsTheGiftReport)
{
    TestDb t;
    Messages::Recorder rec;
    Fzp1 list;
    list.show();
    list.run(Command::Print);
    EXPECT_EQ(rec.texts(), QStringList({QStringLiteral("没有数据可打印，请先查询！")}));
    addGift(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("个"), "5", "2");
    list.dataset().close();
    list.run(Command::Print);
    EXPECT_EQ(rec.last(), QStringLiteral("数据表未打开，请先查询！"));
    list.requery(Where());
    withModal<FdyPreview1>([](FdyPreview1 &p) { EXPECT_EQ(p.pageCount(), 1); },
                           [&] { list.run(Command::Print); });
}

// Every button, line edit, combo box and table view on the list, the dialog and the query needs an
// accessible name. Controls inside the list grid and inside combo boxes are skipped.
TEST(GiftScreens, EveryControlHasAnAccessibleName)
{
    TestDb t;
    Fzp1 list;
    Ftjzp1 gift(EditDialog::Mode::Add);
    Fcxzp1 query(list);
    for (QWidget *screen : std::initializer_list<QWidget *>{&list, &gift, &query}) {
        for (QWidget *w : screen->findChildren<QWidget *>()) {
            // The list grid's corner button belongs to the shared list base.
            const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                                 || qobject_cast<QComboBox *>(w) || qobject_cast<QTableView *>(w);
            if (!control || w->parentWidget() == list.grid()
                || qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << screen->metaObject()->className() << " " << w->metaObject()->className();
        }
    }
}

// While a gift list exists, each notch of 120 moves the current row of any table view by one, down
// for negative deltas. Partial deltas add up, so two 60s make one step. The row stays within 0 and
// 5, and the current column stays 1.
TEST(GiftList, WheelStepsTheRowsOfAnyGridWhileTheListIsOpen)
{
    TestDb t;
    QStandardItemModel rows(6, 2);
    QTableView other;
    other.setModel(&rows);
    other.setSelectionBehavior(QAbstractItemView::SelectRows);
    other.resize(300, 200);
    other.show();
    other.setCurrentIndex(rows.index(0, 1));

    // The list is created on the heap so it can be destroyed partway through with reset.
    auto list = std::make_unique<Fzp1>();
    list->show();
    const struct {
        int delta;
        int row;
    } steps[] = {
        {-120, 1},  // towards the user: down
        {-240, 3},  // two notches
        {120, 2},   // away: up
        {60, 2},    // half a notch waits for the other half
        {60, 1},
        {960, 0},   // stops at the first row
        {-1200, 5}, // and at the last
    };
    for (const auto &s : steps) {
        turnWheel(other.viewport(), s.delta);
        EXPECT_EQ(other.currentIndex().row(), s.row) << s.delta;
        EXPECT_EQ(other.currentIndex().column(), 1);
    }

    // The gift list's own grid moves its dataset's current row.
    for (const char *name : {"A", "B", "C"})
        addGift(QString::fromUtf8(name), QStringLiteral("无"), QStringLiteral("个"), "1");
    // A requery with an empty filter loads all three gifts, and two notches down then move the
    // dataset's current row from 0 to 2.
    list->requery(Where());
    turnWheel(list->grid()->viewport(), -240);
    EXPECT_EQ(list->dataset().currentRow(), 2);

    // A calendar keeps turning its months.
    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2024, 5, 15));
    calendar.show();
    // The calendar's day grid is itself a table view, and a wheel over it must still change the
    // month instead of stepping rows.
    auto *days = calendar.findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    turnWheel(days->viewport(), -120);
    EXPECT_NE(calendar.monthShown(), 5);

    // Once the list is closed, the wheel scrolls as usual and leaves the current row.
    list.reset();
    turnWheel(other.viewport(), 120);
    EXPECT_EQ(other.currentIndex().row(), 5);
}
