// The money and quantity input rule: full-width forms, what may stand in a field while it is
// entered, what reads as a number, and the rounding of extra decimals.
#include "data/NumberText.h"

#include <gtest/gtest.h>

namespace {

using NumberText::Minus;
using NumberText::Rule;

TEST(NumberText, FullWidthFormsBecomeAscii)
{
    EXPECT_EQ(NumberText::normalized(QStringLiteral("９９")), "99");
    EXPECT_EQ(NumberText::normalized(QStringLiteral("１２．５")), "12.5");
    EXPECT_EQ(NumberText::normalized(QStringLiteral("－５")), "-5");
    EXPECT_EQ(NumberText::normalized(QStringLiteral("３。５")), "3.5");  // Chinese punctuation
    // Nothing else is touched: a thousands separator or a letter stays what it is.
    EXPECT_EQ(NumberText::normalized(QStringLiteral("1，000e")), QStringLiteral("1，000e"));
}

TEST(NumberText, WhatMayStandInAFieldFollowsItsRule)
{
    const Rule plain{Minus::None, 2};
    const Rule leading{Minus::Leading, 2};
    const Rule anywhere{Minus::Anywhere, 1};
    const struct {
        const char *text;
        bool plain, leading, anywhere;
    } cases[] = {
        {"", true, true, true},
        {"12.5", true, true, true},
        {".", true, true, true},
        {"1.2.3", false, false, false},
        {"-", false, true, true},
        {"-5", false, true, true},
        {"5-", false, false, true},
        {"--5", false, false, false},
        {"1e9", false, false, false},
        {"1,000", false, false, false},
        {" 5", false, false, false},
        {"+5", false, false, false},
    };
    for (const auto &c : cases) {
        const QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(NumberText::fits(t, plain), c.plain) << c.text;
        EXPECT_EQ(NumberText::fits(t, leading), c.leading) << c.text;
        EXPECT_EQ(NumberText::fits(t, anywhere), c.anywhere) << c.text;
    }
}

TEST(NumberText, ReadsOnlyWhatIsANumberAndNeverMakesZeroOfTheRest)
{
    const struct {
        const char16_t *text;
        const char *value;  // nullptr: not a number
    } cases[] = {
        {u"９９", "99"},
        {u"１２．５", "12.5"},
        {u"－５", "-5"},
        {u"12.34567", "12.3457"},
        {u"0", "0"},
        {u".5", "0.5"},
        {u"1e9", nullptr},
        {u"1,000", nullptr},
        {u"-", nullptr},
        {u".", nullptr},
        {u"", nullptr},
        {u"0-1.5", nullptr},
        {u"+5", nullptr},
        {u"99999999999999999999", nullptr},  // beyond what money can hold
    };
    for (const auto &c : cases) {
        const auto read = NumberText::read(QString::fromUtf16(c.text));
        if (!c.value) {
            EXPECT_FALSE(read.has_value()) << QString::fromUtf16(c.text).toStdString();
            continue;
        }
        ASSERT_TRUE(read.has_value()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(*read, Decimal::parse(QString::fromLatin1(c.value)).value());
    }
}

TEST(NumberText, ExtraDecimalsAreRoundedHalfAwayFromZeroByTheFirstDroppedOne)
{
    const struct {
        const char *text;
        int places;
        const char *rounded;
    } cases[] = {
        {"12.345", 2, "12.35"},
        {"12.3", 2, "12.3"},  // as typed when it has no more than the field keeps
        {"12", 2, "12"},
        {"2.44449", 2, "2.44"},  // not 2.4445 and then 2.45
        {"-0.125", 2, "-0.13"},
        {"12.34567", 1, "12.3"},
        {"157.25", 1, "157.3"},
        {"0.04", 1, "0.0"},
        {"12.345", -1, "12.345"},  // a rate keeps what was typed
        {"1.2.3", 2, "1.2.3"},     // not a number: left for the check to refuse
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberText::rounded(QString::fromLatin1(c.text), c.places),
                  QString::fromLatin1(c.rounded))
            << c.text << " / " << c.places;
    EXPECT_EQ(NumberText::rounded(QStringLiteral("１２．３４５"), 2), "12.35");
}

}  // namespace
