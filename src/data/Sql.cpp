/*
 * Builds parameterised SQL statements one line at a time. Each add appends a line and its bind
 * values together, so the values list follows the order of the "?" marks in the joined text. Where
 * builds on this and picks the joining keyword by whether any condition has been added yet.
 */
#include "data/Sql.h"

Sql &Sql::add(const QString &line, std::initializer_list<Bind> values)
{
    lines_ << line;
    for (const Bind &b : values)
        values_ << b.value();
    return *this;
}

Sql &Sql::add(const QString &line, const QList<Bind> &values)
{
    lines_ << line;
    for (const Bind &b : values)
        values_ << b.value();
    return *this;
}

Sql &Sql::addLike(const QString &keyword, const QString &column, const QString &value)
{
    // For example, addLike("and", "mc", "50%") adds the line "and mc like ? escape '\'" and binds
    // "%50\%%".
    return add(keyword + QLatin1Char(' ') + column + QStringLiteral(" like ? escape '\\'"),
               {containsPattern(value)});
}

QString Sql::containsPattern(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size() + 2);
    for (QChar c : value) {
        // The backslash here matches the escape '\' clause in addLike, so "a_b" becomes "%a\_b%"
        // and its underscore matches only an underscore.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

Sql &Sql::add(const Sql &fragment)
{
    lines_ << fragment.lines_;
    values_ << fragment.values_;
    return *this;
}

QString Where::keyword()
{
    // This is read before the new line is added: the first condition gets "where" and every later
    // one gets "and".
    return sql_.isEmpty() ? QStringLiteral("where") : QStringLiteral("and");
}

Where &Where::like(const QString &column, const QString &value)
{
    // An empty value returns before keyword() is called, so the next condition still opens with
    // "where".
    if (value.isEmpty())
        return *this;
    sql_.addLike(keyword(), column, value);
    return *this;
}

Where &Where::likeIfFilled(const QString &column, const QString &value)
{
    // Trimming is only used for the test. The value passed on keeps its blanks, so " x " matches
    // only with those blanks.
    if (!value.trimmed().isEmpty())
        like(column, value);
    return *this;
}

Where &Where::equals(const QString &column, const Bind &value)
{
    sql_.add(keyword() + QLatin1Char(' ') + column + QStringLiteral("=?"), {value});
    return *this;
}

Where &Where::dateRange(const QString &column, const QString &from, const QString &to)
{
    // Both bounds are inclusive and use two placeholders, bound from and then to.
    sql_.add(keyword() + QLatin1Char(' ') + column + QStringLiteral(">=? and ") + column
                 + QStringLiteral("<=?"),
             {from, to});
    return *this;
}

Where &Where::condition(const QString &text, std::initializer_list<Bind> values)
{
    sql_.add(keyword() + QLatin1Char(' ') + text, values);
    return *this;
}
