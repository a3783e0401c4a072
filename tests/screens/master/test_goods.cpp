// Goods and services: the goods dialog (duplicates by name + code + unit, the "无" code, two
// decimals, the stock amount, series entry), the goods list (category tree, discount flags,
// deleting), the goods query in both modes, the picture viewer, and the category and unit
// lists with the protected services category.
#include "support/Modal.h"
#include "support/TestDb.h"

#include "data/Messages.h"
#include "screens/master/GoodsCategoryTree.h"
#include "screens/master/GoodsPicture.h"
#include "screens/master/Ucxsp1.h"
#include "screens/master/Udw1.h"
#include "screens/master/Ulb1.h"
#include "screens/master/Usp1.h"
#include "screens/master/Utjdw1.h"
#include "screens/master/Utjlb1.h"
#include "screens/master/Utjsp1.h"
#include "screens/master/Utjsp2.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using Mode = EditDialog::Mode;

namespace {

struct Item {
    const char *lb;
    const char *ppgg;
    const char *txm;
    const char *dw;
    const char *kcsl = "0";
    const char *ztbj = "打折";
    const char *bz = "";
};

void insert(const Item &i)
{
    DM1().ADOC1.exec(Sql("insert into sp (lb, ppgg, txm, dw, kcsl, ztbj, bz) values (?,?,?,?,?,?,?)",
                         {i.lb, i.ppgg, i.txm, i.dw,
                          Decimal::parseOrZero(QString::fromUtf8(i.kcsl)), i.ztbj, i.bz}));
}

int goodsCount() { return DM1().ADOC1.scalar(Sql("select count(*) from sp")).toInt(); }

QStringList names(const Dataset &ds)
{
    QStringList out;
    const int col = ds.fieldIndex("ppgg");
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.cellText(r, col);
    return out;
}

// An add dialog with the required fields filled.
void fill(Ftjsp1 &d, const QString &name, const QString &code, const QString &unit)
{
    d.Edit1->setText(QStringLiteral("洗护"));
    d.Edit2->setText(name);
    d.Edit3->setText(code);
    d.Edit4->setText(unit);
}

}  // namespace

// Duplicates are judged on the trimmed name, code and unit together, and an empty code counts as
// "无". Rows saved by earlier cases stay in the table: after "洗发水 / A02" is accepted it also counts
// as existing for the cases after it.
TEST(GoodsDialog, DuplicatesAreTheSameNameCodeAndUnitWhenAdding)
{
    TestDb t;
    insert({"洗护", "洗发水", "A01", "瓶"});
    insert({"洗护", "护发素", "无", "瓶"});
    // The seeded name and code hold a quote, % and _, so the check must compare them as plain
    // text: "50%x" is refused by no row.
    insert({"洗护", "O'Neil 50%_", "x'y", "瓶"});
    const struct {
        const char *name;
        const char *code;
        const char *unit;
        bool refused;
    } cases[] = {
        {"洗发水", "A01", "瓶", true},
        {" 洗发水 ", " A01 ", "瓶", true},  // compared trimmed
        {"洗发水", "A02", "瓶", false},
        {"洗发水", "A01", "支", false},
        {"护发素", "", "瓶", true},  // no code is the code "无"
        {"O'Neil 50%_", "x'y", "瓶", true},
        {"O'Neil 50%x", "x'y", "瓶", false},  // wildcards are plain characters
    };
    // The recorder captures every message box instead of showing it; it is cleared before each
    // save so texts() holds only that save's messages.
    Messages::Recorder rec;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.code);
        // A fresh dialog for each case, so nothing typed for an earlier case carries over.
        Ftjsp1 d(Mode::Add, QStringLiteral("新增商品资料"));
        fill(d, QString::fromUtf8(c.name), QString::fromUtf8(c.code), QString::fromUtf8(c.unit));
        const int before = goodsCount();
        rec.clear();
        d.save();
        EXPECT_EQ(goodsCount(), before + (c.refused ? 0 : 1));
        EXPECT_EQ(rec.texts(), c.refused ? QStringList{"商品不可重复！"} : QStringList{});
        if (c.refused) {
            EXPECT_EQ(rec.entries().first().caption, QStringLiteral("警告"));
            // After a refused duplicate, focus goes to the code field Edit3.
            EXPECT_EQ(d.focusWidget(), d.Edit3);
        }
    }
}

