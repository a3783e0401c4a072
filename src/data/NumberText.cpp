/*
 * Turns full-width digits, points and minus signs into ASCII, tells whether a field's text may
 * stand under a Rule, reads it as a Decimal and rounds extra decimals. read normalizes and trims
 * before parsing, and rounded cuts the text down before passing it to read.
 */
#include "data/NumberText.h"

namespace NumberText {

QString normalized(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Full-width digits map by offset, so '３' becomes '0' plus 3, which is '3'.
        if (u >= u'０' && u <= u'９')
            c = QChar(char16_t(u - u'０' + u'0'));
        else if (u == u'．' || u == u'。')
            c = QLatin1Char('.');
        else if (u == u'－')
            c = QLatin1Char('-');
    }
    return out;
}

bool fits(const QString &text, Rule rule)
{
    bool dot = false;
    bool minus = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        // A rule with places 0 refuses any point; -1 and 2 allow one.
        if (c == QLatin1Char('.') && !dot && rule.places != 0) {
            dot = true;
            continue;
        }
        // Under Minus::None neither branch holds, so every "-" is refused.
        if (c == QLatin1Char('-') && !minus
            && (rule.minus == Minus::Anywhere || (rule.minus == Minus::Leading && i == 0))) {
            minus = true;
            continue;
        }
        return false;
    }
    return true;
}

std::optional<Decimal> read(const QString &text)
{
    const QString s = normalized(text).trimmed();
    // Decimal::parse takes a leading "+" and blanks inside none; a field never holds a "+".
    if (s.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return Decimal::parse(s);
}

QString rounded(const QString &text, int places)
{
    if (places < 0)
        return text;
    const QString s = normalized(text).trimmed();
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    // The original text comes back unchanged, not its normalized form.
    if (dot < 0 || s.size() - dot - 1 <= places)
        return text;
    // Only the first dropped decimal decides the rounding; reading all of them first would round
    // twice ("2.44449" would become 2.4445 and then 2.45).
    const std::optional<Decimal> value = read(s.left(dot + places + 2));
    if (!value)
        return text;
    return places >= 2 ? value->format2() : places == 1 ? value->format1()
                                                        : value->round0().plain();
}

QString notANumberMessage(const QString &caption)
{
    return caption + QStringLiteral("必须是有效的数字！");
}

}  // namespace NumberText
