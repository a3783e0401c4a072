// What every posting shares: transactions that nest, the posting runner, day numbers.
#include "support/TestDb.h"

#include "data/Posting.h"

namespace {

int categories(Db &db) { return db.scalar(Sql("select count(*) from lb")).toInt(); }

void addCategory(Db &db, const char16_t *name)
{
    db.exec(Sql("insert into lb (lb) values (?)", {name}));
}

bool hasCategory(Db &db, const char16_t *name)
{
    return db.scalar(Sql("select 1 from lb where lb = ?", {name})).isValid();
}

}  // namespace

TEST(Transactions, AnInnerScopeIsUndoneAloneOrWithTheOuterOne)
{
    TestDb t;
    Db &db = t.db();
    const int before = categories(db);

    // The inner step fails: its row goes, the outer work before and after it stays.
    {
        Transaction outer(db);
        addCategory(db, u"染发");
        try {
            Transaction inner(db);
            addCategory(db, u"烫发");
            db.exec(Sql("insert into no_such_table values (1)"));
            inner.commit();
            ADD_FAILURE() << "the inner statement should have failed";
        } catch (const DbError &) {
        }
        addCategory(db, u"护理");
        outer.commit();
    }
    EXPECT_TRUE(hasCategory(db, u"染发"));
    EXPECT_FALSE(hasCategory(db, u"烫发"));
    EXPECT_TRUE(hasCategory(db, u"护理"));

    // A committed inner scope is only kept for the outer one: the outer rollback takes it too.
    {
        Transaction outer(db);
        addCategory(db, u"美甲");
        {
            Transaction inner(db);
            addCategory(db, u"美睫");
            inner.commit();
            // Three levels deep, committed all the way up but the outermost.
            Transaction third(db);
            addCategory(db, u"纹绣");
            third.commit();
        }
        EXPECT_TRUE(hasCategory(db, u"美睫"));
    }
    EXPECT_FALSE(hasCategory(db, u"美甲"));
    EXPECT_FALSE(hasCategory(db, u"美睫"));
    EXPECT_FALSE(hasCategory(db, u"纹绣"));
    EXPECT_EQ(categories(db), before + 2);

    // After all that the connection starts a fresh outermost transaction.
    {
        Transaction again(db);
        addCategory(db, u"美甲");
        again.commit();
    }
    EXPECT_TRUE(hasCategory(db, u"美甲"));

    // Committing the outer scope while an inner one is open is a fault of the caller, refused.
    {
        Transaction outer(db);
        addCategory(db, u"足疗");
        Transaction inner(db);
        EXPECT_THROW(outer.commit(), DbError);
    }
    EXPECT_FALSE(hasCategory(db, u"足疗"));
}

TEST(Transactions, AClosedConnectionForgetsItsOpenScopes)
{
    TestDb t;
    Db &db = t.db();
    {
        Transaction tx(db);
        addCategory(db, u"染发");
        db.close();  // maintenance closes the connection: the transaction is gone with it
    }
    EXPECT_FALSE(hasCategory(db, u"染发"));
    Transaction tx(db);  // a fresh outermost transaction, not a savepoint of a dead one
    addCategory(db, u"染发");
    tx.commit();
    EXPECT_TRUE(hasCategory(db, u"染发"));
}

TEST(Postings, CommitOnlyWhenDoneAndReportDatabaseErrors)
{
    TestDb t;
    Db &db = t.db();
    const int before = categories(db);
    const struct {
        const char16_t *name;
        PostResult (*end)(Db &);
        PostResult::Status status;
        bool kept;
    } cases[] = {
        {u"染发", [](Db &) { return PostResult::done(7); }, PostResult::Status::Done, true},
        {u"烫发",
         [](Db &) {
             return PostResult::refused(3, QStringLiteral("应收金额不可为零！"),
                                        Messages::Kind::Info, QStringLiteral("qk"));
         },
         PostResult::Status::Refused, false},
        {u"护理", [](Db &) { return PostResult::question(4, QStringLiteral("是否重新支付？")); },
         PostResult::Status::Question, false},
        {u"美甲",
         [](Db &db) {
             db.exec(Sql("insert into no_such_table values (1)"));
             return PostResult::done();
         },
         PostResult::Status::DatabaseError, false},
    };
    for (const auto &c : cases) {
        const PostResult r = Posting::run(db, [&](Db &db) {
            addCategory(db, c.name);
            return c.end(db);
        });
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(hasCategory(db, c.name), c.kept);
    }
    EXPECT_EQ(categories(db), before + 1);

    const PostResult refused = Posting::run(db, [](Db &) {
        return PostResult::refused(3, QStringLiteral("应收金额不可为零！"), Messages::Kind::Info,
                                   QStringLiteral("qk"));
    });
    EXPECT_EQ(refused.reason, 3);
    EXPECT_EQ(refused.field, QStringLiteral("qk"));
    const PostResult failed = Posting::run(db, [](Db &db) {
        db.exec(Sql("insert into no_such_table values (1)"));
        return PostResult::done();
    });
    EXPECT_TRUE(failed.isDatabaseError());
    EXPECT_EQ(failed.kind, Messages::Kind::Error);
    // The database's own text, in its own words.
    if (t.onServer())
        EXPECT_TRUE(failed.message.contains(QStringLiteral("\"no_such_table\" does not exist")))
            << failed.message.toStdString();
    else
        EXPECT_EQ(failed.message, QStringLiteral("no such table: no_such_table"));

    // A posting inside another: its refusal undoes its own rows, the outer one goes on.
    const PostResult outer = Posting::run(db, [](Db &db) {
        addCategory(db, u"足疗");
        const PostResult inner = Posting::run(db, [](Db &db) {
            addCategory(db, u"纹绣");
            return PostResult::refused(1, QStringLiteral("no"));
        });
        return inner.ok() ? PostResult::refused(2, QStringLiteral("inner went through"))
                           : PostResult::done();
    });
    EXPECT_TRUE(outer.ok());
    EXPECT_TRUE(hasCategory(db, u"足疗"));
    EXPECT_FALSE(hasCategory(db, u"纹绣"));
}

