// Progressive opening of long lists: the first rows at once, uncounted, the rest in slices from
// the event loop, and to every caller that walks or counts the same list a full open gives.
#include "widgets/ListScreen.h"
#include "data/Messages.h"
#include "widgets/Udc1.h"
#include "support/TestDb.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <functional>

namespace {

const int Rows = 5000;

Sql listSql() { return Sql("SELECT * FROM xsfx order by id"); }

// Rows consumption details: five lines a ticket over ten days, amounts with many ties.
void fillDetails(Db &db, int rows)
{
    Transaction tx(db);
    for (int i = 0; i < rows; ++i) {
        const QString day = QStringLiteral("2024-01-%1").arg(1 + i % 10, 2, 10, QLatin1Char('0'));
        db.exec(Sql("insert into xsfx (dh, rq, hymc, ppgg, sl, je) values (?, ?, ?, ?, ?, ?)",
                    {QStringLiteral("XS%1").arg(i / 5, 8, 10, QLatin1Char('0')), day,
                     i % 7 == 0 ? QString() : QStringLiteral("会员%1").arg(i % 40),
                     QStringLiteral("项目%1").arg(i % 13), Decimal::fromInt(1),
                     Decimal::fromRaw(qint64(i % 50) * 12345)}));
    }
    tx.commit();
}

// Every cell's text, row by row.
QList<QStringList> cells(Dataset &ds)
{
    QList<QStringList> out;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList row;
        for (int c = 0; c < ds.columnCount(); ++c)
            row << ds.cellText(r, c);
        out << row;
    }
    return out;
}

QList<qint64> ids(Dataset &ds)
{
    QList<qint64> out;
    const int id = ds.fieldIndex("id");
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.cell(r, id).toLongLong();
    return out;
}

QList<qint64> idsOf(Db &db, const Sql &sql)
{
    QList<qint64> out;
    Statement st(db, sql);
    while (st.next())
        out << st.integer(0);
    return out;
}

Decimal sumOfAmounts(Db &db)
{
    return Decimal::fromRaw(db.scalar(Sql("select sum(je) from xsfx")).toLongLong());
}

bool waitLoaded(Dataset &ds, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (ds.isLoading() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !ds.isLoading();
}

void processEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Qt's model checker on the dataset; what it finds wrong in the signals is collected here.
class ModelCheck {
public:
    explicit ModelCheck(QAbstractItemModel *model)
    {
        found().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &context, const QString &text) {
                if (context.category && QByteArray(context.category) == "qt.modeltest")
                    found() << text;
            });
        tester_ = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelCheck()
    {
        tester_.reset();
        qInstallMessageHandler(previous_);
    }
    static QStringList &found()
    {
        static QStringList messages;
        return messages;
    }

private:
    QtMessageHandler previous_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

}  // namespace

TEST(DatasetLoading, ProgressiveOpenDeliversEveryRowOnceAsAFullOpenDoes)
{
    TestDb t;
    fillDetails(t.db(), Rows);
    Dataset &ds = t.dm->AQxsfx1;
    ds.setSql(listSql());
    ds.open();
    const QList<QStringList> whole = cells(ds);
    ASSERT_EQ(whole.size(), Rows);

    ModelCheck check(&ds);
    QSignalSpy finished(&ds, &Dataset::loadFinished);
    ds.setSql(listSql());
    QSignalSpy grew(&ds, &QAbstractItemModel::rowsInserted);
    ds.openProgressively();
    EXPECT_TRUE(ds.isLoading());
    // The grid gets the first screenful; the rest joins the list as it is read.
    EXPECT_GT(ds.rowCount(), 0);
    EXPECT_LT(ds.rowCount(), Rows);
    EXPECT_TRUE(ds.canFetchMore({}));
    EXPECT_FALSE(ds.isEmpty());
    EXPECT_EQ(ds.currentRow(), 0);
    EXPECT_EQ(ds.text("dh"), QStringLiteral("XS00000000"));
    ASSERT_TRUE(waitLoaded(ds));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_GT(grew.count(), 0);
    EXPECT_EQ(ds.rowCount(), Rows);
    EXPECT_FALSE(ds.canFetchMore({}));
    EXPECT_TRUE(ds.isScaled(ds.fieldIndex("je")));

    QList<qint64> expected;
    for (int i = 1; i <= Rows; ++i)
        expected << i;
    EXPECT_EQ(ids(ds), expected);
    EXPECT_EQ(cells(ds), whole);
    EXPECT_EQ(ModelCheck::found(), QStringList());
}

