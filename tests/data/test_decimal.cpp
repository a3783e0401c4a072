/*
 * Tests Decimal, a signed 64-bit raw count of ten-thousandths (raw 123450 is 12.345), through
 * table-driven suites. The tables cover parsing valid and invalid text, products and quotients
 * taken to four places with halves to even, round2, round1 and round0 with halves away from zero,
 * and the format2, format1 and plain text forms. Each row pairs an input with the raw value or
 * text it must give. dec() turns a literal into a Decimal for the arithmetic and text cases.
 */
#include "data/Decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

// The top of the range: raw MaxRaw is 922337203685477.5807.
constexpr qint64 MaxRaw = std::numeric_limits<qint64>::max();

// A literal that fails to parse is reported as a failure of the test that used it, and zero stands
// in so the test runs to its end.
Decimal dec(const char *text)
{
    const auto d = Decimal::parse(QString::fromUtf8(text));
    EXPECT_TRUE(d.has_value()) << "not a number: " << text;
    return d.value_or(Decimal());
}

// ---------------------------------------------------------------------------------------------
// Parsing what is typed or stored.

struct ParseCase {
    const char *text;
    qint64 raw;
};

// Names a failing case in gtest's output.
std::ostream &operator<<(std::ostream &os, const ParseCase &c)
{
    return os << '"' << c.text << "\" -> " << c.raw;
}

class DecimalParseValid : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParseValid, GivesTheScaledValue)
{
    const ParseCase &c = GetParam();
    const auto d = Decimal::parse(QString::fromUtf8(c.text));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->raw(), c.raw);
    // parse and parseOrZero must agree on every valid text.
    EXPECT_EQ(Decimal::parseOrZero(QString::fromUtf8(c.text)).raw(), c.raw);
}

INSTANTIATE_TEST_SUITE_P(Decimal, DecimalParseValid, ::testing::Values(
    ParseCase{"0", 0},
    ParseCase{"12.345", 123450},
    ParseCase{"12.3", 123000},
    ParseCase{"  12.5\t", 125000},
    ParseCase{"+3", 30000},
    ParseCase{"-0.5", -5000},
    ParseCase{".5", 5000},
    ParseCase{"-.5", -5000},
    ParseCase{"5.", 50000},
    ParseCase{"007.10", 71000},
    ParseCase{"-0", 0},
    ParseCase{"0.0001", 1},
    ParseCase{"1234567.8901", 12345678901},
    // A fifth decimal is taken to four places with halves to even.
    ParseCase{"0.00005", 0},
    ParseCase{"0.00015", 2},
    ParseCase{"0.00025", 2},
    ParseCase{"0.000250001", 3},
    ParseCase{"0.00024999", 2},
    ParseCase{"-0.00015", -2},
    ParseCase{"-0.00025", -2},
    ParseCase{"1.99995", 20000},
    // The edge of the range.
    ParseCase{"922337203685477.5807", MaxRaw},
    ParseCase{"-922337203685477.5807", -MaxRaw},
    ParseCase{"922337203685477.58065", MaxRaw - 1},
    ParseCase{"0000000000000000000000000000001", 10000}));

class DecimalParseInvalid : public ::testing::TestWithParam<const char *> {};

TEST_P(DecimalParseInvalid, IsRefused)
{
    const QString text = QString::fromUtf8(GetParam());
    EXPECT_FALSE(Decimal::parse(text).has_value());
    EXPECT_TRUE(Decimal::parseOrZero(text).isZero());
}

// Besides malformed text, the tail is out of range. 922337203685477.58075 is halfway between raw
// ...5807 and ...5808 and rounds to the even ...5808, one past MaxRaw, so it is refused. By the
// same rule, ...58065 is taken as MaxRaw - 1.
INSTANTIATE_TEST_SUITE_P(Decimal, DecimalParseInvalid, ::testing::Values(
    "", "   ", "-", "+", ".", "-.", "+.", "1.2.3", "1..2", "1e5", "1.5e-05", "abc", "12a", "a12",
    "1,000", "1,5", "--1", "+-1", "1-", "- 1", "1 2", "0x10", "１２", "inf", "nan",
    // Beyond what four decimals in 64 bits can hold.
    "922337203685477.5808", "-922337203685477.5808", "922337203685477.58075",
    "922337203685478", "99999999999999999999999"));

