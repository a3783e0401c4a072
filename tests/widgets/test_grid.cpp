// The one grid: title-click sorting in pinyin order, Enter, double-click, delete with its
// question, colouring with its legend; the column sets shared by lists, pickers and printed
// lists.
#include "data/Messages.h"
#include "data/TextOrder.h"
#include "support/TestDb.h"
#include "widgets/ColumnSets.h"
#include "widgets/DataGrid.h"
#include "widgets/ReportCatalog.h"
#include "widgets/ReportList.h"
#include "widgets/ReportRecorder.h"

#include <QCollator>
#include <QFont>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace {

// Inserts one kh row with the balance built by Decimal::fromInt from whole units. The later sort
// expectations show 9 as "9.00". ztbj defaults to the usable state, so only the coloured case
// passes another value.
void addMember(Db &db, const QString &bm, const QString &mc, qint64 yeYuan,
               const QString &ztbj = QStringLiteral("可用"))
{
    db.exec(Sql("insert into kh (bm, mc, ye, ztbj) values (?, ?, ?, ?)",
                {bm, mc, Decimal::fromInt(yeYuan), ztbj}));
}

// Collects the displayed text of one field for every model row, top to bottom. After a title click
// it therefore reads back the sorted order rather than the insertion order.
QStringList columnTexts(const DataGrid &grid, const QString &field)
{
    QStringList out;
    const int c = grid.columnOf(field);
    for (int r = 0; r < grid.gridModel()->rowCount(); ++r)
        out << grid.gridModel()->cellText(r, c);
    return out;
}

// A header with no FontRole value gives an invalid variant and counts as not bold, which is the
// state of every untouched title.
bool titleBold(const DataGrid &grid, int section)
{
    const QVariant f = grid.model()->headerData(section, Qt::Horizontal, Qt::FontRole);
    return f.isValid() && f.value<QFont>().bold();
}

}  // namespace

