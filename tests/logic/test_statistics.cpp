// Sales and purchase statistics, their detail conditions, and employee commission.
#include "support/TestDb.h"

#include "logic/finance/statistics.h"

using namespace Statistics;

namespace {

// Dereferences the parse result without a check, so every text handed in must be a valid decimal;
// quantities, amounts and expected values all pass through here.
Decimal money(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

// One xsfx row as literal texts; cbje defaults to "0", so a sale given with seven fields has no
// cost and its maoli equals its je, as the 30 / 0 / 30 line of the literal-filter test shows.
struct Sale {
    const char *rq;
    const char16_t *hybm;
    const char16_t *jsr;
    const char *txm;
    const char16_t *ppgg;
    const char *sl;
    const char *je;
    const char *cbje = "0";
};

// Every sale goes under the same dh with unit 次, an empty hymc and jg 0, so only the fields of
// Sale vary between rows; maoli is stored as je minus cbje, e.g. 30 − 5 = 25.
void addSale(Db &db, const Sale &s)
{
    const Decimal je = money(s.je);
    const Decimal cb = money(s.cbje);
    db.exec(Sql(QStringLiteral("insert into xsfx(dh,rq,hybm,hymc,jsr,txm,ppgg,dw,sl,jg,je,cbje,maoli)"
                               " values('XS1',?,?,'',?,?,?,'次',?,0,?,?,?)"),
                {QString::fromLatin1(s.rq), QString::fromUtf16(s.hybm), QString::fromUtf16(s.jsr),
                 QString::fromLatin1(s.txm), QString::fromUtf16(s.ppgg), money(s.sl), je, cb,
                 je - cb}));
}

// Writes a goods row carrying slt and jet, the rates commission reads: the worked example below
// gives 3 units × slt 2 = 6 and amount 100 × jet 0.1 = 10.
void addGoods(Db &db, const char *txm, const char16_t *ppgg, const char *slt, const char *jet,
              const char16_t *dw = u"次")
{
    db.exec(Sql(QStringLiteral("insert into sp(txm,ppgg,dw,slt,jet) values(?,?,?,?,?)"),
                {QString::fromLatin1(txm), QString::fromUtf16(ppgg), QString::fromUtf16(dw),
                 money(slt), money(jet)}));
}

// One cgfx row as texts; of shbj only the first character is read.
struct Purchase {
    const char *shbj;
    const char *rq;
    const char16_t *ghs;
    const char16_t *jsr;
    const char *txm;
    const char16_t *ppgg;
    const char *sl;
    const char *je;
};

// A shbj starting with 'y' is stored as 已审核 and anything else as 未审核; the unit is always 瓶 and no
// cost is written, which is why purchase lines show 0 for cost and margin.
void addPurchase(Db &db, const Purchase &p)
{
    db.exec(Sql(QStringLiteral("insert into cgfx(shbj,rq,ghs,jsr,txm,ppgg,dw,sl,je)"
                               " values(?,?,?,?,?,?,'瓶',?,?)"),
                {p.shbj[0] == 'y' ? QStringLiteral("已审核") : QStringLiteral("未审核"),
                 QString::fromLatin1(p.rq), QString::fromUtf16(p.ghs), QString::fromUtf16(p.jsr),
                 QString::fromLatin1(p.txm), QString::fromUtf16(p.ppgg), money(p.sl),
                 money(p.je)}));
}

// A small shop's winter: two members, two employees, a return, a walk-in sale, and days on both
// sides of the year end.
void addWinterSales(Db &db)
{
    // A01 always costs 5 per unit and B02 15 per unit; the B02 row with −1 is the return, member 0
    // is the walk-in, and the first two rows fall before the year end.
    const Sale sales[] = {
        {"2023-12-30", u"8001", u"王敏", "A01", u"洗剪吹", "1", "30", "5"},
        {"2023-12-31", u"8001", u"李娟", "A01", u"洗剪吹", "2", "60", "10"},
        {"2024-01-01", u"8002", u"王敏", "A01", u"洗剪吹", "1", "30", "5"},
        {"2024-01-01", u"8002", u"王敏", "B02", u"护发素", "3", "90", "45"},
        {"2024-01-02", u"8002", u"王敏", "B02", u"护发素", "-1", "-30", "-15"},
        {"2024-01-02", u"0", u"李娟", "A01", u"洗剪吹", "1", "30", "5"},
        {"2024-01-05", u"8001", u"李娟", "B02", u"护发素", "1", "30", "15"},
    };
    for (const Sale &s : sales)
        addSale(db, s);
}

// Renders each line as fenzu|txm|zsl|zje|zcb|zmaoli, joined by spaces; ppgg is left out, and an
// ungrouped line has an empty fenzu, hence the leading bar in the expected texts.
QString linesText(const std::vector<Line> &lines)
{
    QStringList out;
    for (const Line &l : lines)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(l.fenzu, l.txm, l.zsl.plain(), l.zje.plain(), l.zcb.plain(),
                        l.zmaoli.plain());
    return out.join(QLatin1Char(' '));
}

// The rows behind a summary line, summed as the detail list sums them.
std::pair<Decimal, Decimal> detailSums(Db &db, Source source, const Filter &f, const Line &l)
{
    // Appends the condition detail() builds for the line to a plain sum over the source's table,
    // so the check runs the very condition the detail list uses.
    Statement st(db, Sql(QStringLiteral("select sum(sl),sum(je) from ") + tableOf(source))
                         .add(detail(source, f, l).sql()));
    // An aggregate without GROUP BY yields exactly one row, so a single step reaches it.
    st.next();
    // The sums are over the raw scaled integers stored in the table, so fromRaw turns them back
    // into decimals comparable with the line's zsl and zje.
    return {Decimal::fromRaw(st.integer(0)), Decimal::fromRaw(st.integer(1))};
}

}  // namespace

// Ungrouped, A01 sums 1 + 2 + 1 + 1 = 5 units, 150, cost 25, margin 125; B02 sums 3 − 1 + 1 = 3,
// 90, 45, 45, because the return nets off inside its item.
TEST(SalesStatistics, SumsPerItemGroupedOrNot)
{
    TestDb t;
    addWinterSales(t.db());
    struct Case {
        const char *what;
        Filter filter;
        const char16_t *expected;
    };
    Filter none;
    Filter byMember;
    byMember.grouping = Grouping::ByParty;
    Filter byEmployee;
    byEmployee.grouping = Grouping::ByEmployee;
    Filter returns;
    // Returns keeps only the negative B02 row; Kind::Out drops it, giving B02 3 + 1 = 4 units at
    // 120.
    returns.kind = Kind::Returns;
    Filter sales;
    sales.kind = Kind::Out;
    Filter yearEnd;  // crosses the year end
    // Both ends are inclusive: A01 gets 2 + 1 units from the two days and B02 the 3 sold on the
    // second day.
    yearEnd.from = QStringLiteral("2023-12-31");
    yearEnd.to = QStringLiteral("2024-01-01");
    Filter filtered;  // text filters as contained text, grouped by employee
    // As contained text, 800 matches 8001 and 8002 but not the walk-in's 0, and 护发 matches only
    // 护发素, so only B02 lines remain.
    filtered.party = QStringLiteral("800");
    filtered.name = QStringLiteral("护发");
    filtered.grouping = Grouping::ByEmployee;
    // Groups sort by their text byte by byte, so member 0 precedes 8001 and the employees follow
    // the UTF-8 order of their names.
    const Case cases[] = {
        {"no grouping: the return reduces 护发素", none, u"|A01|5|150|25|125 |B02|3|90|45|45"},
        {"by member", byMember,
         u"0|A01|1|30|5|25 8001|A01|3|90|15|75 8001|B02|1|30|15|15 8002|A01|1|30|5|25 "
         u"8002|B02|2|60|30|30"},
        {"by employee", byEmployee,
         u"李娟|A01|3|90|15|75 李娟|B02|1|30|15|15 王敏|A01|2|60|10|50 王敏|B02|2|60|30|30"},
        {"returns only", returns, u"|B02|-1|-30|-15|-15"},
        {"sales only", sales, u"|A01|5|150|25|125 |B02|4|120|60|60"},
        {"period across the year end", yearEnd, u"|A01|3|90|15|75 |B02|3|90|45|45"},
        {"text filters", filtered, u"李娟|B02|1|30|15|15 王敏|B02|2|60|30|30"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linesText(compute(t.db(), Source::Sales, c.filter)),
                  QString::fromUtf16(c.expected));
    }
}

// The lines are summed and ordered outside SQL; they must be exactly what SQLite's own GROUP BY
// and ORDER BY give: texts ordered byte by byte (capitals before small letters, Chinese last),
// texts that are prefixes of others, and groups that differ only in one column.
TEST(SalesStatistics, LinesAreWhatGroupingInSqlGives)
{
    TestDb t;
    // Mixed case, a prefix pair (a / ab) and a digit suffix exercise byte-order sorting.
    const char *codes[] = {"a", "B", "ab", "A", "b1", "Z9"};
    // 洗 is a prefix of 洗剪吹, and Perm / perm differ only in case.
    const char16_t *names[] = {u"洗剪吹", u"护发素", u"洗", u"Perm", u"perm"};
    // The empty text serves as both a member code and an employee, so an empty group key is
    // covered.
    const char16_t *people[] = {u"王敏", u"李娟", u"Amy", u""};
    for (int i = 0; i < 120; ++i) {
        // Quantities run from −2 to 4, so zero and negative quantities occur.
        const QByteArray sl = QByteArray::number(i % 7 - 2);
        // Amounts keep cents and can be negative: i = 0 gives −20.35 and i = 1 gives 37 − 20 =
        // 17.35.
        const QByteArray je = QByteArray::number((i * 37) % 101 - 20) + ".35";
        // Rows with i divisible by 3 fall in the following month, outside the period set below;
        // member and employee cycle at different rates, so they pair up in many ways.
        addSale(t.db(), {i % 3 ? "2024-01-01" : "2024-02-01", people[i % 4], people[(i / 4) % 4],
                         codes[i % 6], names[(i / 6) % 5], sl.constData(), je.constData(), "1.1"});
    }
    for (Grouping g : {Grouping::None, Grouping::ByParty, Grouping::ByEmployee}) {
        Filter f;
        f.grouping = g;
        f.from = QStringLiteral("2024-01-01");
        f.to = QStringLiteral("2024-01-31");
        // The grouping column for the reference query; its trailing comma lets it be spliced
        // straight into the select list.
        const QString groupBy = g == Grouping::None      ? QString()
                                : g == Grouping::ByParty ? QStringLiteral("hybm,")
                                                         : QStringLiteral("jsr,");
        // The reference groups and orders by dw too, so goods differing only by unit must stay
        // separate lines even though dw is not shown.
        const QString keys = groupBy + QStringLiteral("txm,ppgg,dw");
        // Without grouping the reference selects an empty text where fenzu would be, matching
        // compute's empty fenzu; SQL's between is inclusive at both ends.
        Statement st(t.db(), Sql(QStringLiteral("select ") + (groupBy.isEmpty() ? "''," : groupBy)
                                 + QStringLiteral("txm,ppgg,sum(sl),sum(je),sum(cbje),sum(maoli)"
                                                  " from xsfx where rq between ? and ?"
                                                  " group by ") + keys
                                 + QStringLiteral(" order by ") + keys,
                             {f.from, f.to}));
        QStringList expected;
        while (st.next())
            expected << st.text(0) + QLatin1Char('|') + st.text(1) + QLatin1Char('|')
                            + st.text(2) + QLatin1Char('|')
                            + Decimal::fromRaw(st.integer(3)).plain() + QLatin1Char('|')
                            + Decimal::fromRaw(st.integer(4)).plain() + QLatin1Char('|')
                            + Decimal::fromRaw(st.integer(5)).plain() + QLatin1Char('|')
                            + Decimal::fromRaw(st.integer(6)).plain();
        // Unlike linesText this includes ppgg, so names sharing a code are told apart.
        QStringList got;
        for (const Line &l : compute(t.db(), Source::Sales, f))
            got << l.fenzu + QLatin1Char('|') + l.txm + QLatin1Char('|') + l.ppgg
                       + QLatin1Char('|') + l.zsl.plain() + QLatin1Char('|') + l.zje.plain()
                       + QLatin1Char('|') + l.zcb.plain() + QLatin1Char('|') + l.zmaoli.plain();
        // The generated rows must form more than ten groups, so the comparison cannot pass on
        // near-empty results.
        ASSERT_GT(expected.size(), 10);
        EXPECT_EQ(got, expected) << int(g);
    }
}

TEST(SalesStatistics, EmptyPeriodGivesNoLinesAndZeroTotals)
{
    TestDb t;
    addWinterSales(t.db());
    Filter f;
    // A single day without any sale.
    f.from = f.to = QStringLiteral("2024-06-01");
    const auto lines = compute(t.db(), Source::Sales, f);
    EXPECT_TRUE(lines.empty());
    // totalsOf over an empty vector still gives a zero zje.
    EXPECT_TRUE(totalsOf(lines).zje.isZero());
}

TEST(SalesStatistics, FilterTextIsTakenLiterally)
{
    TestDb t;
    // A % in the member code and a quote in the employee; no cost is given, so the line shows cost
    // 0 and margin 30.
    addSale(t.db(), {"2024-01-01", u"80%1", u"O'Neil", "A01", u"洗剪吹", "1", "30"});
    addSale(t.db(), {"2024-01-01", u"8001", u"王敏", "A01", u"洗剪吹", "1", "30"});
    Filter f;
    // Both texts must match as plain characters: the single expected line of quantity 1 counts
    // only the first sale.
    f.party = QStringLiteral("%");
    f.employee = QStringLiteral("O'N");
    EXPECT_EQ(linesText(compute(t.db(), Source::Sales, f)), QStringLiteral("|A01|1|30|0|30"));
}

// The rows behind every line add up to the line, whatever the 类型, text filters, grouping and
// period of the summary.
TEST(SalesStatistics, DetailOfEveryLineMatchesIt)
{
    TestDb t;
    addWinterSales(t.db());
    for (Grouping g : {Grouping::None, Grouping::ByParty, Grouping::ByEmployee}) {
        for (Kind k : {Kind::All, Kind::Out, Kind::Returns}) {
            Filter f;
            f.grouping = g;
            f.kind = k;
            // The one-character employee filter keeps only one employee's rows, and the period
            // starts on the second winter day, so the first row is cut off.
            f.employee = QStringLiteral("王");
            f.from = QStringLiteral("2023-12-31");
            f.to = QStringLiteral("2024-01-31");
            // Every combination of grouping and kind is checked on each line it yields, including
            // return lines whose sums are negative.
            for (const Line &l : compute(t.db(), Source::Sales, f)) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(int(g)).arg(int(k)).arg(l.fenzu,
                                                                                        l.txm)
                                 .toStdString());
                const auto [sl, je] = detailSums(t.db(), Source::Sales, f, l);
                EXPECT_EQ(sl, l.zsl);
                EXPECT_EQ(je, l.zje);
            }
        }
    }
}

