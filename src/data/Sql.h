#pragma once
// SQL statements built from lines, as the screens write them, with every value bound to a "?"
// placeholder: a quote, percent sign or underscore typed by the user is taken literally.
#include "data/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

// A value to bind. Money and quantities bind as their scaled integer.
class Bind {
public:
    Bind() = default;  // NULL
    Bind(const QString &text) : value_(text) {}
    Bind(const char16_t *text) : value_(QString::fromUtf16(text)) {}
    Bind(const char *text) : value_(QString::fromUtf8(text)) {}
    Bind(Decimal d) : value_(QVariant::fromValue<qint64>(d.raw())) {}
    Bind(qint64 n) : value_(QVariant::fromValue<qint64>(n)) {}
    Bind(int n) : value_(QVariant::fromValue<qint64>(n)) {}
    Bind(const QVariant &v) : value_(v) {}
    const QVariant &value() const { return value_; }

private:
    QVariant value_;
};

class Sql {
public:
    Sql() = default;
    Sql(const QString &line, std::initializer_list<Bind> values = {}) { add(line, values); }

    // Adds one line; its "?" placeholders take the given values in order.
    Sql &add(const QString &line, std::initializer_list<Bind> values = {});
    Sql &add(const QString &line, const QList<Bind> &values);
    // Adds a substring filter: "<keyword> <column> like ? escape '\'" with the value as
    // '%value%', its wildcards escaped. keyword is "where" or "and".
    Sql &addLike(const QString &keyword, const QString &column, const QString &value);

    // Adds the lines and values of another statement fragment.
    Sql &add(const Sql &fragment);

    // The statement text, lines joined by line breaks.
    QString text() const { return lines_.join(QLatin1Char('\n')); }
    const QStringList &lines() const { return lines_; }
    const QList<QVariant> &values() const { return values_; }
    bool isEmpty() const { return lines_.isEmpty(); }

    // '%' + value + '%' with \, % and _ escaped by a backslash.
    static QString containsPattern(const QString &value);

private:
    QStringList lines_;
    QList<QVariant> values_;
};

// The where-lines of a list query: the first condition starts with "where", the others with
// "and". The same conditions serve the totals statement and the list statement.
class Where {
public:
    // "<col> like '%value%'". An empty value would match every row whose column is not null,
    // and every text column of the shop's tables is NOT NULL (default ''): it matches every row,
    // so it adds no condition. As a condition it would only cost a scan of the whole table where
    // counting or listing could use an index.
    Where &like(const QString &column, const QString &value);
    // The same, only when the value is not blank after trimming.
    Where &likeIfFilled(const QString &column, const QString &value);
    Where &equals(const QString &column, const Bind &value);
    // rq>=from and rq<=to, dates as 'yyyy-mm-dd' text.
    Where &dateRange(const QString &column, const QString &from, const QString &to);
    // Any condition with its placeholders ("bj=?").
    Where &condition(const QString &text, std::initializer_list<Bind> values = {});
    const Sql &sql() const { return sql_; }
    bool isEmpty() const { return sql_.isEmpty(); }

private:
    QString keyword();
    Sql sql_;
};