// Modify mode skips the name + code + unit check and leaves the discount flag of each row as it
// was.
TEST(GoodsDialog, ModifyingNeedsNoUniqueTripleAndKeepsTheFlag)
{
    TestDb t;
    insert({"洗护", "洗发水", "A01", "瓶", "0", "不打折"});
    insert({"洗护", "护发素", "A02", "瓶", "2"});
    Dataset &ds = DM1().AQsp1;
    // Ordered by id, row 1 is the second insert, 护发素; the modify dialog loads whichever row is
    // current.
    ds.rebuild(Sql("select * from sp order by id"));
    ds.setCurrentRow(1);
    Messages::Recorder rec;
    Ftjsp1 d(Mode::Modify, QStringLiteral("修改商品资料"));
    EXPECT_EQ(d.ST1->text(), QStringLiteral("修改"));
    EXPECT_EQ(d.Edit2->text(), QStringLiteral("护发素"));
    // Edit9 is the stock quantity (2), and Edit10 below is the stock price.
    EXPECT_EQ(d.Edit9->text(), QStringLiteral("2"));
    // This gives row 1 the same name and code as row 0, which an add would refuse.
    d.Edit2->setText("洗发水");
    d.Edit3->setText("A01");
    d.Edit10->setText("1.5");
    d.save();
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(DM1().ADOC1.scalar(Sql("select count(*) from sp where ppgg=? and txm=?",
                                     {u"洗发水", u"A01"})).toInt(), 2);
    // The stock amount is recomputed from the fields on modify: 2 × 1.5 = 3.
    EXPECT_EQ(ds.text("kcje"), QStringLiteral("3"));  // 2 x 1.5, recomputed on modify too
    // Row 1 keeps "打折" and row 0 keeps "不打折", so modify writes no flag.
    EXPECT_EQ(ds.text("ztbj"), QStringLiteral("打折"));
    ds.first();
    EXPECT_EQ(ds.text("ztbj"), QStringLiteral("不打折"));
}

// One dialog is reused, and fields are checked in the order category, name, unit. Only the first
// failing field is reported: the second case has both name and unit empty, but only the name
// message appears.
TEST(GoodsDialog, RequiredFieldsInOrder)
{
    TestDb t;
    Messages::Recorder rec;
    Ftjsp1 d(Mode::Add, QStringLiteral("新增商品资料"));
    const struct {
        const char *lb;
        const char *ppgg;
        const char *dw;
        const char *message;
        // Pointer to the dialog member that must have focus after the refusal.
        QLineEdit *Ftjsp1::*focus;
    } cases[] = {
        {" ", "洗发水", "瓶", "类别不可为空！", &Ftjsp1::Edit1},
        {"洗护", "  ", "", "品名规格型号不可为空！", &Ftjsp1::Edit2},
        {"洗护", "洗发水", " ", "计量单位不可为空！", &Ftjsp1::Edit4},
    };
    for (const auto &c : cases) {
        rec.clear();
        d.Edit1->setText(QString::fromUtf8(c.lb));
        d.Edit2->setText(QString::fromUtf8(c.ppgg));
        d.Edit4->setText(QString::fromUtf8(c.dw));
        d.save();
        EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(c.message)});
        // Missing fields use the caption "提示"; duplicates use "警告".
        EXPECT_EQ(rec.entries().first().caption, QStringLiteral("提示"));
        EXPECT_EQ(d.focusWidget(), d.*c.focus);
    }
    // None of the three refused saves inserted a row.
    EXPECT_EQ(goodsCount(), 0);
}

// Prices are rounded to two decimals on save, half up: 12.345 → 12.35 and 0.005 → 0.01. 2.44449 →
// 2.44 shows one rounding step, not a chain of them. Trailing zeros are not shown ("12.3"), and an
// empty field becomes "0".
TEST(GoodsDialog, NumbersAreKeptToTwoDecimalsAndTheStockAmountIsTheirProduct)
{
    TestDb t;
    Messages::Recorder rec;
    const struct {
        const char *typed;
        const char *shown;  // the field after 保存
        const char *stored;
    } prices[] = {
        {"12.345", "12.35", "12.35"}, {"12.3", "12.3", "12.3"},   {"12", "12", "12"},
        {"", "0", "0"},               {"0.005", "0.01", "0.01"}, {"2.44449", "2.44", "2.44"},
    };
    int n = 0;
    for (const auto &p : prices) {
        SCOPED_TRACE(p.typed);
        Ftjsp1 d(Mode::Add, QStringLiteral("新增商品资料"));
        // Each item gets its own name (品1, 品2, ...) with the code "无", so no save is refused as a
        // duplicate.
        fill(d, QStringLiteral("品%1").arg(++n), QStringLiteral("无"), QStringLiteral("瓶"));
        d.Edit6->setText(QString::fromUtf8(p.typed));
        d.save();
        EXPECT_EQ(d.Edit6->text(), QString::fromUtf8(p.shown));
        // After an add, AQsp1 stands on the newly saved row.
        EXPECT_EQ(DM1().AQsp1.text("xj"), QString::fromUtf8(p.stored));
    }
    // Typing: digits and one point only.
    Ftjsp1 d(Mode::Add, QStringLiteral("新增商品资料"));
    d.Edit5->clear();
    // The minus sign, the letter and the second point are dropped: "-1a2.3.4" → "12.34".
    QTest::keyClicks(d.Edit5, "-1a2.3.4");
    EXPECT_EQ(d.Edit5->text(), QStringLiteral("12.34"));

    // The stock amount is quantity × price, with the price already kept to two decimals. 3 × 0.333
    // uses 0.33 and gives 0.99, not 1.00. 0.5 × 0.01 = 0.005 rounds up to 0.01.
    const struct {
        const char *kcsl;
        const char *kcjg;
        const char *kcje;
    } stock[] = {{"3", "2.5", "7.5"}, {"3", "0.333", "0.99"}, {"0.5", "0.01", "0.01"}, {"7", "0", "0"}};
    for (const auto &s : stock) {
        SCOPED_TRACE(std::string(s.kcsl) + " x " + s.kcjg);
        // The code is built from both numbers ("32.5", "30.333", ...) so the reused dialog never
        // sees a duplicate.
        fill(d, QStringLiteral("库存品"), QString::fromUtf8(s.kcsl) + s.kcjg, QStringLiteral("瓶"));
        d.Edit9->setText(QString::fromUtf8(s.kcsl));
        d.Edit10->setText(QString::fromUtf8(s.kcjg));
        d.save();
        EXPECT_EQ(DM1().AQsp1.text("kcje"), QString::fromUtf8(s.kcje));
    }
    // The last case, 7 × 0, is shown as "0" as text but as "0.00" through format2.
    EXPECT_EQ(DM1().AQsp1.dec("kcje").format2(), QStringLiteral("0.00"));
    EXPECT_TRUE(rec.texts().isEmpty());
}