// ---------------------------------------------------------------------------------------------
// Products and quotients: four places, halves to even.

struct ArithmeticCase {
    const char *a;
    const char *b;
    qint64 raw;
};

std::ostream &operator<<(std::ostream &os, const ArithmeticCase &c)
{
    return os << c.a << ", " << c.b << " -> " << c.raw;
}

class DecimalProduct : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(DecimalProduct, IsTakenToFourPlacesWithHalvesToEven)
{
    const ArithmeticCase &c = GetParam();
    // Each product is checked in both orders, so operand order must not change the rounding.
    EXPECT_EQ((dec(c.a) * dec(c.b)).raw(), c.raw);
    EXPECT_EQ((dec(c.b) * dec(c.a)).raw(), c.raw);
}

// Example: 0.85 x 12.35 is exactly 10.4975, raw 104975. 1.2345 squared is 1.52399025, which rounds
// up to 1.5240, raw 15240. In the last case the raw operands, 10^13 and 10^7, multiply to 10^20
// before the scale comes off, and the result 10^16 must still come out right.
INSTANTIATE_TEST_SUITE_P(Decimal, DecimalProduct, ::testing::Values(
    ArithmeticCase{"3", "2.5", 75000},
    ArithmeticCase{"0.85", "12.35", 104975},
    ArithmeticCase{"2", "12.5", 250000},
    ArithmeticCase{"5", "5", 250000},
    ArithmeticCase{"-2", "4", -80000},
    ArithmeticCase{"-2", "-4", 80000},
    ArithmeticCase{"0", "12.35", 0},
    ArithmeticCase{"0.0001", "0.5", 0},        // 0.00005: halves to the even 0
    ArithmeticCase{"0.0003", "0.5", 2},        // 0.00015 -> 0.0002
    ArithmeticCase{"0.0005", "0.5", 2},        // 0.00025 -> 0.0002
    ArithmeticCase{"0.0007", "0.5", 4},        // 0.00035 -> 0.0004
    ArithmeticCase{"-0.0003", "0.5", -2},
    ArithmeticCase{"-0.0005", "0.5", -2},
    ArithmeticCase{"0.0001", "0.6", 1},        // 0.00006: above the half
    ArithmeticCase{"0.0001", "0.4", 0},
    ArithmeticCase{"1.2345", "1.2345", 15240}, // 1.52399025
    // The raw product (10^20 scaled) exceeds 64 bits; the result does not.
    ArithmeticCase{"1000000000", "1000", 10000000000000000}));

class DecimalQuotient : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(DecimalQuotient, IsTakenToFourPlacesWithHalvesToEven)
{
    const ArithmeticCase &c = GetParam();
    EXPECT_EQ(dec(c.a).dividedBy(dec(c.b)).raw(), c.raw);
}

// Example: 1/3 is raw 3333 and 2/3 raw 6667, with signs following the usual rules. A divisor of
// zero gives zero, and 900000000000 / 0.0001 = 9 x 10^15, far past the range, gives MaxRaw.
INSTANTIATE_TEST_SUITE_P(Decimal, DecimalQuotient, ::testing::Values(
    ArithmeticCase{"110", "20", 55000},      // moving average cost 5.50
    ArithmeticCase{"-8", "-2", 40000},
    ArithmeticCase{"1", "3", 3333},
    ArithmeticCase{"2", "3", 6667},
    ArithmeticCase{"-2", "3", -6667},
    ArithmeticCase{"2", "-3", -6667},
    ArithmeticCase{"0.0001", "2", 0},        // 0.00005 -> 0
    ArithmeticCase{"0.0003", "2", 2},        // 0.00015 -> 0.0002
    ArithmeticCase{"0.0005", "2", 2},        // 0.00025 -> 0.0002
    ArithmeticCase{"-0.0003", "2", -2},
    ArithmeticCase{"12.35", "0", 0},
    ArithmeticCase{"0", "0", 0},
    ArithmeticCase{"900000000000", "0.0001", MaxRaw}));  // far beyond the range: pinned, not wrapped