TEST(SalesStatistics, DetailCarriesKindAndTextFiltersWithoutGrouping)
{
    TestDb t;
    addWinterSales(t.db());
    Filter f;
    // Sales only, for member 8002: its B02 return is dropped, leaving B02 at 3 / 90.
    f.kind = Kind::Out;
    f.party = QStringLiteral("8002");
    const auto lines = compute(t.db(), Source::Sales, f);
    ASSERT_EQ(linesText(lines), QStringLiteral("|A01|1|30|5|25 |B02|3|90|45|45"));
    // Without the 类型 and member conditions the detail of 护发素 would hold 2 / 60 (and 3 / 90
    // more of other members).
    const auto [sl, je] = detailSums(t.db(), Source::Sales, f, lines[1]);
    EXPECT_EQ(sl, money("3"));
    EXPECT_EQ(je, money("90"));
}

TEST(Commission, WorkedExampleAndReturns)
{
    TestDb t;
    addGoods(t.db(), "B02", u"护发素", "2", "0.1");
    addSale(t.db(), {"2024-01-01", u"8001", u"王敏", "B02", u"护发素", "3", "100"});
    // An empty filter covers every sale.
    auto result = commission(t.db(), {});
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].yuangong, QStringLiteral("王敏"));
    // 3 units × slt 2 = 6; 100 × jet 0.1 = 10; ztc is their sum.
    EXPECT_EQ(result[0].sltc, money("6"));
    EXPECT_EQ(result[0].jetc, money("10"));
    EXPECT_EQ(result[0].ztc, money("16"));

    // A return takes its share back.
    addSale(t.db(), {"2024-01-02", u"8001", u"王敏", "B02", u"护发素", "-1", "-40"});
    result = commission(t.db(), {});
    ASSERT_EQ(result.size(), 1u);
    // Net quantity 3 − 1 = 2 and amount 100 − 40 = 60 give 2 × 2 = 4 and 60 × 0.1 = 6.
    EXPECT_EQ(result[0].sltc, money("4"));
    EXPECT_EQ(result[0].jetc, money("6"));
    EXPECT_EQ(result[0].ztc, money("10"));
}