// In add mode a save keeps the dialog open. Only the code returns to "无", focus goes to the name,
// and every other field keeps its text for the next item of a series.
TEST(GoodsDialog, SeriesEntryEmptiesOnlyTheCode)
{
    TestDb t;
    Messages::Recorder rec;
    Ftjsp1 d(Mode::Add, QStringLiteral("新增商品资料"));
    d.show();
    // A new add dialog starts with the code "无" and every numeric field at "0".
    EXPECT_EQ(d.Edit3->text(), QStringLiteral("无"));
    for (QLineEdit *e : {d.Edit5, d.Edit6, d.Edit7, d.Edit8, d.Edit9, d.Edit10, d.Edit11})
        EXPECT_EQ(e->text(), QStringLiteral("0"));
    fill(d, QStringLiteral("烫发"), QStringLiteral("T1"), QStringLiteral("次"));
    // A code made only of blanks turns back into "无" at once.
    d.Edit3->setText("   ");  // a code of blanks is no code
    EXPECT_EQ(d.Edit3->text(), QStringLiteral("无"));
    d.Edit3->setText("T1");
    d.Edit6->setText("88");
    d.Edit11->setText("0.1");
    d.Edit12->setText("长发另加");
    d.Edit13->setText("/no/such/picture.jpg");
    d.save();
    EXPECT_TRUE(rec.texts().isEmpty());
    // Result 0 means the dialog was neither accepted nor rejected.
    EXPECT_EQ(d.result(), 0);  // still open for the next item
    EXPECT_EQ(DM1().AQsp1.text("txm"), QStringLiteral("T1"));
    EXPECT_EQ(DM1().AQsp1.text("ztbj"), QStringLiteral("打折"));
    EXPECT_EQ(d.Edit3->text(), QStringLiteral("无"));
    EXPECT_EQ(d.focusWidget(), d.Edit2);
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("洗护"));
    EXPECT_EQ(d.Edit2->text(), QStringLiteral("烫发"));
    EXPECT_EQ(d.Edit4->text(), QStringLiteral("次"));
    EXPECT_EQ(d.Edit6->text(), QStringLiteral("88"));
    EXPECT_EQ(d.Edit11->text(), QStringLiteral("0.1"));
    EXPECT_EQ(d.Edit12->text(), QStringLiteral("长发另加"));
    EXPECT_EQ(d.Edit13->text(), QStringLiteral("/no/such/picture.jpg"));

    // With the code reset to "无" the triple differs from the first row, so this inserts a second
    // row; the third save repeats it and is refused.
    d.save();  // the same item again without a code
    EXPECT_EQ(DM1().AQsp1.text("txm"), QStringLiteral("无"));
    d.save();  // and once more: now a duplicate
    EXPECT_EQ(rec.texts(), QStringList{"商品不可重复！"});
    EXPECT_EQ(goodsCount(), 2);
}