TEST(Postings, MessagesShowWithTheirCaptionAndQuestionsAreAsked)
{
    Messages::Recorder rec;
    rec.answer(Messages::Answer::No);
    EXPECT_FALSE(Posting::show(PostResult::done()));
    EXPECT_FALSE(Posting::show(PostResult::refused(1, "a", Messages::Kind::Warning)));
    EXPECT_FALSE(Posting::show(PostResult::databaseError("disk I/O error")));
    EXPECT_FALSE(Posting::show(PostResult::question(2, "b")));  // answered No
    EXPECT_TRUE(Posting::show(PostResult::question(2, "c")));   // Yes by default
    ASSERT_EQ(rec.entries().size(), 4);
    EXPECT_EQ(rec.entries()[0].caption, QStringLiteral("警告"));
    EXPECT_EQ(rec.entries()[1].caption, QStringLiteral("错误"));
    EXPECT_EQ(rec.entries()[1].text, QStringLiteral("disk I/O error"));
    EXPECT_EQ(rec.entries()[2].kind, Messages::Kind::Question);
}

TEST(DayNumbers, OneAboveTheHighestOfTheDayInEveryPlaceAtMost9999)
{
    TestDb t;
    Db &db = t.db();
    Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    const QList<DayNumbering::Place> places{{"yffx"}, {"fkfx"}};
    const struct {
        QStringList first;   // numbers in yffx.dh
        QStringList second;  // numbers in fkfx.dh
        const char *next;    // empty: refused
    } cases[] = {
        {{}, {}, "YF202403050001"},
        {{"YF202403050009"}, {}, "YF202403050010"},
        {{"YF202403050999", "YF202403050003"}, {}, "YF202403051000"},
        // The highest wins wherever it is kept: a number deleted from one place but alive in
        // another is never issued again.
        {{"YF202403050002"}, {"YF202403050006"}, "YF202403050007"},
        {{"YF202403050008"}, {"YF202403050006"}, "YF202403050009"},
        // Other kinds, other days and texts that are not a counter do not count.
        {{"XS202403050007", "YF202403040042", "YF20240305abcd", "YF2024030500011"},
         {"YS202403059999"},
         "YF202403050001"},
        {{"YF202403059998"}, {}, "YF202403059999"},
        {{"YF202403059999"}, {}, ""},
        {{}, {"YF202403059999"}, ""},
    };
    for (const auto &c : cases) {
        db.exec(Sql("delete from yffx"));
        db.exec(Sql("delete from fkfx"));
        for (const QString &dh : c.first)
            db.exec(Sql("insert into yffx (dh) values (?)", {dh}));
        for (const QString &dh : c.second)
            db.exec(Sql("insert into fkfx (dh) values (?)", {dh}));
        const DayNumber n = DayNumbering::next(db, "YF", places);
        EXPECT_EQ(n.dh, QString::fromLatin1(c.next)) << c.first.join(',').toStdString();
        EXPECT_EQ(n.refusal, *c.next ? QString() : QStringLiteral("每天录入不可超过9999单！"));
        EXPECT_EQ(n.ok(), *c.next != 0);
    }

    // After a number just used: its counter goes on under today's date, unless a higher one
    // of today is already in use.
    db.exec(Sql("delete from yffx"));
    db.exec(Sql("delete from fkfx"));
    EXPECT_EQ(DayNumbering::following(db, "YF", places, "YF202403040005").dh,
              QStringLiteral("YF202403050006"));
    db.exec(Sql("insert into yffx (dh) values (?)", {"YF202403050011"}));
    EXPECT_EQ(DayNumbering::following(db, "YF", places, "YF202403050003").dh,
              QStringLiteral("YF202403050012"));
    EXPECT_FALSE(DayNumbering::following(db, "YF", places, "YF202403059999").ok());
}
