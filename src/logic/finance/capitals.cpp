#include "logic/finance/capitals.h"

namespace {

// Digits 0-9, an unused filler, 分, 角, then the units of the integer places from the lowest:
// place i takes the character at 12 + i.
const QString &table()
{
    static const QString t = QStringLiteral("零壹贰叁肆伍陆柒捌玖◇分角圆拾佰仟万拾佰仟亿拾佰仟万");
    return t;
}

// Places past 万亿 (the table's last unit) go on as 拾万亿, 佰万亿, 仟万亿: the largest amount
// our money type holds has 15 integer digits.
QString unitAt(int place)
{
    if (place <= 13)
        return table().at(12 + place);
    static const QString beyond = QStringLiteral("拾佰仟");
    return place - 14 < beyond.size() ? QString(beyond.at(place - 14)) : QString();
}

QString digitChar(int d) { return table().at(d); }

// The places whose unit names a whole group (圆, 万, 亿, 万亿): a zero there is never written
// as 零, and the group's unit stands even when its own digit is 0.
bool isGroupPlace(int place) { return place == 1 || place == 5 || place == 9 || place == 13; }

}  // namespace

QString AmountToCapitals(Decimal amount)
{
    if (amount.isNegative())
        amount = -amount;
    // Only nothing at all reads 零. An amount below a fen (0.001) still goes through the
    // conversion of its two-decimal text "0.00": no digit and no unit is written, the fen place
    // gives "整", so it reads "整" (documents print it so).
    if (amount.isZero())
        return QStringLiteral("零");
    const QString s = amount.format2();
    // Below one yuan as typed, not as rounded: 0.995 is "1.00" but still counts as small.
    const bool small = amount < Decimal::fromInt(1);

    const int places = int(s.size()) - 3;
    auto digitAtPlace = [&](int place) { return s.at(places - place).unicode() - u'0'; };

    // Built from the units digit upwards, so one 零 stands for a whole run of zeros.
    QString integer;
    bool previousZero = small;
    for (int place = 1; place <= places; ++place) {
        const int d = digitAtPlace(place);
        QString piece;
        if (!(d == 0 && (previousZero || isGroupPlace(place))))
            piece += digitChar(d);
        if (d != 0 || (isGroupPlace(place) && !(place == 1 && small)))
            piece += unitAt(place);
        integer.prepend(piece);
        previousZero = d == 0;
    }
    // A 万 group that is all zeros below an 亿 leaves its unit behind: 壹亿圆, not 壹亿万圆.
    integer.replace(QStringLiteral("亿万"), QStringLiteral("亿"));

    const int tenths = s.at(places + 1).unicode() - u'0';
    const int hundredths = s.at(places + 2).unicode() - u'0';
    QString fraction = hundredths > 0 ? digitChar(hundredths) + QStringLiteral("分")
                                      : QStringLiteral("整");
    if (tenths > 0)
        fraction.prepend(digitChar(tenths) + QStringLiteral("角"));
    else if (hundredths != 0 && !small)
        fraction.prepend(QStringLiteral("零"));
    return integer + fraction;
}