TEST(GoodsDialog, CategoryAndUnitComeFromTheirLists)
{
    TestDb t;
    DM1().ADOC1.exec(Sql("insert into dw (dw) values (?)", {u"瓶"}));
    Messages::Recorder rec;
    Ftjsp1 d(Mode::Add, QStringLiteral("新增商品资料"));
    d.show();
    // Category and unit are read-only; they are filled only by choosing from their lists.
    EXPECT_TRUE(d.Edit1->isReadOnly());
    EXPECT_TRUE(d.Edit4->isReadOnly());
    // Enter on the empty category opens the category list; choose its only row.
    onNextModal([](QWidget *w) {
        auto *list = qobject_cast<Flb1 *>(w);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->windowTitle(), QStringLiteral("商品类别设置"));
        QTest::keyClick(list->DBGrid1, Qt::Key_Return);
    });
    d.Edit1->setFocus();
    QTest::keyClick(d.Edit1, Qt::Key_Return);
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("服务类"));
    // Once the category is filled, Enter moves focus to the name instead of opening the list.
    QTest::keyClick(d.Edit1, Qt::Key_Return);  // filled: moves on
    EXPECT_EQ(d.focusWidget(), d.Edit2);

    onNextModal([](QWidget *w) {
        auto *list = qobject_cast<Fdw1 *>(w);
        ASSERT_TRUE(list);
        // The goods dialog sets the mark "tjsp", which tells the unit list where its choice goes.
        EXPECT_EQ(list->xzbj->text(), QStringLiteral("tjsp"));
        list->BitBtn1->click();
    });
    d.SpeedButton2->click();
    EXPECT_EQ(d.Edit4->text(), QStringLiteral("瓶"));
    EXPECT_TRUE(rec.texts().isEmpty());
}