// The collation behind text sorting is the Chinese one of the Unicode library Qt is built with;
// without it names would sort by character code (刘 张 无 李 王 艾 赵 陈).
TEST(TextOrder, ChineseNamesSortInPinyinOrder)
{
    // Checks first that the collator really is locale-aware: the first name in pinyin order must
    // compare below another one before the ranks are checked.
    QCollator zh(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_LT(zh.compare(QStringLiteral("艾"), QStringLiteral("陈")), 0);
    const std::vector<QString> names = {u"刘"_qs, u"张"_qs, u"无"_qs, u"李"_qs,
                                        u"王"_qs, u"艾"_qs, u"赵"_qs, u"陈"_qs};
    // ranks gives each name its place in collation order. With eight distinct names the ranks are
    // 0..7, so the loop fills each of the eight empty slots exactly once.
    const std::vector<quint32> ranks = TextOrder::ranks(names);
    QStringList sorted(8);
    for (size_t i = 0; i < names.size(); ++i)
        sorted[int(ranks[i])] = names[i];
    EXPECT_EQ(sorted.join(' '), QStringLiteral("艾 陈 李 刘 王 无 张 赵"));
}

// Columns of codes, dates and ticket numbers skip the collation keys; the order must be the one
// the collation gives all the same.
TEST(TextOrder, PlainColumnsSortAsTheCollationDoes)
{
    // The columns hold cases where plain code-point order could disagree with the collation: an
    // empty date and a repeated date, codes of unequal length, and digits mixed with "-", ".", "/"
    // and spaces.
    const std::vector<std::vector<QString>> columns = {
        {u"2024-01-10"_qs, u"2023-12-31"_qs, u"2024-01-09"_qs, u""_qs, u"2024-01-10"_qs},
        {u"XS202401010002"_qs, u"XS202401010010"_qs, u"XS20240101001"_qs, u"XS202312310001"_qs},
        {u"10"_qs, u"9"_qs, u"100"_qs, u"09"_qs, u"1-2"_qs, u"1.5"_qs, u"1/2"_qs, u"1 2"_qs},
        {u"abc"_qs, u"ab"_qs, u"b1"_qs, u"a-b"_qs, u"a.b"_qs},
        // Mixed case and names go through the collation itself.
        {u"b"_qs, u"A"_qs, u"a"_qs, u"B"_qs, u"张三"_qs, u"A100"_qs},
    };
    QCollator zh(QLocale(QLocale::Chinese, QLocale::China));
    for (const auto &texts : columns) {
        const std::vector<quint32> ranks = TextOrder::ranks(texts);
        // Every ordered pair is compared, so ranks must be consistent comparison keys. Strictly
        // lower exactly where the collator says less, and equal exactly where it says equal. The
        // repeated date must therefore share one rank.
        for (size_t a = 0; a < texts.size(); ++a)
            for (size_t b = 0; b < texts.size(); ++b) {
                const int c = zh.compare(texts[a], texts[b]);
                EXPECT_EQ(ranks[a] < ranks[b], c < 0)
                    << texts[a].toStdString() << " / " << texts[b].toStdString();
                EXPECT_EQ(ranks[a] == ranks[b], c == 0);
            }
    }
}

TEST(DataGrid, TitleClicksSortAscDescAscWithBoldTitleNamesInPinyinNumbersByValue)
{
    TestDb t;
    const struct {
        const char16_t *mc;
        qint64 ye;
    } members[] = {{u"刘", 9}, {u"张", 100}, {u"无", 10}, {u"李", -5},
                   {u"王", 0}, {u"艾", 1000}, {u"赵", 2}, {u"陈", 20}};
    // Codes K1..K8 follow the array, so id order is the array order used before any click.
    int n = 0;
    for (const auto &m : members)
        addMember(t.db(), QStringLiteral("K%1").arg(++n), QString::fromUtf16(m.mc), m.ye);
    Dataset &ds = t.dm->AQkh1;
    // The grid is built on the dataset before the rebuild and shows the rebuilt rows without being
    // told again.
    DataGrid grid(ds, ColumnSets::of(QStringLiteral("kh")));
    ds.rebuild(Sql("SELECT * FROM kh where bm <> '0' order by id"));

    const int name = grid.columnOf(QStringLiteral("mc"));
    const int balance = grid.columnOf(QStringLiteral("ye"));
    const QStringList pinyin = {"艾", "陈", "李", "刘", "王", "无", "张", "赵"};
    // Descending by name is the pinyin list reversed.
    QStringList reversed(pinyin.rbegin(), pinyin.rend());
    // Clicks on one title alternate ASC, DESC, ASC. Moving to another title starts again at ASC.
    // Balances sort by value: -5 comes before 0, and 9 before 10 and 100, although "10.00" would
    // precede "9.00" as text.
    const struct {
        int section;
        const char *sort;
        QStringList names;
        QStringList balances;
    } clicks[] = {
        {name, "mc ASC", pinyin, {}},
        {name, "mc DESC", reversed, {}},
        {name, "mc ASC", pinyin, {}},
        {balance, "ye ASC", {}, {"-5.00", "0.00", "2.00", "9.00", "10.00", "20.00", "100.00", "1000.00"}},
        {balance, "ye DESC", {}, {"1000.00", "100.00", "20.00", "10.00", "9.00", "2.00", "0.00", "-5.00"}},
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.sort);
        // Emitting the header signal directly runs the grid's sort handling without a shown window
        // or mouse.
        emit grid.horizontalHeader()->sectionClicked(c.section);
        EXPECT_EQ(ds.sort(), QString::fromLatin1(c.sort));
        if (!c.names.isEmpty()) {
            EXPECT_EQ(columnTexts(grid, QStringLiteral("mc")), c.names);
        }
        if (!c.balances.isEmpty()) {
            EXPECT_EQ(columnTexts(grid, QStringLiteral("ye")), c.balances);
        }
        // After each click exactly one title, the clicked one, is bold.
        for (int s = 0; s < grid.model()->columnCount(); ++s)
            EXPECT_EQ(titleBold(grid, s), s == c.section) << s;
    }

    // A rebuilt list loses its sort and its bold title; a grid that does not sort ignores clicks.
    ds.rebuild(Sql("SELECT * FROM kh where bm <> '0' order by id"));
    EXPECT_FALSE(titleBold(grid, balance));
    // The rebuild above already emptied the sort. An empty sort after this click shows the click
    // was ignored, not undone.
    grid.setSortable(false);
    emit grid.horizontalHeader()->sectionClicked(name);
    EXPECT_EQ(ds.sort(), QString());
}