// Two goods rows with the same code, name and unit: the sale is matched once, to the first row.
TEST(Commission, GoodsRowsSharingTheirTextsDoNotCountASaleTwice)
{
    TestDb t;
    addGoods(t.db(), "B02", u"护发素", "2", "0.1");
    // Same texts, higher rates: matching this row as well would add 3 × 5 + 100 × 0.5 = 65 to the
    // 16.
    addGoods(t.db(), "B02", u"护发素", "5", "0.5");
    addSale(t.db(), {"2024-01-01", u"8001", u"王敏", "B02", u"护发素", "3", "100"});
    const auto result = commission(t.db(), {});
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].ztc, money("16"));
}

TEST(Commission, EmployeesPeriodAndUnmatchedSales)
{
    TestDb t;
    // A01 earns 1 per unit and nothing on its amount.
    addGoods(t.db(), "A01", u"洗剪吹", "1", "0");
    addGoods(t.db(), "B02", u"护发素", "2", "0.1");
    addGoods(t.db(), "C03", u"染发", "9", "0.5");  // never sold: no line for anybody
    addWinterSales(t.db());
    // A sale of an item that has no goods row (deleted since) earns nothing.
    addSale(t.db(), {"2024-01-01", u"8001", u"王敏", "Z99", u"旧项目", "1", "500"});

    CommissionFilter all;
    // Formats each employee as yuangong:sltc/jetc/ztc, in the order commission returns them.
    auto text = [&](const CommissionFilter &f) {
        QStringList out;
        for (const Commission &c : commission(t.db(), f))
            out << QStringLiteral("%1:%2/%3/%4")
                       .arg(c.yuangong, c.sltc.plain(), c.jetc.plain(), c.ztc.plain());
        return out.join(QLatin1Char(' '));
    };
    // 李娟: A01 2+1 → 3; B02 1 unit, 30 → 2 + 3. 王敏: A01 1+1 → 2; B02 3-1 units, 90-30 → 4 + 6.
    EXPECT_EQ(text(all), QStringLiteral("李娟:5/3/8 王敏:6/6/12"));
    CommissionFilter yearEnd;
    yearEnd.from = QStringLiteral("2023-12-31");
    yearEnd.to = QStringLiteral("2024-01-01");
    // Over the two days, one employee has only the A01 row of 2 units → 2/0/2; the other has A01 1
    // unit plus B02 3 units for 90 → 1 + 6 and 9, and the Z99 row adds nothing.
    EXPECT_EQ(text(yearEnd), QStringLiteral("李娟:2/0/2 王敏:7/9/16"));
    CommissionFilter wang;
    // Contained text again: 王 selects one of the two employees.
    wang.employee = QStringLiteral("王");
    EXPECT_EQ(text(wang), QStringLiteral("王敏:6/6/12"));
}

