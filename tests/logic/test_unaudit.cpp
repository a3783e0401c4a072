// Taking a settled ticket back (反审) and deleting tickets from the ticket list; and the step
// that brings a database of the first version up to the payment columns these rely on.
#include "support/ConsumptionFixture.h"

#include <QFile>
#include <sqlite3.h>

using namespace TicketPosting;

namespace {

const QString A = "XS202403050001";  // 烫发 85 (service) + 护发素 72.25 (goods) = 157.25
// B is settled before A, so its posted rows must survive A's un-audit and A's deletion.
const QString B = "XS202403050002";

}  // namespace

TEST_F(Shop, UnauditIsTheExactWayBackFromCheckout)
{
    ring(A, "8001", {"S01", "G01"});
    ring(B, "8001", {"G01"});
    ASSERT_TRUE(checkout(db(), ticket(B), pay("72.3", "0", "72.3")).ok());
    // The baseline is taken after B's checkout and before A's, so after un-auditing A these values
    // must match exactly.
    const Decimal ye = memberColumn("ye"), zxf = memberColumn("zxf"), zjf = memberColumn("zjf");
    const Decimal stock = stockOf("G01"), stockValue = stockValueOf("G01");
    // Both stock columns of the service row are joined into one text, so a change in either shows.
    const QString serviceRow = text("select kcsl || '|' || kcje from sp where txm='S01'");

    // 157.25 due as 157.3, paid 100 by card and 50 in cash, the rest owed.
    const Posted p = checkout(db(), ticket(A), pay("157.3", "100", "50", true));
    ASSERT_TRUE(p.ok());
    // 157.3 due − 100 by card − 50 cash = 7.3 left as receivable.
    ASSERT_EQ(p.receivable, money("7.3"));
    ASSERT_EQ(memberColumn("ye"), ye - money("100"));

    // checkUnaudit is the pre-check; unaudit refuses with the same reason on its own, as the
    // second attempt below shows.
    EXPECT_TRUE(checkUnaudit(db(), A).ok());
    const PostResult v = unaudit(db(), A);
    ASSERT_TRUE(v.ok()) << v.message.toStdString();

    EXPECT_EQ(memberColumn("ye"), ye);    // the card payment back, not the ticket total
    EXPECT_EQ(memberColumn("zxf"), zxf);  // the amount due off, not the ticket total
    EXPECT_EQ(memberColumn("zjf"), zjf);
    EXPECT_EQ(stockOf("G01"), stock);
    EXPECT_EQ(stockValueOf("G01"), stockValue);
    EXPECT_EQ(text("select kcsl || '|' || kcje from sp where txm='S01'"), serviceRow);
    // The ticket loses its xsfx and ysfx rows and goes back to held with its payment columns at
    // zero. hjje keeps the line total 157.25, not the rounded 157.3, and both lines stay 'yz'.
    EXPECT_EQ(count("select count(*) from xsfx where dh=?", {A}), 0);
    EXPECT_EQ(count("select count(*) from ysfx where dh=?", {A}), 0);
    EXPECT_EQ(text("select shbj from xsglz where dh=?", {A}), Held);
    EXPECT_TRUE(dec("select kfk + xjfk + yse from xsglz where dh=?", {A}).isZero());
    EXPECT_EQ(dec("select hjje from xsglz where dh=?", {A}), money("157.25"));
    EXPECT_EQ(count("select count(*) from xsglc where dh=? and bj='yz'", {A}), 2);
    // The other settled ticket keeps its details.
    EXPECT_EQ(count("select count(*) from xsfx where dh=?", {B}), 1);

    // Taken back once only, also from a stale list.
    const QStringList held = snapshot();
    EXPECT_EQ(checkUnaudit(db(), A).reason, Reason::AlreadyHeld);
    const PostResult again = unaudit(db(), A);
    EXPECT_EQ(again.reason, Reason::AlreadyHeld);
    EXPECT_EQ(again.message, QStringLiteral("本单据已经反审！"));
    EXPECT_EQ(again.kind, Messages::Kind::Warning);
    EXPECT_EQ(snapshot(), held);

    // Held again, it can be reopened and settled once more.
    const Posted resettled = checkout(db(), ticket(A, "8001", TicketMode::Reopened),
                                      pay("157.3", "0", "157.3"));
    ASSERT_TRUE(resettled.ok());
    // The new checkout takes the goods out of stock once more, one below the baseline.
    EXPECT_EQ(stockOf("G01"), stock - money("1"));
}