TEST(DataGrid, EnterMovesOnOrActsDoubleClickActsOnTheRowClicked)
{
    TestDb t;
    for (int i = 1; i <= 3; ++i)
        addMember(t.db(), QStringLiteral("K%1").arg(i), QStringLiteral("会员%1").arg(i), i);
    Dataset &ds = t.dm->AQkh1;
    // The picked set gives columns bm, mc, ye at 0, 1, 2; hiding mc leaves 0 and 2 reachable.
    DataGrid grid(ds, ColumnSets::pick(QStringLiteral("kh"), {"bm", "mc", "ye"}));
    grid.setColumnShown(QStringLiteral("mc"), false);
    // Key presses and visualRect need a real, exposed window with geometry.
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ds.rebuild(Sql("SELECT * FROM kh where bm <> '0' order by id"));
    QSignalSpy acted(&grid, &DataGrid::activated);

    // A list grid: Enter steps over the hidden column and wraps to the next row.
    grid.setCurrentIndex(grid.model()->index(0, 0));
    // From (0,0), each Return moves right past the hidden column to (0,2), then wraps to column 0
    // of the next row. Four presses end on row 2, and the dataset's current row follows the grid.
    const std::pair<int, int> steps[] = {{0, 2}, {1, 0}, {1, 2}, {2, 0}};
    for (const auto &[row, column] : steps) {
        QTest::keyClick(&grid, Qt::Key_Return);
        EXPECT_EQ(grid.currentIndex().row(), row);
        EXPECT_EQ(grid.currentIndex().column(), column);
    }
    EXPECT_EQ(ds.currentRow(), 2);
    EXPECT_EQ(acted.count(), 0);

    // A picker's grid: Enter is its action.
    grid.setEnterAction(DataGrid::Enter::Activate);
    // In Activate mode the Enter key emits activated once instead of moving the cell.
    QTest::keyClick(&grid, Qt::Key_Enter);
    EXPECT_EQ(acted.count(), 1);

    // A double-click (the second press of two on one row) acts on the row it hits.
    const QRect cell = grid.visualRect(grid.model()->index(1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(acted.count(), 2);
    EXPECT_EQ(ds.text(QStringLiteral("bm")), QStringLiteral("K2"));
}

TEST(DataGrid, DeleteAsksItsQuestionFirst)
{
    TestDb t;
    addMember(t.db(), QStringLiteral("K1"), QStringLiteral("甲"), 1);
    addMember(t.db(), QStringLiteral("K2"), QStringLiteral("乙"), 2);
    Dataset &ds = t.dm->AQkh1;
    DataGrid grid(ds, ColumnSets::of(QStringLiteral("kh")));
    ds.rebuild(Sql("SELECT * FROM kh where bm <> '0' order by id"));
    // Row 1 in id order is K2.
    ds.setCurrentRow(1);

    // The recorder captures messages instead of showing them, and answers the coming question with
    // Cancel.
    Messages::Recorder rec;
    rec.answer(Messages::Answer::Cancel);
    // A cancelled question returns false, leaves both rows, and records exactly one Question with
    // the caller's text.
    EXPECT_FALSE(grid.deleteCurrent(QStringLiteral("确定要删除此会员么？")));
    EXPECT_EQ(ds.recordCount(), 2);
    ASSERT_EQ(rec.entries().size(), 1);
    EXPECT_EQ(rec.entries().first().kind, Messages::Kind::Question);
    EXPECT_EQ(rec.last(), QStringLiteral("确定要删除此会员么？"));

    // Only the first question received the Cancel answer. This time the delete goes ahead: the
    // grid keeps only 甲, and K2 is gone from the table itself.
    EXPECT_TRUE(grid.deleteCurrent(QStringLiteral("确定要删除此会员么？")));
    EXPECT_EQ(columnTexts(grid, QStringLiteral("mc")), QStringList({"甲"}));
    EXPECT_EQ(t.db().scalar(Sql("select count(*) from kh where bm = 'K2'")).toLongLong(), 0);
}

// Lists and pickers of a table colour alike, from its column set: red text or a light green
// background, and the legend that explains it.
TEST(ColumnSets, TablesColourTheirRowsUnderTheirLegend)
{
    TestDb t;
    Db &db = t.db();
    // Each case names a table, fills it, and gives the expected marks per row in id order, plus
    // the legend's kind and text.
    const struct {
        const char *table;
        std::function<void()> fill;
        QList<bool> marked;
        GridLegend::Kind kind;
        const char16_t *legend;
    } cases[] = {
        {"sp",
         [&] {
             // Of the three ztbj values, only the middle one is marked.
             for (const char16_t *ztbj : {u"打折", u"不打折", u"未知"})
                 db.exec(Sql("insert into sp (ppgg, ztbj) values ('x', ?)", {ztbj}));
         },
         {false, true, false}, GridLegend::Kind::RedText, u"不打折商品"},
        {"kh",
         [&] {
             // Only the member inserted with the unusable state is marked.
             addMember(db, QStringLiteral("K1"), QStringLiteral("甲"), 0, QStringLiteral("不可用"));
             addMember(db, QStringLiteral("K2"), QStringLiteral("乙"), 0);
         },
         {true, false}, GridLegend::Kind::RedText, u"不可用会员"},
        {"xsglz",
         [&] {
             // 'XS' || shbj gives each row a distinct dh. Only the first, unreviewed row gets the
             // background.
             for (const char16_t *shbj : {u"未审核", u"已审核"})
                 db.exec(Sql("insert into xsglz (dh, shbj) values ('XS' || ?, ?)", {shbj, shbj}));
         },
         {true, false}, GridLegend::Kind::GreenBackground, u"未审核单据"},
        {"zp",
         [&] {
             // Quantities 0 and -1 satisfy the legend's ≤0 rule and are marked; 3 is not.
             for (qint64 sl : {0, -1, 3})
                 db.exec(Sql("insert into zp (ppgg, sl) values ('x', ?)", {Decimal::fromInt(sl)}));
         },
         {true, true, false}, GridLegend::Kind::RedText, u"数量＜＝0：不正常库存"},
    };
    // All cases share one database; each fill runs once, into its own table.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        c.fill();
        Dataset ds(db, QStringLiteral("test"), table);
        DataGrid grid(ds, ColumnSets::of(table));
        // The colouring is attached before the rebuild, so the rows are coloured as they load.
        ColumnSets::colour(grid, table);
        // The walk-in member stays out of the way.
        ds.rebuild(Sql(QStringLiteral("SELECT * FROM ") + table)
                       .add(table == QLatin1String("kh") ? QStringLiteral("where bm <> '0'")
                                                         : QString())
                       .add(QStringLiteral("order by id")));
        EXPECT_EQ(grid.legend()->kind(), c.kind);
        EXPECT_EQ(grid.legend()->text(), QString::fromUtf16(c.legend));
        // The role follows the legend kind. A row counts as marked when column 0 returns any valid
        // value for that role; unmarked rows return an invalid variant.
        const int role = c.kind == GridLegend::Kind::RedText ? Qt::ForegroundRole : Qt::BackgroundRole;
        QList<bool> marked;
        for (int r = 0; r < grid.gridModel()->rowCount(); ++r)
            marked << grid.gridModel()->data(grid.gridModel()->index(r, 0), role).isValid();
        EXPECT_EQ(marked, c.marked);
    }
}

// A printed list shows money as the grid does, with two decimals, and numbers plainly.
TEST(ColumnSets, PrintedListsFormatValuesAsTheGridShowsThem)
{
    TestDb t;
    // A whole 88 prints as "88.00".
    t.db().exec(Sql("insert into sp (txm, lb, ppgg, dw, xj) values (?, ?, ?, ?, ?)",
                    {"001", "发型", "剪发", "次", Decimal::fromInt(88)}));
    // fromRaw takes the scaled integer: 1234500 / 10000 = 123.45, which prints as "123.45".
    t.db().exec(Sql("insert into sp (txm, lb, ppgg, dw, xj) values (?, ?, ?, ?, ?)",
                    {"002", "发型", "烫发", "次", Decimal::fromRaw(1234500)}));
    Dataset &ds = t.dm->AQsp1;
    ds.rebuild(Sql("SELECT * FROM sp order by id"));
    ListReport report = listReport(QStringLiteral("Fdysp1"));
    // The report must be bound to the rebuilt dataset before the layout is recorded.
    report.bind(&ds);
    // The recorder lays the report out into pages whose rows are cell texts joined by " | ". Two
    // rows fit on one page.
    const auto pages = ReportRecorder::record(ListReportLayout(report));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].rows().contains(QStringLiteral("001 | 发型 | 剪发 | 次 | 88.00")))
        << pages[0].rows().join('\n').toStdString();
    EXPECT_TRUE(pages[0].rows().contains(QStringLiteral("002 | 发型 | 烫发 | 次 | 123.45")));

    // The report's columns are the table's own, by field: same format as the grid's.
    for (const ReportColumn &c : report.columns) {
        const GridColumn *g = ColumnSets::find(QStringLiteral("sp"), c.field);
        ASSERT_NE(g, nullptr) << c.field.toStdString();
        EXPECT_EQ(c.format, g->format) << c.field.toStdString();
    }
}
