// Line arithmetic: member discount on "打折" items, amount, points, cost and gross profit, the
// reprice on a change of member and the line-edit dialog's values; and the line actions of the
// ticket screen on the database.
#include "support/ConsumptionFixture.h"

using namespace TicketPricing;

TEST(TicketPricingRules, UnitPriceAppliesTheDiscountOnlyToDiscountedItems)
{
    const struct {
        const char *yjg;
        const char *zk;
        const char16_t *zkbj;
        const char *jg;
    } cases[] = {
        {"12.35", "0.85", u"打折", "10.50"},  // 10.4975
        {"10.05", "0.5", u"打折", "5.03"},    // 5.025: halves away from zero
        {"100", "0.8", u"打折", "80"},
        {"50", "1.1", u"打折", "55"},         // a level rate above 1 makes it dearer
        {"12.35", "0.85", u"不打折", "12.35"},
        {"12.35", "0.85", u"未知", "12.35"},
        {"12.35", "0.85", u"", "12.35"},
        {"12.35", "0.85", u"打折 ", "12.35"},  // only the exact flag
    };
    for (const auto &c : cases)
        EXPECT_EQ(unitPrice(money(c.yjg), money(c.zk), QString::fromUtf16(c.zkbj)), money(c.jg))
            << c.yjg << " x " << c.zk;
}

TEST(TicketPricingRules, NewLineCarriesAmountPointsCostAndProfit)
{
    Goods mask{QStringLiteral("洗护用品"), "G02", QStringLiteral("发膜"), QStringLiteral("盒"), QStringLiteral("打折"), money("12.35"),
               money("6.125"), money("1")};
    const struct {
        const char *zk;
        const char16_t *level;
        const char *jg, *bcjf, *cbje, *maoli;
    } cases[] = {
        {"0.85", u"金卡", "10.50", "10.50", "6.13", "4.37"},
        {"1", u"无卡顾客", "12.35", "0", "6.13", "6.22"},  // customers without a card earn none
    };
    for (const auto &c : cases) {
        const Line l = priceNewLine(mask, money(c.zk), QString::fromUtf16(c.level));
        EXPECT_EQ(l.bj, Unsaved);
        EXPECT_EQ(l.sl, money("1"));
        EXPECT_EQ(l.yjg, money("12.35"));
        EXPECT_EQ(l.zk, money(c.zk));
        EXPECT_EQ(l.jg, money(c.jg));
        EXPECT_EQ(l.je, money(c.jg));
        EXPECT_EQ(l.bcjf, money(c.bcjf));
        EXPECT_EQ(l.cbje, money(c.cbje));
        EXPECT_EQ(l.maoli, money(c.maoli));
    }
}

TEST(TicketPricingRules, LineEditRecomputesFromQuantityAndPrice)
{
    Goods item{QStringLiteral("洗护用品"), "G09", QStringLiteral("精油"), QStringLiteral("瓶"), QStringLiteral("不打折"), money("68"), money("30"),
               money("0.1")};
    const struct {
        const char *sl, *jg;
        const char *je, *cbje, *maoli, *bcjf;
    } cases[] = {
        {"3", "68", "204", "90", "114", "20.40"},
        {"-1", "68", "-68", "-30", "-38", "-6.80"},  // a return
        {"0", "68", "0", "0", "0", "0"},              // the price dialog accepts 0
        {"2", "33.333", "66.66", "60", "6.66", "6.67"},  // price kept to two places first
    };
    for (const auto &c : cases) {
        // A walk-in line has no points; the dialog gives it amount x points factor.
        Line l = priceNewLine(item, money("1"), NoCardLevel);
        ASSERT_TRUE(l.bcjf.isZero());
        applyEdit(l, money(c.sl), money(c.jg));
        EXPECT_EQ(l.sl, money(c.sl));
        EXPECT_EQ(l.je, money(c.je)) << c.sl << " x " << c.jg;
        EXPECT_EQ(l.cbje, money(c.cbje));
        EXPECT_EQ(l.maoli, money(c.maoli));
        EXPECT_EQ(l.bcjf, money(c.bcjf));
    }
    EXPECT_EQ(checkEdit(EditMode::Quantity, money("0")), ZeroQuantity);
    EXPECT_EQ(checkEdit(EditMode::Quantity, money("0.001")), ZeroQuantity);  // saved as 0.00
    EXPECT_TRUE(checkEdit(EditMode::Price, money("0")).isEmpty());
    EXPECT_TRUE(checkEdit(EditMode::Quantity, money("-1")).isEmpty());
}

TEST_F(Shop, LookupsNeedExactlyOneRow)
{
    EXPECT_TRUE(findGoods(db(), "G01"));
    EXPECT_FALSE(findGoods(db(), "G0"));  // no partial codes
    EXPECT_TRUE(findMember(db(), "8001"));
    addMember("8001", "", u"李娟二", u"金卡", "0.9", "0", "0", "0");
    EXPECT_FALSE(findMember(db(), "8001"));  // two cards, one number: no member
}

TEST_F(Shop, LineActionsWriteTheLinesOfTheirTicketOnly)
{
    const QString mine = "XS202403050001", other = "XS202403050002";
    ring(mine, "8001", {"S01", "G01", "G02"});
    ring(other, "8001", {"G02"});
    EXPECT_EQ(addLine(db(), mine, Goods{}, money("1"), NoCardLevel).refusal, NoGoods);

    Totals tt = totals(db(), mine);
    EXPECT_EQ(tt.sl, money("3"));
    EXPECT_EQ(tt.je, money("167.75"));    // 85 + 72.25 + 10.50
    EXPECT_EQ(tt.bcjf, money("33.45"));   // 8.50 + 14.45 + 10.50

    // The member changes to the walk-in customer: every line of this ticket, no other.
    ASSERT_TRUE(saveLineEdit(db(), lines(db(), mine)[2].id, EditMode::Price, money("1"),
                             money("9.99")).isEmpty());
    EXPECT_EQ(repriceLines(db(), mine, money("1"), NoCardLevel), 3);
    tt = totals(db(), mine);
    EXPECT_EQ(tt.je, money("184.60"));    // 100 + 72.25 + 12.35: the typed price is replaced
    EXPECT_TRUE(tt.bcjf.isZero());
    EXPECT_EQ(totals(db(), other).je, money("10.50"));

    // The quantity dialog refuses 0 and writes nothing.
    const qint64 first = lines(db(), mine)[0].id;
    EXPECT_EQ(saveLineEdit(db(), first, EditMode::Quantity, money("0"), money("100")),
              ZeroQuantity);
    EXPECT_EQ(lines(db(), mine)[0].sl, money("1"));

    // A reopened ticket keeps a removed line as "ds", out of its totals.
    removeLine(db(), first, TicketMode::Reopened);
    EXPECT_EQ(text("select bj from xsglc where id=?", {first}), Removed);
    EXPECT_EQ(totals(db(), mine).je, money("84.60"));
    removeLine(db(), lines(db(), mine)[0].id, TicketMode::New);
    EXPECT_EQ(count("select count(*) from xsglc where dh=?", {mine}), 2);
}