TEST(DatasetLoading, CallersRightAfterOpeningSeeTheWholeList)
{
    // Totals walks, exports and reports may run before the background has read the rest.
    TestDb t;
    fillDetails(t.db(), Rows);
    const Decimal total = sumOfAmounts(t.db());
    Dataset &ds = t.dm->AQxsfx1;
    ModelCheck check(&ds);

    ds.setSql(listSql());
    ds.openProgressively();
    ASSERT_TRUE(ds.isLoading());
    Decimal sum;
    int walked = 0;
    for (ds.first(); !ds.eof(); ds.next(), ++walked)
        sum += ds.dec("je");
    EXPECT_EQ(walked, Rows);
    EXPECT_EQ(sum, total);

    ds.setSql(listSql());
    ds.openProgressively();
    ASSERT_TRUE(ds.isLoading());
    EXPECT_EQ(ds.cell(Rows - 1, ds.fieldIndex("id")).toLongLong(), Rows);

    // Counting and summing read the rest first.
    for (const auto &count : std::vector<std::function<void()>>{
             [&] { EXPECT_EQ(ds.recordCount(), Rows); },
             [&] { EXPECT_EQ(ds.sum(ds.fieldIndex("je")), total); }}) {
        ds.setSql(listSql());
        ds.openProgressively();
        ASSERT_TRUE(ds.isLoading());
        count();
        EXPECT_FALSE(ds.isLoading());
    }

    ds.setSql(listSql());
    ds.openProgressively();
    ASSERT_TRUE(ds.isLoading());
    GridModel grid(ds, {{QStringLiteral("单号"), QStringLiteral("dh")},
                        {QStringLiteral("金额"), QStringLiteral("je"), GridColumn::Format::Money2}});
    const Udc1::Snapshot snap = Udc1::takeSnapshot(&grid, {{QStringLiteral("单号"), 0},
                                                           {QStringLiteral("金额"), 1}});
    ASSERT_EQ(snap.rowCount, Rows);
    EXPECT_EQ(snap.cell(Rows - 1, 0),
              QStringLiteral("XS%1").arg((Rows - 1) / 5, 8, 10, QLatin1Char('0')));
    EXPECT_EQ(snap.cell(Rows - 1, 1), Decimal::fromRaw(qint64((Rows - 1) % 50) * 12345).format2());

    ASSERT_TRUE(waitLoaded(ds));
    EXPECT_EQ(ds.recordCount(), Rows);
    EXPECT_EQ(ModelCheck::found(), QStringList());
}

TEST(DatasetLoading, SortingDuringLoadSortsEveryRowAndKeepsTheCurrentRecord)
{
    TestDb t;
    fillDetails(t.db(), Rows);
    Dataset &ds = t.dm->AQxsfx1;
    ModelCheck check(&ds);
    ds.setSql(listSql());
    ds.openProgressively();
    ds.setCurrentRow(100);

    ds.setSort("je DESC");
    EXPECT_FALSE(ds.isLoading());
    // Equal amounts keep entry order.
    EXPECT_EQ(ids(ds), idsOf(t.db(), Sql("select id from xsfx order by je desc, id")));
    EXPECT_EQ(ds.integer("id"), 101);  // the current row follows its record

    ds.setSort("hymc ASC");  // texts, with empty names first
    EXPECT_EQ(ids(ds), idsOf(t.db(), Sql("select id from xsfx order by hymc, id")));
    EXPECT_EQ(ds.integer("id"), 101);
    EXPECT_EQ(ModelCheck::found(), QStringList());
}

