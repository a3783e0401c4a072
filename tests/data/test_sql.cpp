// Values are bound, never spliced: quotes, percent signs and underscores are ordinary characters.
#include "support/TestDb.h"

#include "data/Sql.h"

TEST(Sql, LinesJoinAndValuesFollowTheirPlaceholders)
{
    Sql sql("SELECT * FROM ghs");
    // Each add() starts a new line of the text, and addLike writes "<word> column like ? escape
    // '\'" and binds the filter escaped and wrapped in %, so "a%b" is bound as "%a\%b%" and
    // matches only a literal percent sign.
    sql.add("where rq>=? and rq<=?", {"2014-01-01", "2014-01-31"}).addLike("and", "mc", "a%b");
    EXPECT_EQ(sql.text(), QStringLiteral("SELECT * FROM ghs\nwhere rq>=? and rq<=?\n"
                                         "and mc like ? escape '\\'"));
    ASSERT_EQ(sql.values().size(), 3);
    EXPECT_EQ(sql.values().at(2).toString(), QStringLiteral("%a\\%b%"));
    // A Decimal is bound as its raw integer, four places scaled: 12.5 goes in as 125000.
    EXPECT_EQ(Sql("x", {Decimal::parseOrZero("12.5")}).values().at(0).toLongLong(), 125000);
}

TEST(Sql, SpecialCharactersAreStoredAndMatchedLiterally)
{
    TestDb t;
    Db &db = t.db();
    // "a_b" and "axb" stand side by side so an unescaped underscore, which like reads as any one
    // character, would return both.
    const QStringList names = {u"O'Brien 发廊"_qs, u"100% 纯天然"_qs, u"a_b"_qs, u"axb"_qs,
                               u"back\\slash"_qs, u"plain"_qs};
    for (const QString &n : names)
        db.exec(Sql("insert into ghs (mc) values (?)", {n}));

    const struct {
        QString filter;
        QStringList found;
    } cases[] = {
        {u"'"_qs, {u"O'Brien 发廊"_qs}},
        {u"%"_qs, {u"100% 纯天然"_qs}},
        {u"_"_qs, {u"a_b"_qs}},
        {u"\\"_qs, {u"back\\slash"_qs}},
        {u"O'B"_qs, {u"O'Brien 发廊"_qs}},
        {QString(), names},
    };
    // The last case's empty filter adds no condition at all, so every name comes back in insertion
    // order.
    for (const auto &c : cases) {
        Dataset &ds = t.dm->AQghs1;
        // The same dataset is rebuilt for each case; "order by id" keeps the insertion order the
        // expected lists are written in.
        ds.rebuild(Sql("SELECT * FROM ghs").addLike("where", "mc", c.filter).add("order by id"));
        QStringList found;
        for (ds.first(); !ds.eof(); ds.next())
            found << ds.text("mc");
        EXPECT_EQ(found, c.found) << c.filter.toStdString();
    }
}

TEST(Sql, AnEmptyFilterAddsNoConditionAndBlanksAreSearchedFor)
{
    TestDb t;
    for (const char16_t *n : {u"甲 乙", u"丙", u""})
        t.db().exec(Sql("insert into ghs (mc) values (?)", {n}));
    struct Case {
        QString first, second;
        const char *text;
        int found;
    };
    // An empty filter is skipped without a trace in the text, while a lone blank is searched for
    // like any other character and finds only "甲 乙".
    const Case cases[] = {
        {QString(), QString(), "", 3},
        {QString(), u"丙"_qs, "where mc like ? escape '\\'", 1},
        {u" "_qs, QString(), "where mc like ? escape '\\'", 1},  // a blank is a character
        {u"甲"_qs, u"乙"_qs, "where mc like ? escape '\\'\nand mc like ? escape '\\'", 1},
    };
    for (const Case &c : cases) {
        Where where;
        where.like("mc", c.first).like("mc", c.second);
        EXPECT_EQ(where.sql().text(), QString::fromUtf8(c.text));
        Dataset &ds = t.dm->AQghs1;
        ds.rebuild(Sql("SELECT * FROM ghs").add(where.sql()).add("order by id"));
        EXPECT_EQ(ds.recordCount(), c.found) << c.first.toStdString() << c.second.toStdString();
    }
    // The first condition present opens with "where", whichever filter it came from.
    EXPECT_TRUE(Where().like("mc", "").equals("lb", "x").sql().text().startsWith("where lb=?"));
}

TEST(Sql, MismatchedPlaceholdersAreAnError)
{
    TestDb t;
    // A placeholder left without a value, or a value left without a placeholder, throws DbError
    // instead of running.
    EXPECT_THROW(t.db().exec(Sql("select * from ghs where mc=?")), DbError);
    EXPECT_THROW(t.db().exec(Sql("select * from ghs", {"extra"})), DbError);
}
