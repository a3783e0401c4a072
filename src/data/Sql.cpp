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
    return add(keyword + QLatin1Char(' ') + column + QStringLiteral(" like ? escape '\\'"),
               {containsPattern(value)});
}

QString Sql::containsPattern(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size() + 2);
    for (QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}