TEST_F(Shop, UnauditWritesBackAGoodsRowThatIsGone)
{
    // Two lines of the same goods settle as 2 × 72.25 = 144.5. Their row is then deleted, so the
    // un-audit has no row to add back to.
    ring(A, "8001", {"G01", "G01"});
    ASSERT_TRUE(checkout(db(), ticket(A), pay("144.5", "0", "144.5")).ok());
    db().exec(Sql("delete from sp where txm='G01'"));
    ASSERT_TRUE(unaudit(db(), A).ok());
    Statement st(db(), Sql("select lb, ztbj, ppgg, dw, kcjg, kcsl, kcje from sp where txm='G01'"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.text(0), QStringLiteral("未知"));
    EXPECT_EQ(st.text(1), QStringLiteral("未知"));
    EXPECT_EQ(st.text(2), QStringLiteral("护发素"));
    EXPECT_EQ(st.text(3), QStringLiteral("瓶"));
    // The recreated row has unit cost 40, quantity 2 and stock value 2 × 40 = 80; text columns
    // without a source read "未知".
    EXPECT_EQ(Decimal::fromRaw(st.integer(4)), money("40"));
    EXPECT_EQ(Decimal::fromRaw(st.integer(5)), money("2"));  // both lines, on one row
    EXPECT_EQ(Decimal::fromRaw(st.integer(6)), money("80"));
    // A second row would mean each line inserted its own row; only one is allowed.
    EXPECT_FALSE(st.next());
}

TEST_F(Shop, UnauditRefusedWhenTheMemberIsGone)
{
    ring(A, "8001", {"S01", "G01"});
    ASSERT_TRUE(checkout(db(), ticket(A), pay("157.3", "100", "57.3")).ok());
    // The changes build on each other: the member is renamed, then renumbered, and the last
    // statement deletes the renumbered row 8009. Each state must make the un-audit refuse and
    // write nothing.
    const struct {
        const char *statement;
    } changes[] = {
        {"update kh set mc='李娟娟' where bm='8001'"},  // renamed since
        {"update kh set bm='8009' where bm='8001'"},    // card number changed
        {"delete from kh where bm='8009'"},
    };
    for (const auto &c : changes) {
        db().exec(Sql(QString::fromUtf8(c.statement)));
        const QStringList before = snapshot();
        const PostResult v = unaudit(db(), A);
        EXPECT_EQ(v.reason, Reason::MemberGone) << c.statement;
        EXPECT_EQ(v.message, QStringLiteral("会员资料不存在，不可反审！"));
        EXPECT_EQ(v.kind, Messages::Kind::Warning);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(Shop, DeleteRemovesOnlyItsTicketsRows)
{
    ring(A, "8001", {"S01", "G01"});
    ring(B, "8001", {"G01"});
    // Both tickets leave something owed, so B has a row in every table the loop below checks, ysfx
    // included.
    ASSERT_TRUE(checkout(db(), ticket(A), pay("157.3", "100", "0", true)).ok());
    ASSERT_TRUE(checkout(db(), ticket(B), pay("72.3", "0", "50", true)).ok());
    const Decimal ye = memberColumn("ye"), zxf = memberColumn("zxf"), zjf = memberColumn("zjf");
    const Decimal stock = stockOf("G01");

    ASSERT_TRUE(deleteTicket(db(), A).ok());
    for (const char *table : {"xsglz", "xsglc", "xsfx", "ysfx"}) {
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where dh=?").arg(QLatin1String(table)),
                        {A}), 0) << table;
        EXPECT_GT(count(QStringLiteral("select count(*) from %1 where dh=?").arg(QLatin1String(table)),
                        {B}), 0) << table;
    }
    // Nothing is given back by deleting.
    EXPECT_EQ(memberColumn("ye"), ye);
    EXPECT_EQ(memberColumn("zxf"), zxf);
    EXPECT_EQ(memberColumn("zjf"), zjf);
    EXPECT_EQ(stockOf("G01"), stock);

    const QStringList before = snapshot();
    // Once deleted, the ticket is missing for both actions, and neither changes anything.
    EXPECT_EQ(deleteTicket(db(), A).reason, Reason::TicketMissing);
    EXPECT_EQ(unaudit(db(), A).reason, Reason::TicketMissing);
    EXPECT_EQ(snapshot(), before);
}

TEST(PaymentColumns, FirstVersionFileGainsThemWithWhatItsUnauditGaveBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("YKTData1.mdb");
    ASSERT_TRUE(DbBuilder::createDatabase(path));
    {
        // The file as the first version made it, with a settled and a held ticket.
        sqlite3 *h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
        // This remakes xsglz in the first layout without the payment columns, drops the danwei
        // receipt columns and marks version 1. It then adds a member with a settled ticket
        // carrying hjje and bcjf and a held one, as raw stored integers.
        const char *script =
            "DROP TABLE xsglz;"
            "CREATE TABLE xsglz (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " shbj TEXT NOT NULL DEFAULT '', dh TEXT NOT NULL DEFAULT '',"
            " rq TEXT NOT NULL DEFAULT '', kdrq TEXT NOT NULL DEFAULT '',"
            " hybm TEXT NOT NULL DEFAULT '', hymc TEXT NOT NULL DEFAULT '',"
            " hjsl DEC4 NOT NULL DEFAULT 0, hjje DEC4 NOT NULL DEFAULT 0,"
            " bcjf DEC4 NOT NULL DEFAULT 0, jsr TEXT NOT NULL DEFAULT '',"
            " zhidan TEXT NOT NULL DEFAULT '', bz TEXT NOT NULL DEFAULT '');"
            "CREATE INDEX idx_xsglz_dh ON xsglz(dh);"
            "ALTER TABLE danwei DROP COLUMN xpdk;"
            "ALTER TABLE danwei DROP COLUMN xpdyj;"
            "PRAGMA user_version = 1;"
            "INSERT INTO kh (bm, mc, ye, zxf, zjf) VALUES ('8001', '李娟', 0, 1572500, 229500);"
            "INSERT INTO xsglz (shbj, dh, hybm, hymc, hjje, bcjf)"
            " VALUES ('已审核', 'XS202403010001', '8001', '李娟', 1572500, 229500);"
            "INSERT INTO xsglz (shbj, dh, hybm, hymc, hjje) VALUES ('未审核', 'XS202403010002', '8001', '李娟', 500000);";
        char *error = nullptr;
        // sqlite3_exec fills in the error text only on failure, so it is shown only when the
        // assertion fails.
        ASSERT_EQ(sqlite3_exec(h, script, nullptr, nullptr, &error), SQLITE_OK) << error;
        sqlite3_close(h);
    }
    Db db(path);
    ASSERT_EQ(db.open(), Db::OpenStatus::Ok);
    EXPECT_EQ(db.scalar(Sql("PRAGMA user_version")).toInt(), DbBuilder::schemaVersion);
    // The upgrade gives the settled ticket kfk = hjje, xjfk 0 and yse = hjje, while the held
    // ticket gets zeros.
    EXPECT_EQ(db.scalar(Sql("select kfk || '/' || xjfk || '/' || yse from xsglz where dh=?",
                            {"XS202403010001"})).toString(), QStringLiteral("1572500/0/1572500"));
    EXPECT_EQ(db.scalar(Sql("select kfk + xjfk + yse from xsglz where dh=?", {"XS202403010002"}))
                  .toInt(), 0);
    // Its un-audit gives the ticket total back, as it always did.
    ASSERT_TRUE(unaudit(db, "XS202403010001").ok());
    // Un-auditing returns kfk 1572500 to ye (0 → 1572500), takes it off zxf (1572500 → 0) and
    // takes bcjf off zjf (229500 → 0).
    EXPECT_EQ(db.scalar(Sql("select ye || '/' || zxf || '/' || zjf from kh where bm='8001'")).toString(),
              QStringLiteral("1572500/0/0"));
    // Its columns now come in the same order as in a new file.
    Statement st(db, Sql("select * from xsglz"));
    QStringList names;
    for (int i = 0; i < st.columnCount(); ++i)
        names << st.columnName(i);
    // Only the last three names are compared; they must be the payment columns, in the same order
    // as in a new file.
    EXPECT_EQ(names.mid(names.size() - 3), (QStringList{"kfk", "xjfk", "yse"}));
}
