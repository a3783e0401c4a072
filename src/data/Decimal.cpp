#include "data/Decimal.h"

#include <limits>

namespace {

using Wide = __int128;

constexpr qint64 MaxRaw = std::numeric_limits<qint64>::max();
constexpr qint64 MinRaw = std::numeric_limits<qint64>::min();

// A result that no longer fits is pinned to the nearest end of the range rather than left to wrap
// round into a value of the opposite sign; no shop amount comes anywhere near it.
qint64 clampToRaw(Wide v)
{
    if (v > Wide(MaxRaw))
        return MaxRaw;
    if (v < Wide(MinRaw))
        return MinRaw;
    return qint64(v);
}

Wide absWide(Wide v) { return v < 0 ? -v : v; }

// n / d rounded to an integer with halves to even (banker's rounding), so that long chains of
// products do not drift upwards; d is never 0 here.
Wide divideHalfEven(Wide n, Wide d)
{
    Wide q = n / d;  // truncated towards zero
    const Wide r = n % d;
    if (r == 0)
        return q;
    const Wide twice = absWide(r) * 2;
    const Wide ad = absWide(d);
    const bool awayFromZero = twice > ad || (twice == ad && q % 2 != 0);
    if (awayFromZero)
        q += ((n < 0) != (d < 0)) ? -1 : 1;
    return q;
}

// raw rounded to a multiple of unit with halves away from zero: what the screens write. Kept
// wide so that the text forms stay right even at the very edge of the range.
Wide roundHalfAway(qint64 raw, qint64 unit)
{
    Wide q = Wide(raw) / unit;
    const Wide r = Wide(raw) % unit;
    if (absWide(r) * 2 >= unit)
        q += raw < 0 ? -1 : 1;
    return q * unit;
}

quint64 magnitude(qint64 raw) { return raw < 0 ? quint64(0) - quint64(raw) : quint64(raw); }

// Fixed text with `places` decimals (1 or 2) of a value already rounded to those places.
QString fixedText(Wide rounded, int places)
{
    const quint64 mag = quint64(absWide(rounded));
    const quint64 whole = mag / quint64(Decimal::Scale);
    quint64 frac = mag % quint64(Decimal::Scale);
    for (int i = places; i < 4; ++i)
        frac /= 10;
    QString text = QString::number(whole) + QLatin1Char('.')
        + QStringLiteral("%1").arg(frac, places, 10, QLatin1Char('0'));
    // A value that rounds to zero is written "0.00", never "-0.00".
    if (rounded < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

}  // namespace

std::optional<Decimal> Decimal::parse(const QString &text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }

    // Only ASCII digits: full-width digits or a thousands separator are not numbers here.
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };

    // The magnitude is gathered in 128 bits so that overlong input is caught, not wrapped.
    const Wide limit = Wide(MaxRaw);
    Wide whole = 0;
    int digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        whole = whole * 10 + (s[i].unicode() - '0');
        if (whole * Scale > limit)
            return std::nullopt;
        ++digits;
    }

    Wide frac = 0;       // the first four decimals
    int fracDigits = 0;  // how many of them were given
    int firstDropped = -1;      // the fifth decimal, if any
    bool droppedTail = false;   // any non-zero decimal after the fifth
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        for (; i < s.size() && isDigit(s[i]); ++i) {
            const int d = s[i].unicode() - '0';
            if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (firstDropped < 0) {
                firstDropped = d;
            } else if (d != 0) {
                droppedTail = true;
            }
            ++digits;
        }
    }
    if (digits == 0 || i != s.size())
        return std::nullopt;

    for (int k = fracDigits; k < 4; ++k)
        frac *= 10;
    Wide raw = whole * Scale + frac;
    if (firstDropped > 5 || (firstDropped == 5 && (droppedTail || raw % 2 != 0)))
        ++raw;
    if (raw > limit)
        return std::nullopt;
    return fromRaw(negative ? -qint64(raw) : qint64(raw));
}

Decimal Decimal::parseOrZero(const QString &text) { return parse(text).value_or(Decimal()); }

Decimal Decimal::operator*(Decimal o) const
{
    return fromRaw(clampToRaw(divideHalfEven(Wide(raw_) * o.raw_, Scale)));
}

Decimal Decimal::dividedBy(Decimal o) const
{
    if (o.raw_ == 0)
        return Decimal();
    return fromRaw(clampToRaw(divideHalfEven(Wide(raw_) * Scale, o.raw_)));
}

Decimal Decimal::round2() const { return fromRaw(clampToRaw(roundHalfAway(raw_, Scale / 100))); }
Decimal Decimal::round1() const { return fromRaw(clampToRaw(roundHalfAway(raw_, Scale / 10))); }
Decimal Decimal::round0() const { return fromRaw(clampToRaw(roundHalfAway(raw_, Scale))); }

QString Decimal::format2() const { return fixedText(roundHalfAway(raw_, Scale / 100), 2); }
QString Decimal::format1() const { return fixedText(roundHalfAway(raw_, Scale / 10), 1); }

QString Decimal::plain() const
{
    const quint64 mag = magnitude(raw_);
    QString text = QString::number(mag / quint64(Scale));
    quint64 frac = mag % quint64(Scale);
    if (frac != 0) {
        int places = 4;
        while (frac % 10 == 0) {
            frac /= 10;
            --places;
        }
        text += QLatin1Char('.') + QStringLiteral("%1").arg(frac, places, 10, QLatin1Char('0'));
    }
    if (raw_ < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}