// Each product is taken to four places with halves to even, and products far beyond 64 bits of
// scaled value come out exact.
TEST(Commission, ProductsRoundHalfToEvenWithoutOverflow)
{
    struct Case {
        const char *sl, *slt, *je, *jet, *sltc, *jetc;
    };
    // 2.5 × 0.0001 = 0.00025 is a tie and goes to the even 0.0002, while 0.25 × 0.0003 = 0.000075
    // is past the half and becomes 0.0001.
    const Case cases[] = {
        {"0.5", "0.0001", "0", "0", "0", "0"},            // 0.00005 → 0.0000
        {"1.5", "0.0001", "0", "0", "0.0002", "0"},       // 0.00015 → 0.0002
        {"-1.5", "0.0001", "0", "0", "-0.0002", "0"},     // returns round alike
        {"2.5", "0.0001", "0.25", "0.0003", "0.0002", "0.0001"},
        {"0", "0", "1000000000", "0.01", "0", "10000000"},
        // 9·10^15 × 5·10^3 scaled: far past 64 bits before it is taken back to four places
        {"0", "0", "900000000000", "0.5", "0", "450000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sl) + " " + c.je);
        // A fresh database per case, since a sale is matched to the first goods row sharing its
        // texts and rows from earlier cases would come first.
        TestDb t;
        addGoods(t.db(), "A01", u"洗剪吹", c.slt, c.jet);
        addSale(t.db(), {"2024-01-01", u"8001", u"王敏", "A01", u"洗剪吹", c.sl, c.je});
        const auto result = commission(t.db(), {});
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result[0].sltc, money(c.sltc));
        EXPECT_EQ(result[0].jetc, money(c.jetc));
        // ztc is checked as the plain sum of the two rounded parts.
        EXPECT_EQ(result[0].ztc, money(c.sltc) + money(c.jetc));
    }
}