TEST(DecimalArithmetic, SumsAndComparisonsAreExact)
{
    // Ten additions of 0.1 reach exactly 1.
    Decimal total;
    for (int i = 0; i < 10; ++i)
        total += dec("0.1");
    EXPECT_EQ(total, Decimal::fromInt(1));
    EXPECT_EQ((dec("157.25") - dec("100")).plain(), QStringLiteral("57.25"));
    EXPECT_EQ((-dec("0.5")).raw(), -5000);
    EXPECT_LT(dec("-0.0001"), Decimal());
    EXPECT_GT(dec("10.5"), dec("10.4999"));
    // isNegative is strict: zero is not negative.
    EXPECT_TRUE(dec("-0.0001").isNegative());
    EXPECT_FALSE(dec("0").isNegative());
}

TEST(DecimalArithmetic, PricedLineRoundsTheEvenProductToTwoPlaces)
{
    // A level with factor 0.85 and a list price of 12.35: the exact 10.4975 is written as 10.50.
    const Decimal price = (dec("0.85") * dec("12.35")).round2();
    EXPECT_EQ(price.raw(), 105000);
    EXPECT_EQ(price.format2(), QStringLiteral("10.50"));
    // A stock of 3 at 2.5 is valued 7.50; 3.33 x 2 is 6.66.
    EXPECT_EQ((dec("3") * dec("2.5")).format2(), QStringLiteral("7.50"));
    // 3.333 is rounded to 3.33 first and then doubled to 6.66; doubling first would give 6.666,
    // which format2 writes as 6.67.
    EXPECT_EQ((dec("3.333").round2() * dec("2")).format2(), QStringLiteral("6.66"));
}

// ---------------------------------------------------------------------------------------------
// Rounding for what the screens write: halves away from zero.

struct RoundCase {
    const char *value;
    const char *rounded;
};

std::ostream &operator<<(std::ostream &os, const RoundCase &c)
{
    return os << c.value << " -> " << c.rounded;
}

class DecimalRound2 : public ::testing::TestWithParam<RoundCase> {};
TEST_P(DecimalRound2, HalvesGoAwayFromZero)
{
    EXPECT_EQ(dec(GetParam().value).round2(), dec(GetParam().rounded));
}
INSTANTIATE_TEST_SUITE_P(Decimal, DecimalRound2, ::testing::Values(
    RoundCase{"12.345", "12.35"},
    RoundCase{"-12.345", "-12.35"},
    RoundCase{"12.3449", "12.34"},
    RoundCase{"-12.3449", "-12.34"},
    RoundCase{"12.3451", "12.35"},
    RoundCase{"10.4975", "10.50"},
    RoundCase{"0.005", "0.01"},
    RoundCase{"-0.005", "-0.01"},
    RoundCase{"0.0049", "0"},
    RoundCase{"-0.0049", "0"},
    RoundCase{"12.346", "12.35"},
    RoundCase{"99.995", "100"},
    RoundCase{"7.5", "7.5"},
    RoundCase{"0", "0"}));

class DecimalRound1 : public ::testing::TestWithParam<RoundCase> {};
TEST_P(DecimalRound1, HalvesGoAwayFromZero)
{
    EXPECT_EQ(dec(GetParam().value).round1(), dec(GetParam().rounded));
}
// 157.25 gives 157.3 and -157.25 gives -157.3; 9.95 carries over to 10.
INSTANTIATE_TEST_SUITE_P(Decimal, DecimalRound1, ::testing::Values(
    RoundCase{"157.25", "157.3"},
    RoundCase{"-157.25", "-157.3"},
    RoundCase{"157.2499", "157.2"},
    RoundCase{"-157.2499", "-157.2"},
    RoundCase{"0.05", "0.1"},
    RoundCase{"-0.05", "-0.1"},
    RoundCase{"0.0499", "0"},
    RoundCase{"9.95", "10"},
    RoundCase{"42.7", "42.7"}));

class DecimalRound0 : public ::testing::TestWithParam<RoundCase> {};
TEST_P(DecimalRound0, HalvesGoAwayFromZero)
{
    EXPECT_EQ(dec(GetParam().value).round0(), dec(GetParam().rounded));
}
// 2.5 gives 3 and -2.5 gives -3, where halves to even would give 2 and -2; -0.4 goes to zero.
INSTANTIATE_TEST_SUITE_P(Decimal, DecimalRound0, ::testing::Values(
    RoundCase{"2.5", "3"},
    RoundCase{"-2.5", "-3"},
    RoundCase{"3.5", "4"},
    RoundCase{"2.4999", "2"},
    RoundCase{"-2.4999", "-2"},
    RoundCase{"0.5", "1"},
    RoundCase{"-0.4", "0"}));