// The tree is built from the lb table in entry order under the root "全部类别". Goods are filtered on
// exact equality: "服务类 " with a trailing blank, "服务X" and the literal "服务%" each match only
// themselves. Categories found only in sp get no node.
TEST(GoodsList, CategoryTreeFiltersByExactCategory)
{
    TestDb t;
    for (const char16_t *lb : {u"烫染", u"服务%"})
        DM1().ADOC1.exec(Sql("insert into lb (lb) values (?)", {lb}));
    insert({"服务类", "剪发", "1", "次"});
    insert({"烫染", "烫发", "2", "次"});
    insert({"服务类 ", "洗头", "3", "次"});
    insert({"服务%", "按摩", "4", "次"});
    insert({"服务X", "修眉", "5", "次"});
    Fsp1 list;
    list.show();
    QTreeWidget *tree = list.TreeView1;
    // The tree has a single top-level item, the root.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = list.TreeView1->rootItem();
    EXPECT_EQ(root->text(0), QStringLiteral("全部类别"));
    QStringList nodes;
    for (int i = 0; i < root->childCount(); ++i)
        nodes << root->child(i)->text(0);
    EXPECT_EQ(nodes, QStringList({"服务类", "烫染", "服务%"}));  // entry order

    const struct {
        const char *node;  // null: the root
        QStringList shown;
    } cases[] = {
        {"服务类", {"剪发"}},
        {"服务%", {"按摩"}},
        {"烫染", {"烫发"}},
        {nullptr, {"剪发", "烫发", "洗头", "按摩", "修眉"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node ? c.node : "root");
        QTreeWidgetItem *item = c.node ? list.TreeView1->categoryItem(QString::fromUtf8(c.node))
                                       : root;
        ASSERT_TRUE(item);
        // The item is scrolled into view first so its rectangle is on screen for the click.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        EXPECT_EQ(names(DM1().AQsp1), c.shown);
        // countText shows the number of rows the filter left.
        EXPECT_EQ(list.countText(), QString::number(c.shown.size()));
    }
}

// N2 marks the current item "不打折" and N3 marks it "打折". Marking "不打折" twice warns; marking "打折"
// twice saves silently. Only "不打折" rows get a foreground colour.
TEST(GoodsList, DiscountFlagsAndDeletion)
{
    TestDb t;
    insert({"洗护", "洗发水", "A01", "瓶", "0", "打折"});
    insert({"洗护", "护发素", "A02", "瓶", "0", "未知"});
    Messages::Recorder rec;
    Fsp1 list;
    list.show();
    Dataset &ds = DM1().AQsp1;
    // Any foreground colour set on the first cell counts as drawn in red.
    auto isRed = [&](int row) {
        return list.model()->data(list.model()->index(row, 0), Qt::ForegroundRole).isValid();
    };
    EXPECT_EQ(list.legendCaption()->text(), QStringLiteral("不打折商品"));
    EXPECT_FALSE(isRed(0));
    // An unknown flag such as "未知" gets no colour; N3 on that row then turns it into "打折".
    EXPECT_FALSE(isRed(1));  // "未知" is drawn as usual

    const struct {
        int row;
        QAction *Fsp1::*action;
        QStringList messages;
        const char *flag;
    } steps[] = {
        {0, &Fsp1::N2, {}, "不打折"},
        {0, &Fsp1::N2, {"“不打折”标记，无须修改！"}, "不打折"},
        {0, &Fsp1::N3, {}, "打折"},
        {0, &Fsp1::N3, {}, "打折"},  // saved again, silently
        {1, &Fsp1::N3, {}, "打折"},
        {1, &Fsp1::N2, {}, "不打折"},
    };
    for (const auto &s : steps) {
        rec.clear();
        ds.setCurrentRow(s.row);
        (list.*s.action)->trigger();
        EXPECT_EQ(rec.texts(), s.messages);
        // The flag is read back from the table by name, so the check covers the stored value, not
        // only the grid.
        EXPECT_EQ(DM1().ADOC1.scalar(Sql("select ztbj from sp where ppgg=?",
                                         {ds.cellText(s.row, ds.fieldIndex("ppgg"))})).toString(),
                  QString::fromUtf8(s.flag));
        EXPECT_EQ(isRed(s.row), QString::fromUtf8(s.flag) == QStringLiteral("不打折"));
    }

    // Deleting asks with the two-line warning and removes the item only.
    DM1().ADOC1.exec(Sql("insert into cgfx (ppgg, txm, dw) values (?, ?, ?)", {u"洗发水", u"A01", u"瓶"}));
    // The cgfx row shares the name, code and unit of 洗发水; it must survive the delete.
    rec.clear();
    ds.first();
    // The recorder's default answer to the confirmation lets the delete go ahead.
    list.run(ListScreen::Command::Delete);
    // The message has two line breaks and two trailing blanks and must match exactly.
    EXPECT_EQ(rec.texts(), QStringList{"确定要删除此商品么？\n\n一旦删除，对应的库存也会删除  "});
    EXPECT_EQ(goodsCount(), 1);
    EXPECT_EQ(DM1().ADOC1.scalar(Sql("select count(*) from cgfx")).toInt(), 1);
    EXPECT_EQ(list.countText(), QStringLiteral("1"));

    // An open but empty dataset gives "没有项目可修改！" for both flag actions and a separate message for
    // the picture button. A closed dataset gives "数据表未打开，请先查询！" instead.
    ds.setSql(Sql("select * from sp where 1=0"));
    ds.open();
    rec.clear();
    list.N2->trigger();
    list.N3->trigger();
    list.BitBtnPicture->click();
    ds.close();
    list.N3->trigger();
    EXPECT_EQ(rec.texts(), QStringList({"没有项目可修改！", "没有项目可修改！",
                                        "没有数据可看图，请先查询！", "数据表未打开，请先查询！"}));
}

// Code, name and category are plain substring filters where ', % and _ match only themselves: "A_"
// finds "A_1" but not "AB1". The stock choice selects by sign: index 1 keeps kcsl 3, index 2 keeps
// 0, and index 3 keeps -2. Filters combine, so "洗发水" with index 1 leaves one row.
TEST(GoodsQuery, FiltersAreLiteralSubstringsAndStockSigns)
{
    TestDb t;
    insert({"洗护", "洗发水 50%", "A_1", "瓶", "3"});
    insert({"洗护", "洗发水 500ml", "AB1", "瓶", "0"});
    insert({"服务类", "O'Neil 剪发", "C'1", "次", "-2"});
    Fsp1 list;
    list.show();
    const struct {
        const char *code;
        const char *name;
        const char *category;
        int stock;
        QStringList shown;
    } cases[] = {
        {"", "", "", 0, {"洗发水 50%", "洗发水 500ml", "O'Neil 剪发"}},
        {"", "50%", "", 0, {"洗发水 50%"}},
        {"A_", "", "", 0, {"洗发水 50%"}},
        {"'", "O'N", "服务", 0, {"O'Neil 剪发"}},
        {"", "洗发水", "", 1, {"洗发水 50%"}},
        {"", "", "", 2, {"洗发水 500ml"}},
        {"", "", "", 3, {"O'Neil 剪发"}},
        {"", "", "染", 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "|" + c.name + "|" + c.category);
        // A query dialog in "sp" mode writes its result into the goods list passed in.
        Fcxsp1 q(list, QStringLiteral("sp"));
        q.show();
        EXPECT_EQ(q.windowTitle(), QStringLiteral("按条件查询"));
        EXPECT_EQ(q.ComboBox1->currentText(), QStringLiteral("全部"));
        q.Edit1->setText(QString::fromUtf8(c.code));
        q.Edit2->setText(QString::fromUtf8(c.name));
        q.Edit3->setText(QString::fromUtf8(c.category));
        q.ComboBox1->setCurrentIndex(c.stock);
        // Enter in the stock choice runs the query; no button is pressed.
        QTest::keyClick(q.ComboBox1, Qt::Key_Return);  // Enter in the stock choice queries
        EXPECT_EQ(names(DM1().AQsp1), c.shown);
        EXPECT_EQ(list.countText(), QString::number(c.shown.size()));
    }
}

namespace {

// The inventory's shape as the stock-mode query sees it: quantity and value totals.
class StockList : public ListScreen {
public:
    // The list runs over AQkcfx1 rather than AQsp1. Its kcsl and kcje columns are the ones
    // totalText reads below.
    StockList() : ListScreen(DM1().AQkcfx1, QStringLiteral("库存明细表"))
    {
        setColumns({{"商品名称", "ppgg"},
                    {"库存数量", "kcsl", GridColumn::Format::Plain, 80, true},
                    {"库存金额", "kcje", GridColumn::Format::Money2, 80, true}});
        // The totals statement sums quantity and value over every row of sp.
        setTotals("SELECT sum(kcsl),sum(kcje) FROM sp", QStringLiteral("默认显示全部库存"));
    }
};

}  // namespace

TEST(GoodsQuery, StockModeWritesTheTotalsAndHidesTheValueWithoutPermission)
{
    TestDb t;
    // The two rows total 3 + (-1) = 2 in quantity and 7.5 + (-2.25) = 5.25 in value.
    DM1().ADOC1.exec(Sql("insert into sp (ppgg, kcsl, kcje) values (?, ?, ?)",
                         {u"甲", Decimal::fromInt(3), Decimal::parseOrZero("7.5")}));
    DM1().ADOC1.exec(Sql("insert into sp (ppgg, kcsl, kcje) values (?, ?, ?)",
                         {u"乙", Decimal::fromInt(-1), Decimal::parseOrZero("-2.25")}));
    // AQsp1 is emptied first so the last check can show that stock mode leaves it alone.
    DM1().AQsp1.rebuild(Sql("select * from sp where 1=0"));
    for (const bool prices : {false, true}) {
        SCOPED_TRACE(prices);
        // The session either holds the "显示库存价格" permission or has no user at all; the value total
        // is shown only with that permission.
        if (prices)
            session().begin(QStringLiteral("店长"), {QStringLiteral("显示库存价格")});
        else
            session().clear();
        StockList stock;
        Fcxsp1 q(stock, QStringLiteral("kc"));
        // The "kc" mark puts the query dialog in stock mode.
        EXPECT_TRUE(q.stockMode());
        q.query();
        EXPECT_EQ(names(DM1().AQkcfx1), QStringList({"甲", "乙"}));
        EXPECT_EQ(stock.totalText("kcsl"), QStringLiteral("2"));
        EXPECT_EQ(stock.totalText("kcje"), prices ? QStringLiteral("5.25") : QString());
        EXPECT_EQ(DM1().AQsp1.recordCount(), 0);  // the goods list's dataset is not touched
    }
}

TEST(GoodsPictures, ViewerStepsThroughTheListWithItsButtonsLimitedAtBothEnds)
{
    TestDb t;
    // A real 40×30 image is written so the first item has a picture file that loads.
    const QString picture = t.dir.filePath("a.png");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    // The picture path goes in bz. The second item names a missing file and the third has none.
    insert({"洗护", "甲", "1", "瓶", "3", "打折", picture.toUtf8().constData()});
    insert({"洗护", "乙", "2", "支", "0", "打折", "/no/such.jpg"});
    insert({"洗护", "丙", "3", "瓶"});
    Messages::Recorder rec;
    Fsp1 list;
    list.show();
    Dataset &ds = DM1().AQsp1;
    // The viewer opens on the current row, 乙, whose picture file is missing.
    ds.setCurrentRow(1);

    Ftjsp2 viewer(QStringLiteral("sp"));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("查看商品图片"));
    EXPECT_EQ(viewer.Edit3->text(), QStringLiteral("乙"));
    EXPECT_EQ(viewer.Label7->text(), QStringLiteral("支"));
    EXPECT_FALSE(viewer.Image1->hasPicture());
    // Enabled: first, prior, next, last.
    using Buttons = std::array<bool, 4>;
    // Buttons in the order first, prior, next, last.
    auto states = [&] {
        return Buttons{viewer.BitBtn1->isEnabled(), viewer.BitBtn2->isEnabled(),
                       viewer.BitBtn3->isEnabled(), viewer.BitBtn4->isEnabled()};
    };
    EXPECT_EQ(states(), (Buttons{true, true, true, true}));
    // On the first row, first and prior are disabled; on the last row, next and last are. In
    // between all four are enabled.
    const struct {
        QPushButton *Ftjsp2::*button;
        int row;
        Buttons enabled;
    } steps[] = {
        {&Ftjsp2::BitBtn2, 0, {false, false, true, true}},
        {&Ftjsp2::BitBtn3, 1, {true, true, true, true}},
        {&Ftjsp2::BitBtn4, 2, {true, true, false, false}},
        {&Ftjsp2::BitBtn2, 1, {true, true, true, true}},
        {&Ftjsp2::BitBtn3, 2, {true, true, false, false}},
        {&Ftjsp2::BitBtn1, 0, {false, false, true, true}},
    };
    for (const auto &s : steps) {
        (viewer.*s.button)->click();
        EXPECT_EQ(ds.currentRow(), s.row);
        // Each step also moves the list's grid to the same row.
        EXPECT_EQ(list.grid()->currentIndex().row(), s.row);  // the list follows
        EXPECT_EQ(states(), s.enabled);
    }
    EXPECT_EQ(viewer.Edit3->text(), QStringLiteral("甲"));
    EXPECT_EQ(viewer.Edit4->text(), QStringLiteral("3"));
    EXPECT_TRUE(viewer.Image1->hasPicture());

    // With a single row, all four buttons are disabled.
    ds.rebuild(Sql("select * from sp where ppgg=?", {u"丙"}));
    Ftjsp2 single(QStringLiteral("sp"));
    EXPECT_FALSE(single.BitBtn1->isEnabled() || single.BitBtn2->isEnabled()
                 || single.BitBtn3->isEnabled() || single.BitBtn4->isEnabled());
    EXPECT_TRUE(rec.texts().isEmpty());
}

