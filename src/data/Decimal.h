#pragma once
// Money and quantities: a fixed-point number with four decimal places, held as an integer scaled
// by 10^4 (as stored in the database). Never a double.
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

class Decimal {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(qint64 raw) { Decimal d; d.raw_ = raw; return d; }
    static constexpr Decimal fromInt(qint64 units) { return fromRaw(units * Scale); }

    // Parses what a user types or a database text holds: optional blanks around, an optional
    // sign, digits, an optional "." with digits (".5", "5." and "-0.5" are fine). More than four
    // decimals are taken to four with halves to even. Anything else gives nullopt.
    static std::optional<Decimal> parse(const QString &text);
    // parse() with 0 for text that is not a number (an emptied field means 0).
    static Decimal parseOrZero(const QString &text);

    constexpr qint64 raw() const { return raw_; }
    bool isZero() const { return raw_ == 0; }
    bool isNegative() const { return raw_ < 0; }

    // Exact sums and differences.
    Decimal operator+(Decimal o) const { return fromRaw(raw_ + o.raw_); }
    Decimal operator-(Decimal o) const { return fromRaw(raw_ - o.raw_); }
    Decimal operator-() const { return fromRaw(-raw_); }
    Decimal &operator+=(Decimal o) { raw_ += o.raw_; return *this; }
    Decimal &operator-=(Decimal o) { raw_ -= o.raw_; return *this; }
    // A product taken to four places with halves to even.
    Decimal operator*(Decimal o) const;
    // A quotient taken to four places with halves to even; division by zero gives 0.
    Decimal dividedBy(Decimal o) const;

    constexpr auto operator<=>(const Decimal &) const = default;

    // Rounded to two places with halves away from zero (the results screens write).
    Decimal round2() const;
    // Rounded to one place with halves away from zero (checkout amounts).
    Decimal round1() const;
    // Rounded to a whole number with halves away from zero.
    Decimal round0() const;

    // "0.00": two places, halves away from zero ("12.35", "-0.50", "0.00").
    QString format2() const;
    // "0.0": one place, halves away from zero.
    QString format1() const;
    // Plain text without trailing zeros ("12.5", "100", "-0.0001", "0").
    QString plain() const;

private:
    qint64 raw_ = 0;
};