TEST(PurchaseStatistics, CountsOnlyAuditedLines)
{
    TestDb t;
    const Purchase lines[] = {
        // Taken back ("未审核") and entered again: only the entry in force counts.
        {"n", "2024-01-02", u"丽人", u"王敏", "B02", u"护发素", "10", "200"},
        {"y", "2024-01-02", u"丽人", u"王敏", "B02", u"护发素", "10", "200"},
        {"y", "2024-01-03", u"美源", u"李娟", "B02", u"护发素", "5", "90"},
        {"y", "2024-01-04", u"丽人", u"李娟", "B02", u"护发素", "-2", "-40"},
    };
    for (const Purchase &p : lines)
        addPurchase(t.db(), p);
    Filter f;
    // Only audited lines count: 10 + 5 − 2 = 13 units and 200 + 90 − 40 = 250; purchases carry no
    // cost, so cost and margin are 0.
    EXPECT_EQ(linesText(compute(t.db(), Source::Purchases, f)),
              QStringLiteral("|B02|13|250|0|0"));
    f.grouping = Grouping::ByParty;
    const auto bySupplier = compute(t.db(), Source::Purchases, f);
    // The supplier with the return nets to 10 − 2 = 8 units and 160.
    EXPECT_EQ(linesText(bySupplier), QStringLiteral("丽人|B02|8|160|0|0 美源|B02|5|90|0|0"));
    for (const Line &l : bySupplier) {
        const auto [sl, je] = detailSums(t.db(), Source::Purchases, f, l);
        EXPECT_EQ(sl, l.zsl);
        EXPECT_EQ(je, l.zje);
    }
    f.grouping = Grouping::ByEmployee;
    // Grouped by employee with returns only, just the −2 / −40 line remains.
    f.kind = Kind::Returns;
    EXPECT_EQ(linesText(compute(t.db(), Source::Purchases, f)),
              QStringLiteral("李娟|B02|-2|-40|0|0"));
}

TEST(IncomeExpense, CategoryChoosesTheColumn)
{
    IncomeExpense::Columns c;
    // 收入 fills se and zeroes ze; 支出, after its spaces are trimmed, fills ze and zeroes se, so each
    // accepted call sets both columns.
    ASSERT_TRUE(IncomeExpense::split(QStringLiteral("收入"), money("12.35"), &c));
    EXPECT_EQ(c.se, money("12.35"));
    EXPECT_TRUE(c.ze.isZero());
    ASSERT_TRUE(IncomeExpense::split(QStringLiteral(" 支出 "), money("8"), &c));
    EXPECT_TRUE(c.se.isZero());
    EXPECT_EQ(c.ze, money("8"));
    // A category that is neither is refused with false.
    EXPECT_FALSE(IncomeExpense::split(QStringLiteral("房租"), money("8"), &c));
}