// 服务类 is refused for modify and delete because of its name, not its position. After the table is
// rebuilt with 服务类 second, it is still protected at row 1.
TEST(Categories, TheServicesCategoryIsProtectedByItsName)
{
    TestDb t;
    // With 烫染 added the list has two rows; 服务类 is current at row 0.
    DM1().ADOC1.exec(Sql("insert into lb (lb) values (?)", {u"烫染"}));
    Messages::Recorder rec;
    Ftjsp1 goods(Mode::Add, QStringLiteral("新增商品资料"));
    {
        Flb1 list(&goods);
        Dataset &ds = list.dataset();
        ASSERT_EQ(ds.recordCount(), 2);
        list.modify();
        list.remove();
        EXPECT_EQ(rec.texts(), QStringList({"不可修改默认类别！", "不可删除默认类别！"}));
        EXPECT_EQ(rec.entries().first().caption, QStringLiteral("警告"));

        // Any other category can be renamed and deleted.
        rec.clear();
        ds.setCurrentRow(1);
        onNextModal([](QWidget *w) {
            auto *edit = qobject_cast<Ftjlb1 *>(w);
            ASSERT_TRUE(edit);
            EXPECT_EQ(edit->windowTitle(), QStringLiteral("修改商品类别"));
            EXPECT_EQ(edit->Edit1->text(), QStringLiteral("烫染"));
            // The new name is trimmed before it is stored: " 染发 " → "染发".
            edit->Edit1->setText(" 染发 ");
            QTest::keyClick(edit->Edit1, Qt::Key_Return);
        });
        list.modify();
        EXPECT_EQ(ds.text("lb"), QStringLiteral("染发"));
        // The Cancel answer applies to one prompt only: the first remove keeps the row, and the
        // next goes ahead with the default answer.
        rec.answer(Messages::Answer::Cancel);
        list.remove();
        EXPECT_EQ(ds.recordCount(), 2);
        list.remove();
        EXPECT_EQ(rec.texts(), QStringList({"确定要删除此类别么？", "确定要删除此类别么？"}));
        EXPECT_EQ(ds.recordCount(), 1);

        // After the database is cleared a category added again under the name is protected.
        rec.clear();
        // Only 服务类 is left, so this remove is refused. Its message is cleared below and not
        // checked.
        list.remove();
        // The table is rewritten so 洗护 comes first and 服务类 second. The scoped list is destroyed
        // before a new one reads the table again.
        DM1().ADOC1.exec(Sql("delete from lb"));
        DM1().ADOC1.exec(Sql("insert into lb (lb) values (?)", {u"洗护"}));
        DM1().ADOC1.exec(Sql("insert into lb (lb) values (?)", {u"服务类"}));
    }
    rec.clear();
    Flb1 again(&goods);
    again.dataset().setCurrentRow(1);
    again.remove();
    again.modify();
    again.dataset().setCurrentRow(0);
    // Choosing a row writes its category into the opener's Edit1.
    again.choose();
    EXPECT_EQ(rec.texts(), QStringList({"不可删除默认类别！", "不可修改默认类别！"}));
    EXPECT_EQ(goods.Edit1->text(), QStringLiteral("洗护"));
}

