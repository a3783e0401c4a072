// The shared dataset: reading, client-side sorting, and writing rows back through it.
#include "support/TestDb.h"

namespace {

// Reads one column as displayed text in the current row order, so a client-side sort shows in the
// result.
QStringList column(Dataset &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.cellText(r, ds.fieldIndex(field));
    return out;
}

// The quantity is parsed from text into a Decimal before it is bound; text that does not parse
// becomes zero.
void addGoods(Db &db, const QString &name, const char *qty)
{
    db.exec(Sql("insert into sp (ppgg, txm, dw, kcsl) values (?, ?, ?, ?)",
                {name, "无", u"个", Decimal::parseOrZero(qty)}));
}

}  // namespace

TEST(Dataset, MoneyColumnsReadAsDecimalsAndShowWithoutTrailingZeros)
{
    TestDb t;
    addGoods(t.db(), "A", "12.5");
    Dataset &ds = t.dm->AQsp1;
    ds.rebuild(Sql("SELECT * FROM sp order by id"));
    ASSERT_EQ(ds.recordCount(), 1);
    // kcsl is a scaled column and ppgg is not: scaled cells read as Decimal and display as plain
    // text, 12.5 rather than with padding zeros.
    EXPECT_TRUE(ds.isScaled(ds.fieldIndex("kcsl")));
    EXPECT_FALSE(ds.isScaled(ds.fieldIndex("ppgg")));
    EXPECT_EQ(ds.dec("kcsl"), Decimal::parseOrZero("12.5"));
    EXPECT_EQ(ds.text("kcsl"), QStringLiteral("12.5"));
    EXPECT_EQ(ds.data(ds.index(0, ds.fieldIndex("kcsl"))).toString(), QStringLiteral("12.5"));

    // Totals by position, as the status bars read them.
    ds.rebuild(Sql("select sum(kcsl), count(*) from sp"));
    // Aggregates have no field names to look up, so they are read by column position.
    EXPECT_EQ(ds.decAt(0), Decimal::parseOrZero("12.5"));
    EXPECT_EQ(ds.integerAt(1), 1);
}

TEST(Dataset, SortCycleAndEntryOrder)
{
    TestDb t;
    for (const auto &[name, qty] : {std::pair{"B", "2"}, {"C", "-1"}, {"A", "10"}, {"D", "2"}})
        addGoods(t.db(), name, qty);
    Dataset &ds = t.dm->AQsp1;
    ds.rebuild(Sql("SELECT * FROM sp order by id"));
    // Rows were entered B, C, A, D, so row 2 in id order is A.
    ds.setCurrentRow(2);  // A

    ds.setSort("kcsl ASC");
    // B and D both hold 2; B was entered first and stays first.
    EXPECT_EQ(column(ds, "ppgg"), (QStringList{"C", "B", "D", "A"}));  // equal keys keep entry order
    EXPECT_EQ(ds.text("ppgg"), QStringLiteral("A"));  // the current row follows its record
    ds.setSort("kcsl DESC");
    // B still comes before D under DESC: ties keep entry order and are not reversed.
    EXPECT_EQ(column(ds, "ppgg"), (QStringList{"A", "B", "D", "C"}));
    ds.setSort("ppgg ASC");
    EXPECT_EQ(column(ds, "ppgg"), (QStringList{"A", "B", "C", "D"}));
    // A rebuild clears the sort and returns to the query's own id order.
    ds.rebuild(Sql("SELECT * FROM sp order by id"));
    EXPECT_EQ(ds.sort(), QString());
    EXPECT_EQ(column(ds, "ppgg"), (QStringList{"B", "C", "A", "D"}));
}

TEST(Dataset, AppendEditDeleteWriteThroughAndShareRows)
{
    TestDb t;
    Dataset &ds = t.dm->AQghs1;
    ds.rebuild(Sql("SELECT * FROM ghs order by id"));
    ds.append();
    ds.setValue("mc", u"丽人美发用品");
    // The apostrophe must reach the table unchanged, as the read-back below checks.
    ds.setValue("lxr", "O'Neil");
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_GT(ds.integer("id"), 0);
    EXPECT_EQ(ds.text("bz"), QString());  // defaults read back from the table
    EXPECT_EQ(t.db().scalar(Sql("select lxr from ghs where mc=?", {u"丽人美发用品"})).toString(),
              QStringLiteral("O'Neil"));

    ds.edit();
    ds.setValue("lxr", u"王芳");
    EXPECT_EQ(ds.text("lxr"), QStringLiteral("王芳"));  // the edit buffer is what is read
    ds.post();
    EXPECT_EQ(t.db().scalar(Sql("select lxr from ghs")).toString(), QStringLiteral("王芳"));
    EXPECT_EQ(ds.data(ds.index(0, ds.fieldIndex("lxr"))).toString(), QStringLiteral("王芳"));

    // remove deletes the table row too; with no rows left the dataset is at eof.
    ds.remove();
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(t.db().scalar(Sql("select count(*) from ghs")).toInt(), 0);
}

TEST(Dataset, FailedOpenLeavesItClosedAndControlsEnabled)
{
    TestDb t;
    Dataset &ds = t.dm->AQghs1;
    int disabled = 0, enabled = 0;
    // Counts each state change, so the test can check the controls went off once and back on once.
    QObject::connect(&ds, &Dataset::controlsEnabledChanged,
                     [&](bool on) { on ? ++enabled : ++disabled; });
    // The quotes break the SQL, so rebuild throws DbError. The dataset stays closed, and controls
    // disabled for the attempt must be enabled again.
    EXPECT_THROW(ds.rebuild(Sql("SELECT * FROM ghs where mc like '%'x'%'")), DbError);
    EXPECT_FALSE(ds.isActive());
    EXPECT_TRUE(ds.controlsEnabled());
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(enabled, 1);
}

TEST(Dataset, MixedValuesInOneColumnSurvive)
{
    // SQLite lets a column hold values of several kinds; none may be lost or mis-shown.
    TestDb t;
    t.db().exec(Sql("insert into ghs (mc, bz) values ('a', 5), ('b', 'text'), ('c', 2.5)"));
    Dataset &ds = t.dm->AQghs1;
    ds.rebuild(Sql("SELECT * FROM ghs order by id"));
    // Integer 5 shows as 5, real 2.5 as 2.5, and text as is, all in one column.
    EXPECT_EQ(column(ds, "bz"), (QStringList{"5", "text", "2.5"}));
    // A column whose first values are NULL.
    ds.rebuild(Sql("select NULL as v union all select NULL union all select 'x'"));
    // NULLs show as empty text, and the later 'x' still shows, though the first values gave the
    // column no type.
    EXPECT_EQ(column(ds, "v"), (QStringList{"", "", "x"}));
}