// ---------------------------------------------------------------------------------------------
// Text forms.

struct FormatCase {
    const char *value;
    const char *format2;
    const char *format1;
    const char *plain;
};

std::ostream &operator<<(std::ostream &os, const FormatCase &c) { return os << c.value; }

class DecimalFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DecimalFormat, WritesTheThreeForms)
{
    const FormatCase &c = GetParam();
    const Decimal d = dec(c.value);
    // format2 and format1 round to fixed places, while plain drops trailing zeros and keeps every
    // stored decimal.
    EXPECT_EQ(d.format2(), QString::fromUtf8(c.format2));
    EXPECT_EQ(d.format1(), QString::fromUtf8(c.format1));
    EXPECT_EQ(d.plain(), QString::fromUtf8(c.plain));
}

// A negative value that rounds to zero is written without a minus: -0.001 gives 0.00 and 0.0.
// -0.04 keeps its sign at two places but loses it at one. Both range ends still format, .5807 as
// .58 and .6.
INSTANTIATE_TEST_SUITE_P(Decimal, DecimalFormat, ::testing::Values(
    //          value        "0.00"      "0.0"      plain
    FormatCase{"0",          "0.00",     "0.0",     "0"},
    FormatCase{"12.345",     "12.35",    "12.3",    "12.345"},
    FormatCase{"-12.345",    "-12.35",   "-12.3",   "-12.345"},
    FormatCase{"12.5",       "12.50",    "12.5",    "12.5"},
    FormatCase{"100",        "100.00",   "100.0",   "100"},
    FormatCase{"-100",       "-100.00",  "-100.0",  "-100"},
    FormatCase{"157.25",     "157.25",   "157.3",   "157.25"},
    FormatCase{"-157.25",    "-157.25",  "-157.3",  "-157.25"},
    FormatCase{"-57.3",      "-57.30",   "-57.3",   "-57.3"},
    FormatCase{"-0.5",       "-0.50",    "-0.5",    "-0.5"},
    FormatCase{"0.001",      "0.00",     "0.0",     "0.001"},
    FormatCase{"-0.001",     "0.00",     "0.0",     "-0.001"},
    FormatCase{"-0.04",      "-0.04",    "0.0",     "-0.04"},
    FormatCase{"-0.0001",    "0.00",     "0.0",     "-0.0001"},
    FormatCase{"0.005",      "0.01",     "0.0",     "0.005"},
    FormatCase{"0.05",       "0.05",     "0.1",     "0.05"},
    FormatCase{"99.995",     "100.00",   "100.0",   "99.995"},
    FormatCase{"10.4975",    "10.50",    "10.5",    "10.4975"},
    FormatCase{"2.00",       "2.00",     "2.0",     "2"},
    FormatCase{"1234567.0809", "1234567.08", "1234567.1", "1234567.0809"},
    FormatCase{"922337203685477.5807", "922337203685477.58", "922337203685477.6",
               "922337203685477.5807"},
    FormatCase{"-922337203685477.5807", "-922337203685477.58", "-922337203685477.6",
               "-922337203685477.5807"}));

// plain must be exact: parsing it back gives the same raw value for single steps, negatives and
// both ends of the range.
TEST(DecimalFormat, PlainTextReadsBackToTheSameValue)
{
    for (qint64 raw : {qint64(0), qint64(1), qint64(-1), qint64(10), qint64(-125000),
                       qint64(1000000), qint64(10001), qint64(-9999), MaxRaw, -MaxRaw}) {
        const Decimal d = Decimal::fromRaw(raw);
        EXPECT_EQ(Decimal::parse(d.plain()), d) << raw;
    }
}

// The qint64 minimum is one step below -MaxRaw, which parse refuses but fromRaw can hold; plain
// must still write it, though its magnitude does not fit in a qint64.
TEST(DecimalFormat, LowestRawValueIsWrittenWithoutOverflow)
{
    const Decimal lowest = Decimal::fromRaw(std::numeric_limits<qint64>::min());
    EXPECT_EQ(lowest.plain(), QStringLiteral("-922337203685477.5808"));
}

}  // namespace