// The category and unit edit dialogs refuse a blank or existing name and keep the typed text. On
// success they empty the field and stay open with focus on it. "O'Neil__" is not a duplicate of
// "O'Neil_%", so _ and % are plain characters.
TEST(Categories, EditDialogsRequireAUniqueNameWhenAdding)
{
    TestDb t;
    DM1().ADOC1.exec(Sql("insert into dw (dw) values (?)", {u"瓶"}));
    Messages::Recorder rec;
    const struct {
        Dataset *ds;
        const char *table;
        const char *existing;
        const char *empty;
        const char *duplicate;
    } lists[] = {
        {&DM1().AQlb1, "lb", "服务类", "类别不可为空！", "类别不可重复！"},
        {&DM1().AQdw1, "dw", "瓶", "单位不可为空！", "单位不可重复！"},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.table);
        l.ds->rebuild(Sql(QStringLiteral("select * from %1 order by id").arg(l.table)));
        // Both dialogs are held through their NameEditDialog base so one loop drives both.
        std::unique_ptr<NameEditDialog> d;
        if (QString(l.table) == "lb")
            d = std::make_unique<Ftjlb1>(Mode::Add, QStringLiteral("新增商品类别"));
        else
            d = std::make_unique<Ftjdw1>(Mode::Add, QStringLiteral("新增计量单位"));
        d->show();
        const struct {
            QString typed;
            QStringList messages;
            QString fieldAfter;
        } cases[] = {
            {"  ", {QString::fromUtf8(l.empty)}, "  "},
            {QString::fromUtf8(l.existing), {QString::fromUtf8(l.duplicate)}, QString::fromUtf8(l.existing)},
            {"O'Neil_%", {}, ""},  // saved; the field is emptied for the next one
            {"O'Neil_%", {QString::fromUtf8(l.duplicate)}, "O'Neil_%"},
            {"O'Neil__", {}, ""},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            rec.clear();
            d->Edit1->setText(c.typed);
            QTest::keyClick(d->Edit1, Qt::Key_Return);
            EXPECT_EQ(rec.texts(), c.messages);
            EXPECT_EQ(d->Edit1->text(), c.fieldAfter);
            EXPECT_EQ(d->focusWidget(), d->Edit1);
        }
        EXPECT_TRUE(d->isVisible());
        // One existing row plus the two names saved gives 3 rows in each table.
        EXPECT_EQ(DM1().ADOC1.scalar(Sql(QStringLiteral("select count(*) from %1").arg(l.table)))
                      .toInt(),
                  3);
    }
}