TEST(DatasetLoading, ClosingOrRebuildingDuringLoadNeverMixesRows)
{
    TestDb t;
    fillDetails(t.db(), Rows);
    Dataset &ds = t.dm->AQxsfx1;
    ModelCheck check(&ds);
    const Sql oneDay =
        Sql("SELECT * FROM xsfx").add("where rq = ?", {"2024-01-03"}).add("order by id");
    const QList<qint64> oneDayIds =
        idsOf(t.db(), Sql("select id from xsfx where rq = ? order by id", {"2024-01-03"}));
    ASSERT_EQ(oneDayIds.size(), Rows / 10);

    const std::vector<std::pair<const char *, std::function<void()>>> interruptions = {
        {"close", [&] { ds.close(); }},
        {"rebuild progressively", [&] { ds.setSql(oneDay); ds.openProgressively(); }},
        {"rebuild whole", [&] { ds.rebuild(oneDay); }},
    };
    for (const auto &[name, interrupt] : interruptions) {
        SCOPED_TRACE(name);
        ds.setSql(listSql());
        ds.openProgressively();
        ASSERT_TRUE(ds.isLoading());
        QCoreApplication::processEvents();  // perhaps a slice
        interrupt();
        processEventsFor(100);
        ASSERT_TRUE(waitLoaded(ds));
        if (ds.isActive()) {
            EXPECT_EQ(ids(ds), oneDayIds);
        } else {
            EXPECT_EQ(ds.recordCount(), 0);
        }
    }
    EXPECT_EQ(ModelCheck::found(), QStringList());
}

TEST(DatasetLoading, RowsWrittenDuringLoadAreListedOnce)
{
    TestDb t;
    fillDetails(t.db(), Rows);
    Dataset &ds = t.dm->AQxsfx1;
    ModelCheck check(&ds);

    // Through the dataset: the rest is read before the row is written, so no slice brings it
    // back a second time.
    ds.setSql(listSql());
    ds.openProgressively();
    ds.append();
    ds.setValue("dh", "XS-NEW");
    ds.post();
    EXPECT_FALSE(ds.isLoading());
    processEventsFor(50);
    EXPECT_EQ(ds.recordCount(), Rows + 1);
    EXPECT_EQ(ds.cellText(Rows, ds.fieldIndex("dh")), QStringLiteral("XS-NEW"));
    EXPECT_EQ(ids(ds), idsOf(t.db(), Sql("select id from xsfx order by id")));

    // On the connection, to rows not read yet: the list ends as the table is when it is read.
    ds.setSql(listSql());
    ds.openProgressively();
    ASSERT_TRUE(ds.isLoading());
    const int listed = ds.rowCount();
    t.db().exec(Sql("delete from xsfx where id in (?, ?, ?)", {4000, 4001, 4002}));
    t.db().exec(Sql("insert into xsfx (dh) values ('XS-LATE')"));
    EXPECT_EQ(ds.rowCount(), listed);  // nothing read meanwhile
    ASSERT_TRUE(waitLoaded(ds));
    EXPECT_EQ(ids(ds), idsOf(t.db(), Sql("select id from xsfx order by id")));
    EXPECT_EQ(ModelCheck::found(), QStringList());
}

