// Moving a shop's file onto a server: needs the throw-away cluster (scripts/test-pg).
#include "data/Db.h"
#include "data/DbBuilder.h"
#include "data/PgConnection.h"
#include "logic/admin/shop_move.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ShopMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestServer::enabled())
            GTEST_SKIP() << "no PostgreSQL server in the environment (scripts/test-pg)";
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("YKTData1.mdb"));
        QString error;
        ASSERT_TRUE(DbBuilder::createDatabase(file, &error)) << error.toStdString();
        schema = TestServer::createSchema();
        target = TestServer::location(schema);
    }
    void TearDown() override
    {
        if (!schema.isEmpty())
            TestServer::dropSchema(schema);
    }

    // A small shop: members with balances and points (the last one deleted),
    // a settled ticket with two lines, goods with stock and a purchase, a top-up. Texts with
    // quotes and Chinese, money with fractions of a cent and negative stock.
    void fillShop()
    {
        Db db(file);
        ASSERT_EQ(db.open(), Db::OpenStatus::Ok);
        const struct {
            const char *bm, *mc;
            qint64 ye, zjf;
        } members[] = {{"0001", "张三", 1'234'5678, 120'0000},
                       {"0002", "李'四", 5000, 0},
                       {"0003", "王五", 99'9999, 3'5000}};
        for (const auto &m : members)
            db.exec(Sql(QStringLiteral("insert into kh (bm, mc, ye, zjf) values (?, ?, ?, ?)"),
                        {QString::fromUtf8(m.bm), QString::fromUtf8(m.mc), m.ye, m.zjf}));
        db.exec(Sql(QStringLiteral("delete from kh where bm = ?"), {QStringLiteral("0003")}));
        db.exec(Sql(QStringLiteral("insert into sp (lb, txm, ppgg, xj, kcsl, kcjg, kcje) "
                                   "values (?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("洗护"), QStringLiteral("S01"), QStringLiteral("洗发水"), 38'0000,
                     -2'5000, 20'0000, -50'0000}));
        db.exec(Sql(QStringLiteral("insert into xsglz (shbj, dh, rq, hybm, hjsl, hjje, kfk) "
                                   "values (?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("已审核"), QStringLiteral("XS202612130001"),
                     QStringLiteral("2026-12-13"), QStringLiteral("0001"), 3'0000, 76'1234, 76'1234}));
        for (int i = 0; i < 2; ++i)
            db.exec(Sql(QStringLiteral("insert into xsglc (dh, bj, txm, sl, jg, je) values (?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("XS202612130001"), QStringLiteral("yz"), QStringLiteral("S01"),
                         qint64(1'5000), 25'3745, 38'0617}));
        db.exec(Sql(QStringLiteral("insert into cgfx (shbj, rq, txm, jg, sl, je) values (?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("已审核"), QStringLiteral("2026-12-12"), QStringLiteral("S01"),
                     20'0000, 10'0000, 200'0000}));
        db.exec(Sql(QStringLiteral("insert into czfx (shbj, rq, hybm, je) values (?, ?, ?, ?)"),
                    {QStringLiteral("已审核"), QStringLiteral("2026-12-01"), QStringLiteral("0001"),
                     500'0000}));
    }

    // The number of tables in the target schema: 0 when nothing of a move was kept.
    qint64 targetTables()
    {
        PgConnection admin;
        QString why;
        EXPECT_TRUE(admin.connect(TestServer::location(), &why)) << why.toStdString();
        return admin
            .run(QStringLiteral("select count(*) from information_schema.tables where table_schema = ?"),
                 {schema})
            .integer(0, 0);
    }

    QTemporaryDir dir;
    QString file, schema, target;
};

TEST_F(ShopMoveTest, EveryRowArrivesWithItsIdAndTheServerContinuesAfterTheHighest)
{
    fillShop();
    QList<qint64> seen;
    // A counter still working on the file while the move runs: the move takes the file as it
    // was when it began, every table from the same moment.
    Db counter(file);
    ASSERT_EQ(counter.open(), Db::OpenStatus::Ok);
    const ShopMove::Outcome out = ShopMove::move(file, target, [&](qint64 done, qint64 total, const QString &) {
        if (seen.isEmpty())
            counter.exec(Sql(QStringLiteral("insert into kh (bm, mc, ye) values (?, ?, ?)"),
                             {QStringLiteral("0009"), QStringLiteral("迟到的会员"), 1'0000}));
        seen << done;
        EXPECT_LE(done, total);
        return true;
    });
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_TRUE(out.message.startsWith(QStringLiteral("迁移完成！"))) << out.message.toStdString();
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), out.rows);
    counter.exec(Sql(QStringLiteral("delete from kh where bm = ?"), {QStringLiteral("0009")}));

    Db source(file);
    ASSERT_EQ(source.open(), Db::OpenStatus::Ok);
    Db server(target);
    QString why;
    ASSERT_EQ(server.open(&why), Db::OpenStatus::Ok) << why.toStdString();
    // Every table, the built-in rows of the file included (and not a second set from the seed).
    for (const auto &[table, rows] : out.tables) {
        EXPECT_EQ(server.scalar(Sql(QStringLiteral("select count(*) from ") + table)).toLongLong(), rows)
            << table.toStdString();
        EXPECT_EQ(source.scalar(Sql(QStringLiteral("select count(*) from ") + table)).toLongLong(), rows)
            << table.toStdString();
    }
    const auto snapshot = [](Db &db) {
        QStringList rows;
        Statement st(db, Sql(QStringLiteral("select id, bm, mc, ye, zjf, dj, kkrq from kh order by id")));
        while (st.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                        .arg(st.integer(0)).arg(st.text(1), st.text(2)).arg(st.integer(3))
                        .arg(st.integer(4)).arg(st.text(5), st.text(6));
        Statement lines(db, Sql(QStringLiteral("select id, dh, sl, jg, je from xsglc order by id")));
        while (lines.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5").arg(lines.integer(0)).arg(lines.text(1))
                        .arg(lines.integer(2)).arg(lines.integer(3)).arg(lines.integer(4));
        return rows;
    };
    EXPECT_EQ(snapshot(server), snapshot(source));
    EXPECT_EQ(server.scalar(Sql(QStringLiteral("select sum(kcje) from sp"))).toLongLong(), -50'0000);

    // A member added on the server takes the id the file would have given next: after the
    // highest ever given (0003's, deleted since), as in the file, not one given before.
    server.exec(Sql(QStringLiteral("insert into kh (bm, mc) values (?, ?)"),
                    {QStringLiteral("0004"), QStringLiteral("赵六")}));
    const auto idOf = [&server](const char *bm) {
        return server.scalar(Sql(QStringLiteral("select id from kh where bm = ?"), {QString::fromLatin1(bm)}))
            .toLongLong();
    };
    EXPECT_EQ(idOf("0004"), idOf("0002") + 2);
}

TEST_F(ShopMoveTest, AServerDatabaseHoldingAShopIsRefusedAndLeftAsItWas)
{
    fillShop();
    QString error;
    ASSERT_TRUE(DbBuilder::createDatabase(target, &error)) << error.toStdString();
    qint64 members = 0;
    {
        Db server(target);
        ASSERT_EQ(server.open(), Db::OpenStatus::Ok);
        server.exec(Sql(QStringLiteral("insert into kh (bm, mc, ye) values (?, ?, ?)"),
                        {QStringLiteral("9001"), QStringLiteral("原有会员"), 10'0000}));
        members = server.scalar(Sql(QStringLiteral("select count(*) from kh"))).toLongLong();
    }
    const ShopMove::Outcome out = ShopMove::move(file, target);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.message.contains(QStringLiteral("已有店铺数据"))) << out.message.toStdString();
    Db server(target);
    ASSERT_EQ(server.open(), Db::OpenStatus::Ok);
    EXPECT_EQ(server.scalar(Sql(QStringLiteral("select count(*) from kh"))).toLongLong(), members);
    EXPECT_EQ(server.scalar(Sql(QStringLiteral("select ye from kh where bm = ?"), {QStringLiteral("9001")}))
                  .toLongLong(),
              10'0000);
}

// A value the server cannot take (text where an amount belongs, which a file accepts), found
// after other tables were copied already; and the operator cancelling half-way. Either way the
// server database keeps nothing, not even the tables, so the move can simply be run again.
TEST_F(ShopMoveTest, AFailureOrCancelPartWayLeavesTheServerDatabaseEmpty)
{
    fillShop();
    {
        Db db(file);
        ASSERT_EQ(db.open(), Db::OpenStatus::Ok);
        db.exec(Sql(QStringLiteral("update xsglc set je = ? where id = (select max(id) from xsglc)"),
                    {QStringLiteral("12.5元")}));
    }
    ShopMove::Outcome out = ShopMove::move(file, target);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.message.contains(QStringLiteral("“xsglc”"))) << out.message.toStdString();
    EXPECT_TRUE(out.message.contains(QStringLiteral("已撤销"))) << out.message.toStdString();
    EXPECT_EQ(targetTables(), 0);

    {
        Db db(file);
        ASSERT_EQ(db.open(), Db::OpenStatus::Ok);
        db.exec(Sql(QStringLiteral("update xsglc set je = ? where je = ?"), {qint64(38'0617), QStringLiteral("12.5元")}));
    }
    int calls = 0;
    out = ShopMove::move(file, target, [&](qint64, qint64, const QString &) { return ++calls < 3; });
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.message.contains(QStringLiteral("取消"))) << out.message.toStdString();
    EXPECT_EQ(targetTables(), 0);

    out = ShopMove::move(file, target);
    EXPECT_TRUE(out.ok) << out.message.toStdString();
}

// A file that holds a ticket number twice (made before numbers were unique) is refused before
// anything is copied, with the number in the program's own words.
TEST_F(ShopMoveTest, AFileHoldingATicketNumberTwiceIsRefusedNamingTheNumber)
{
    fillShop();
    {
        Db db(file);
        ASSERT_EQ(db.open(), Db::OpenStatus::Ok);
        db.exec(Sql(QStringLiteral("drop index ux_xsglz_dh")));
        db.exec(Sql(QStringLiteral("insert into xsglz (shbj, dh, rq) values (?, ?, ?)"),
                    {QStringLiteral("未审核"), QStringLiteral("XS202612130001"), QStringLiteral("2026-12-13")}));
    }
    const ShopMove::Outcome out = ShopMove::move(file, target);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.message.contains(QStringLiteral("消费单的单号都是“XS202612130001”")))
        << out.message.toStdString();
    EXPECT_EQ(targetTables(), 0);
}

}  // namespace
