// Clearing groups of tables, operators and their permissions, and the birthday check.
#include "logic/admin/birthdays.h"
#include "logic/admin/database_clearing.h"
#include "logic/admin/operators.h"
#include "support/TestDb.h"

#include <sqlite3.h>

using namespace DatabaseClearing;

namespace {

// Runs the query and returns the first column of its first row as an integer, so counts and
// max(id) can be compared directly; values are bound to the query's placeholders in order.
qint64 count(Db &db, const QString &sql, std::initializer_list<Bind> values = {})
{
    return db.scalar(Sql(sql, values)).toLongLong();
}

// A row in every table the clearing may touch, besides the built-in ones.
void fillEveryTable(Db &db)
{
    // Rows for tables whose checks need real columns: a goods row with stock 50000 and amount
    // 600000, a second operator with one permission, a second member with a grade, and that
    // grade's row. The built-in rows already in these tables stay beside them.
    const QStringList inserts = {
        "insert into sp (lb, txm, ppgg, dw, kcsl, kcje) values ('洗护', 'G01', '洗发水', '瓶', 50000, 600000)",
        "insert into yhsz (yhmc, yhmm) values ('收银员', '1')",
        "insert into quanxian (yh, qx) values ('收银员', '消费管理')",
        "insert into kh (bm, mc, dj) values ('8001', '张三', '金卡')",
        "insert into dj (dj, zk) values ('金卡', 8000)",
    };
    // Every other table gets one row of column defaults, enough for a cleared table to count 0 and
    // an untouched one to count more than 0.
    for (const char *table : {"ghs", "yg", "lb", "dw", "czfx", "zp", "duihuan", "cgfx", "cgtj1",
                              "xsglz", "xsglc", "xsfx", "xstj1", "xstj2", "rklx", "rkfx", "yffx",
                              "ysfx", "fkfx", "skfx", "szxm", "szfx"})
        db.exec(Sql(QStringLiteral("insert into %1 default values").arg(QString::fromLatin1(table))));
    for (const QString &s : inserts)
        db.exec(Sql(s));
}

// Base tables of the schema under test: from information_schema on a server, from sqlite_schema on
// a file, where the name filter leaves out SQLite's own tables.
QStringList schemaTables(Db &db)
{
    QStringList out;
    Statement st(db, Sql(db.isServer() ? "select table_name from information_schema.tables "
                                         "where table_schema = current_schema() and table_type = 'BASE TABLE'"
                                       : "select name from sqlite_schema where type='table' and name not like 'sqlite%'"));
    while (st.next())
        out.append(st.text(0));
    return out;
}

// All six groups; clearing with this list touches every table that tablesOf knows.
const QList<Group> everyGroup = {Group::Basic, Group::Members, Group::Purchases,
                                 Group::Sales, Group::Stock,   Group::Finance};

}  // namespace

// Fails when a table is added to the schema without a group or a place in keptTables, since a full
// clearing would then leave it full without notice.
TEST(AdminClearing, EveryTableOfTheSchemaBelongsToAGroupOrIsKept)
{
    TestDb t;
    const QStringList cleared = tablesOf(everyGroup);
    const QStringList tables = schemaTables(t.db());
    // Makes sure the listing found real tables, so an empty list cannot let the loop below pass
    // with no checks.
    ASSERT_TRUE(tables.contains("kh") && tables.contains("ykt_meta"));
    for (const QString &table : tables) {
        EXPECT_TRUE(cleared.contains(table) || keptTables().contains(table))
            << table.toStdString() << " is neither cleared nor kept";
    }
}

TEST(AdminClearing, AllGroupsKeepTheBuiltInRowsAndTheShop)
{
    TestDb t;
    Db &db = t.db();
    // The shop's name and the password check value live outside every group, so they are read
    // before the clearing and compared after it.
    const QString shop = db.scalar(Sql("select mczc || dy from danwei")).toString();
    const QString password = db.scalar(Sql("select value from ykt_meta where name='password_check'")).toString();
    fillEveryTable(db);
    // Kept to show after the clearing that a new member still gets a larger id.
    const qint64 lastMember = count(db, "select max(id) from kh");

    clear(db, everyGroup);

    EXPECT_EQ(db.scalar(Sql("select yhmc || '/' || yhmm from yhsz")).toString(), "系统管理员/888888");
    // The administrator gets back every permission name, seven rows in all, which is the whole
    // content of quanxian after the clearing.
    EXPECT_EQ(Operators::permissionsOf(db, Operators::Administrator), Operators::permissionNames());
    EXPECT_EQ(count(db, "select count(*) from quanxian"), 7);
    EXPECT_EQ(db.scalar(Sql("select bm || '/' || mc || '/' || dj from kh")).toString(), "0/无卡顾客/无卡顾客");
    EXPECT_EQ(db.scalar(Sql("select dj from dj")).toString(), "无卡顾客");
    EXPECT_EQ(db.scalar(Sql("select mczc || dy from danwei")).toString(), shop);
    EXPECT_EQ(db.scalar(Sql("select value from ykt_meta where name='password_check'")).toString(), password);
    for (const QString &table : tablesOf(everyGroup)) {
        // These four tables are refilled with built-in rows, so only the other cleared tables must
        // be empty.
        if (table != "yhsz" && table != "quanxian" && table != "kh" && table != "dj") {
            EXPECT_EQ(count(db, "select count(*) from " + table), 0) << table.toStdString();
        }
    }
    // Ids go on from where they were: the order of entry stays the id order.
    db.exec(Sql("insert into kh (bm, mc) values ('8002', '李四')"));
    // If the clearing reset the id sequence, the new member's id would be at or below lastMember
    // and this check would fail.
    EXPECT_GT(count(db, "select max(id) from kh"), lastMember);
}