TEST(DatasetLoading, StatementsThatCannotContinueByIdAreReadWhole)
{
    TestDb t;
    fillDetails(t.db(), Rows);
    Dataset &ds = t.dm->AQxsfx1;
    struct Case {
        const char *name;
        Sql sql;
        bool sliced;
    };
    const Case cases[] = {
        {"whole table", listSql(), true},
        {"filtered", Sql("SELECT * FROM xsfx").addLike("where", "ppgg", "项目1").add("order by id"),
         true},
        {"some columns", Sql("select id, dh, je from xsfx order by id"), true},
        // A range over the date index makes SQLite sort; slices would sort the rest each time.
        // A server walks the key's index, keeps the rows in the range and stops at the limit.
        {"date range",
         Sql("SELECT * FROM xsfx").add("where rq>=? and rq<=?", {"2024-01-02", "2024-01-08"})
             .add("order by id"),
         t.onServer()},
        // Rows of another table in the condition: read whole on either.
        {"subquery",
         Sql("SELECT * FROM xsfx where dh not in (select dh from xsglc)").add("order by id"),
         false},
        {"other order", Sql("SELECT * FROM xsfx order by je"), false},
        {"no id", Sql("select dh, je from xsfx order by id"), false},
        {"other table", Sql("SELECT * FROM xsglc order by id"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ds.setSql(c.sql);
        ds.open();
        const QList<QStringList> whole = cells(ds);
        ds.setSql(c.sql);
        ds.openProgressively();
        EXPECT_EQ(ds.isLoading(), c.sliced);
        ASSERT_TRUE(waitLoaded(ds));
        EXPECT_EQ(cells(ds), whole);
    }

    Messages::Recorder messages;
    ds.setSql(Sql("SELECT * FROM xsfx where nosuchcolumn = 1").add("order by id"));
    EXPECT_THROW(ds.openProgressively(), DbError);
    EXPECT_FALSE(ds.isActive());
    EXPECT_FALSE(ds.isLoading());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(DatasetLoading, LargeValuesAndManyTextsAfterSmallOnesAreKept)
{
    // Cells are stored narrow while the values allow it; a large amount or the 65 536th distinct
    // text, even in a later slice or written through the dataset, must not be cut.
    TestDb t;
    t.db().exec(Sql("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                    "insert into xsfx (dh, hymc, je) select 'D' || i, "
                    "case when i % 3 = 0 then '' else 'M' || (i % 9) end, i * 10000 from n",
                    {70000}));
    t.db().exec(Sql("update xsfx set je = ? where id = ?", {Decimal::fromInt(500000000), 60000}));
    t.db().exec(Sql("update xsfx set je = ? where id = ?", {Decimal::fromInt(-300000), 69999}));
    const Decimal total = sumOfAmounts(t.db());
    Dataset &ds = t.dm->AQxsfx1;
    ds.setSql(listSql());
    ds.openProgressively();
    ASSERT_TRUE(waitLoaded(ds));
    Decimal sum;
    for (ds.first(); !ds.eof(); ds.next())
        sum += ds.decAt(ds.fieldIndex("je"));
    EXPECT_EQ(sum, total);
    EXPECT_EQ(ds.cellText(59999, ds.fieldIndex("je")), QStringLiteral("500000000"));
    EXPECT_EQ(ds.cellText(69998, ds.fieldIndex("je")), QStringLiteral("-300000"));
    EXPECT_EQ(ds.cellText(69999, ds.fieldIndex("dh")), QStringLiteral("D70000"));
    EXPECT_EQ(ds.cellText(2, ds.fieldIndex("hymc")), QString());
    EXPECT_EQ(ds.cellText(3, ds.fieldIndex("hymc")), QStringLiteral("M4"));

    // Written through the dataset into a column that is still narrow.
    ds.rebuild(Sql("SELECT * FROM xsfx where id <= 10 order by id"));
    ds.setCurrentRow(4);
    ds.setValue("je", Decimal::fromInt(900000000));
    ds.setValue("hymc", u"新会员");
    ds.post();
    EXPECT_EQ(ds.text("je"), QStringLiteral("900000000"));
    EXPECT_EQ(ds.cellText(4, ds.fieldIndex("hymc")), QStringLiteral("新会员"));
    EXPECT_EQ(ds.cellText(5, ds.fieldIndex("je")), QStringLiteral("6"));
    ds.setSort("je DESC");
    EXPECT_EQ(ds.integer("id"), 5);
    EXPECT_EQ(ds.cellText(0, ds.fieldIndex("id")), QStringLiteral("5"));
}

TEST(DatasetLoading, ClosedConnectionPausesTheBackgroundOnly)
{
    // The exit sequence and the maintenance close the connection; the background reading must
    // not open it again behind them, while a caller that asks for rows still gets them.
    TestDb t;
    fillDetails(t.db(), Rows);
    Dataset &ds = t.dm->AQxsfx1;
    ds.setSql(listSql());
    ds.openProgressively();
    ASSERT_TRUE(ds.isLoading());
    t.db().close();
    processEventsFor(300);
    EXPECT_FALSE(t.db().isOpen());
    EXPECT_TRUE(ds.isLoading());
    EXPECT_EQ(ds.cell(Rows - 1, ds.fieldIndex("id")).toLongLong(), Rows);
    ds.fetchAll();
    EXPECT_FALSE(ds.isLoading());
    EXPECT_EQ(ds.recordCount(), Rows);
}

namespace {

// A list of records with a total, as the journal screens set it up.
class DetailsList : public ListScreen {
public:
    explicit DetailsList(Dataset &ds) : ListScreen(ds, QStringLiteral("消费明细"))
    {
        setColumns({{QStringLiteral("单号"), QStringLiteral("dh")},
                    {QStringLiteral("金额"), QStringLiteral("je"), GridColumn::Format::Money2, 90,
                     true}});
        setTotals(QStringLiteral("SELECT sum(je) FROM xsfx"), QStringLiteral("默认显示全部数据"));
        addCommand(Command::Delete);
    }
};

}  // namespace

TEST(DatasetLoading, ListScreenShowsAtOnceAndItsTotalsCoverEveryRow)
{
    TestDb t;
    fillDetails(t.db(), Rows);
    DetailsList list(t.dm->AQxsfx1);
    const Decimal all = sumOfAmounts(t.db());
    list.requery(Where());
    EXPECT_TRUE(t.dm->AQxsfx1.isLoading());
    EXPECT_GT(list.model()->rowCount(), 0);
    // No stale total meanwhile; the total of every row when the last has been read.
    EXPECT_EQ(list.totalText("je"), QString());
    ASSERT_TRUE(waitLoaded(t.dm->AQxsfx1));
    EXPECT_EQ(list.model()->rowCount(), Rows);
    EXPECT_EQ(list.totalText("je"), all.plain());

    list.requery(Where());
    ASSERT_TRUE(t.dm->AQxsfx1.isLoading());

    // Deleting while the rest is still coming: the totals are summed over every row left.
    t.dm->AQxsfx1.setCurrentRow(3);
    Messages::Recorder messages;
    list.run(ListScreen::Command::Delete);
    EXPECT_EQ(t.dm->AQxsfx1.recordCount(), Rows - 1);
    const Decimal left = sumOfAmounts(t.db());
    EXPECT_EQ(list.totalText("je"), left.plain());
}

// On a server a narrow search (a few rows by the server's statistics) is read whole: asked for the
// lowest ids of a few matches, the server would walk the key's index past every row of the table.
TEST(DatasetLoading, OnAServerANarrowSearchIsReadWholeAndAWideOneInSlices)
{
    TestDb t;
    if (!t.db().isServer())
        GTEST_SKIP() << "a file reads its searches in slices whatever their width";
    fillDetails(t.db(), Rows);
    t.db().exec(Sql("analyze xsfx"));
    Dataset &ds = t.dm->AQxsfx1;
    ds.setSql(Sql("SELECT * FROM xsfx where dh like ? order by id", {"%00000123%"}));
    ds.openProgressively();
    EXPECT_FALSE(ds.isLoading());
    EXPECT_EQ(ds.rowCount(), 5);
    ds.setSql(listSql());
    ds.openProgressively();
    EXPECT_TRUE(ds.isLoading());
}