TEST(Units, ChoiceGoesToTheOpenerNamedByTheMark)
{
    TestDb t;
    DM1().ADOC1.exec(Sql("insert into dw (dw) values (?)", {u"盒"}));
    Messages::Recorder rec;
    // The line edit is given the object name Edit3, which the "tjzp" case expects to receive the
    // unit.
    QWidget giftDialog;  // the gift dialog keeps its unit in Edit3
    auto *giftUnit = new QLineEdit(&giftDialog);
    giftUnit->setObjectName("Edit3");
    Ftjsp1 goods(Mode::Add, QStringLiteral("新增商品资料"));
    const struct {
        QWidget *opener;
        const char *mark;
        QLineEdit *target;
    } cases[] = {{&goods, "tjsp", goods.Edit4}, {&giftDialog, "tjzp", giftUnit}, {&goods, "xx", nullptr}};
    // The mark decides which opener field the choice fills: "tjsp" fills the goods Edit4 and
    // "tjzp" fills the line edit named Edit3. Any other mark still accepts the dialog but writes
    // no field that is checked.
    for (const auto &c : cases) {
        Fdw1 list(c.opener);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("计量单位设置"));
        list.xzbj->setText(c.mark);
        list.choose();
        EXPECT_EQ(list.result(), QDialog::Accepted);
        if (c.target) {
            EXPECT_EQ(c.target->text(), QStringLiteral("盒"));
        }
    }
    EXPECT_TRUE(goods.Edit4->text() == QStringLiteral("盒"));

    // With no units, choose, modify and remove each warn, and the dialog is not accepted.
    DM1().ADOC1.exec(Sql("delete from dw"));
    Fdw1 empty(&goods);
    empty.choose();
    empty.modify();
    empty.remove();
    EXPECT_EQ(rec.texts(), QStringList({"没有单位可选择！", "没有单位可修改！", "没有单位可删除！"}));
    EXPECT_NE(empty.result(), QDialog::Accepted);
}

// Every button, line edit, combo box and tree widget on each goods screen must carry an accessible
// name.
TEST(GoodsScreens, EveryControlHasAnAccessibleName)
{
    TestDb t;
    insert({"洗护", "甲", "1", "瓶"});
    Fsp1 list;
    list.show();
    Ftjsp1 goods(Mode::Add, QStringLiteral("新增商品资料"));
    Fcxsp1 query(list, QStringLiteral("sp"));
    Ftjsp2 viewer(QStringLiteral("sp"));
    Flb1 categories(&goods);
    Fdw1 units(&goods);
    Ftjlb1 category(Mode::Add, QStringLiteral("新增商品类别"));
    for (QWidget *screen : std::initializer_list<QWidget *>{&list, &goods, &query, &viewer,
                                                           &categories, &units, &category}) {
        for (QWidget *w : screen->findChildren<QWidget *>()) {
            // Widgets whose parent is an item view, such as the grid's corner button, are skipped.
            if (qobject_cast<QAbstractItemView *>(w->parentWidget()))
                continue;  // the grid's own corner button
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                || qobject_cast<QComboBox *>(w) || qobject_cast<QTreeWidget *>(w)) {
                // The line edit inside a combo box is skipped; the combo box itself is checked.
                if (qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget()))
                    continue;
                EXPECT_FALSE(w->accessibleName().isEmpty())
                    << screen->objectName().toStdString() << " " << w->objectName().toStdString();
            }
        }
    }
}