TEST(AdminClearing, OnlyTheTickedGroupsAreCleared)
{
    struct Case {
        Group group;
        QStringList emptied;
        QStringList untouched;
    };
    // Each case ticks one group and lists tables that must end empty and tables of other groups
    // that must keep their row. Stock empties the inbound tables but keeps the goods table.
    const QList<Case> cases = {
        {Group::Stock, {"rklx", "rkfx"}, {"lb", "xsfx", "kh", "cgfx", "szfx"}},
        {Group::Sales, {"xsglz", "xsglc", "xsfx", "xstj1", "xstj2"}, {"sp", "rkfx", "ysfx"}},
        {Group::Purchases, {"cgfx", "cgtj1"}, {"sp", "xsfx"}},
        {Group::Finance, {"yffx", "ysfx", "fkfx", "skfx", "szxm", "szfx"}, {"xsfx", "kh"}},
    };
    for (const Case &c : cases) {
        // A fresh database per case, so one case's clearing cannot hide another's.
        TestDb t;
        Db &db = t.db();
        fillEveryTable(db);
        clear(db, {c.group});
        for (const QString &table : c.emptied)
            EXPECT_EQ(count(db, "select count(*) from " + table), 0) << table.toStdString();
        for (const QString &table : c.untouched)
            EXPECT_GT(count(db, "select count(*) from " + table), 0) << table.toStdString();
        if (c.group == Group::Stock) {
            // The goods stay, with no stock.
            EXPECT_EQ(db.scalar(Sql("select ppgg || '/' || kcsl || '/' || kcje from sp")).toString(),
                      "洗发水/0/0");
        }
    }
}

TEST(AdminClearing, AFailingStatementLeavesEverythingAsItWas)
{
    TestDb t;
    Db &db = t.db();
    fillEveryTable(db);
    // The last statement of the last group fails.
    failWrites(db, "refuse", "before delete on szfx", "refused");
    EXPECT_THROW(clear(db, everyGroup), DbError);
    EXPECT_EQ(count(db, "select count(*) from ghs"), 1);
    // Two rows: the built-in member and the one added by fillEveryTable.
    EXPECT_EQ(count(db, "select count(*) from kh"), 2);
    EXPECT_EQ(count(db, "select count(*) from xsfx"), 1);
    EXPECT_EQ(count(db, "select kcsl from sp"), 50000);
    EXPECT_EQ(count(db, "select count(*) from yffx"), 1);
}

TEST(AdminOperators, GrantReplacesThePermissionsInOneStep)
{
    TestDb t;
    Db &db = t.db();
    db.exec(Sql("insert into yhsz (yhmc, yhmm) values ('收银员', '1')"));
    // The name is padded with spaces and still matches the operator, and the unknown name is
    // dropped without a refusal. The two known names come back in a different order from the one
    // given, as the checks below show.
    EXPECT_EQ(Operators::grant(db, " 收银员 ", {"显示库存价格", "消费管理", "不存在"}),
              Operators::Refusal::None);
    EXPECT_EQ(Operators::permissionsOf(db, "收银员"), QStringList({"消费管理", "显示库存价格"}));
    // Stored in the order of the boxes.
    QStringList stored;
    for (Statement st(db, Sql("select qx from quanxian where yh='收银员' order by id")); st.next();)
        stored << st.text(0);
    EXPECT_EQ(stored, QStringList({"消费管理", "显示库存价格"}));
    // An empty list removes every permission of the operator and is still not refused.
    EXPECT_EQ(Operators::grant(db, "收银员", {}), Operators::Refusal::None);
    EXPECT_TRUE(Operators::permissionsOf(db, "收银员").isEmpty());

    // A failure half-way leaves the former permissions.
    Operators::grant(db, "收银员", {"基本资料"});
    // The trigger refuses only the row for one of the two new names, so the grant fails part-way
    // through writing the new set; the old permission can only survive if its removal is undone as
    // well.
    failWrites(db, "refuse", "before insert on quanxian", "refused", "new.qx='财务管理'");
    EXPECT_THROW(Operators::grant(db, "收银员", {"系统设置", "财务管理"}), DbError);
    EXPECT_EQ(Operators::permissionsOf(db, "收银员"), QStringList({"基本资料"}));
}

TEST(AdminOperators, TheAdministratorAndAnEmptyNameAreRefused)
{
    TestDb t;
    Db &db = t.db();
    // A name of spaces only is empty once trimmed and is refused as NoOperator; the last check
    // shows no row with an empty name was written.
    EXPECT_EQ(Operators::grant(db, "  ", {"系统设置"}), Operators::Refusal::NoOperator);
    // The administrator can neither be given a new set nor removed, and keeps its seven
    // permissions and its single operator row.
    EXPECT_EQ(Operators::grant(db, "系统管理员", {}), Operators::Refusal::Administrator);
    EXPECT_EQ(Operators::remove(db, "系统管理员"), Operators::Refusal::Administrator);
    EXPECT_EQ(Operators::permissionsOf(db, "系统管理员").size(), 7);
    EXPECT_EQ(count(db, "select count(*) from yhsz"), 1);
    EXPECT_EQ(count(db, "select count(*) from quanxian where yh=''"), 0);
}

TEST(AdminOperators, RemovingAnOperatorTakesItsPermissions)
{
    TestDb t;
    Db &db = t.db();
    db.exec(Sql("insert into yhsz (yhmc, yhmm) values ('收银员', '1')"));
    Operators::grant(db, "收银员", {"消费管理", "财务管理"});
    EXPECT_EQ(Operators::remove(db, "收银员"), Operators::Refusal::None);
    EXPECT_EQ(count(db, "select count(*) from yhsz where yhmc='收银员'"), 0);
    // A new operator of the same name starts without permissions.
    db.exec(Sql("insert into yhsz (yhmc, yhmm) values ('收银员', '2')"));
    EXPECT_TRUE(Operators::permissionsOf(db, "收银员").isEmpty());
}

TEST(AdminBirthdays, FiveDaysFromToday)
{
    struct Case {
        const char *csrq;
        QDate today;
        bool within;
        const char *why;
    };
    // The window is today and the next four days, on month and day only: from 13 January, the 13th
    // to the 17th are in, the 18th and 12th out. From 30 December it runs into 3 January. 29
    // February counts only in a year that has it, as 2016 does and 2014 does not; an empty birth
    // date never matches.
    const QList<Case> cases = {
        {"19850113", QDate(2014, 1, 13), true, "today"},
        {"19850117", QDate(2014, 1, 13), true, "the fifth day"},
        {"19850118", QDate(2014, 1, 13), false, "the sixth day"},
        {"19850112", QDate(2014, 1, 13), false, "yesterday"},
        {"19900103", QDate(2014, 12, 30), true, "over the new year"},
        {"19920229", QDate(2014, 2, 26), false, "no 29 February this year"},
        {"19920229", QDate(2016, 2, 26), true, "29 February of a leap year"},
        {"", QDate(2014, 1, 13), false, "no birthday"},
    };
    for (const Case &c : cases) {
        TestDb t;
        // Each case has a fresh database with this one member added beside the built-in row.
        t.db().exec(Sql("insert into kh (bm, mc, csrq) values ('8001', '张三', ?)", {c.csrq}));
        EXPECT_EQ(Birthdays::anyWithinFiveDays(t.db(), c.today), c.within) << c.why;
    }
}

TEST(AdminBirthdays, OneDayListsItsMembersInOrderOfEntry)
{
    TestDb t;
    Db &db = t.db();
    // Card code and birth date split at the bar: 8002 is born on 16 January and 8004's date is
    // malformed, so on 15 January only 8001 and 8003 match, listed in the order they were entered.
    for (const char *row : {"8001|19800115", "8002|19900116", "8003|20000115", "8004|0115x"}) {
        const QStringList f = QString::fromUtf8(row).split('|');
        db.exec(Sql("insert into kh (bm, csrq) values (?, ?)", {f[0], f[1]}));
    }
    // membersOn gives a query rather than rows; it is run here and the card code is read from
    // column 1.
    Statement st(db, Birthdays::membersOn(QDate(2014, 1, 15)));
    QStringList cards;
    while (st.next())
        cards.append(st.text(1));  // bm
    // mmdd pads month and day to two digits each, so 5 January gives 0105.
    EXPECT_EQ(Birthdays::mmdd(QDate(2014, 1, 5)), "0105");
    EXPECT_EQ(cards, QStringList({"8001", "8003"}));
}
