#include "logic/finance/statistics.h"

#include "data/Db.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>

namespace Statistics {

namespace {

using Wide = __int128;

QString groupColumn(Source source, Grouping grouping)
{
    switch (grouping) {
    case Grouping::None: return {};
    case Grouping::ByParty: return partyColumn(source);
    case Grouping::ByEmployee: return QStringLiteral("jsr");
    }
    return {};
}

// raw(a) × raw(b) taken back to four places with halves to even; 128 bits, so no product of two
// stored values can wrap.
Wide productHalfEven(qint64 a, qint64 b)
{
    const Wide n = Wide(a) * b;
    Wide q = n / Decimal::Scale;
    const Wide r = n % Decimal::Scale;
    const Wide twice = (r < 0 ? -r : r) * 2;
    if (twice > Decimal::Scale || (twice == Decimal::Scale && q % 2 != 0))
        q += n < 0 ? -1 : 1;
    return q;
}

Decimal checkedDecimal(Wide v)
{
    if (v > Wide(std::numeric_limits<qint64>::max())
        || v < Wide(std::numeric_limits<qint64>::min()))
        throw DbError(QStringLiteral("合计超出金额范围"));
    return Decimal::fromRaw(qint64(v));
}

// The code, name and unit of the row's item from column first on, as one key; written into a
// buffer the caller keeps, so a lookup per line allocates nothing.
const std::string &itemKey(const Statement &st, int first, std::string &key)
{
    key.clear();
    for (int i = first; i < first + 3; ++i) {
        key.append(st.rawText(i));
        key.push_back('\x1f');
    }
    return key;
}

}  // namespace

QString tableOf(Source source)
{
    return source == Source::Sales ? QStringLiteral("xsfx") : QStringLiteral("cgfx");
}

QString partyColumn(Source source)
{
    return source == Source::Sales ? QStringLiteral("hybm") : QStringLiteral("ghs");
}

Where conditions(Source source, const Filter &filter)
{
    Where where;
    // The columns are never NULL, so an empty filter matches every row and is left out.
    where.likeIfFilled(partyColumn(source), filter.party);
    where.likeIfFilled(QStringLiteral("txm"), filter.code);
    where.likeIfFilled(QStringLiteral("ppgg"), filter.name);
    where.likeIfFilled(QStringLiteral("jsr"), filter.employee);
    if (filter.kind == Kind::Out)
        where.condition(QStringLiteral("sl>0"));
    else if (filter.kind == Kind::Returns)
        where.condition(QStringLiteral("sl<0"));
    if (filter.hasPeriod())
        where.dateRange(QStringLiteral("rq"), filter.from, filter.to);
    if (source == Source::Purchases)
        where.equals(QStringLiteral("shbj"), QStringLiteral("已审核"));
    return where;
}

std::vector<Line> compute(Db &db, Source source, const Filter &filter)
{
    // Every line of the period is read once and summed in a hash table; only the groups are
    // sorted. Grouping in SQL makes SQLite sort every line first, five times the cost of reading.
    const QString group = groupColumn(source, filter.grouping);
    const bool sales = source == Source::Sales;
    const QString select = QStringLiteral("select ")
                           + (group.isEmpty() ? QStringLiteral("''") : group)
                           + QStringLiteral(",txm,ppgg,dw,sl,je")
                           + (sales ? QStringLiteral(",cbje,maoli") : QString())
                           + QStringLiteral(" from ") + tableOf(source);
    Statement st(db, Sql(select).add(conditions(source, filter).sql()));

    struct Group {
        // Group, txm, ppgg, dw: views into the group's own key, which the table never moves.
        std::array<std::string_view, 4> texts;
        std::array<Wide, 4> sums{};  // sl, je, cbje, maoli
    };
    std::unordered_map<std::string, Group> groups;
    const int summed = sales ? 4 : 2;
    std::string key;  // reused, so looking up a line allocates nothing
    while (st.next()) {
        key.clear();
        for (int i = 0; i < 4; ++i) {
            const std::string_view text = st.rawText(i);
            const auto size = quint32(text.size());  // length first: no two rows share a key
            key.append(reinterpret_cast<const char *>(&size), sizeof size);
            key.append(text);
        }
        auto [it, added] = groups.try_emplace(key);
        if (added) {
            const char *at = it->first.data();
            for (std::string_view &text : it->second.texts) {
                quint32 size;
                std::memcpy(&size, at, sizeof size);
                text = std::string_view(at + sizeof size, size);
                at += sizeof size + size;
            }
        }
        for (int i = 0; i < summed; ++i)
            it->second.sums[size_t(i)] += st.integer(4 + i);
    }

    std::vector<const Group *> ordered;
    ordered.reserve(groups.size());
    for (const auto &entry : groups)
        ordered.push_back(&entry.second);
    // string_view compares as unsigned bytes, as SQLite compares text.
    std::sort(ordered.begin(), ordered.end(),
              [](const Group *a, const Group *b) { return a->texts < b->texts; });

    const auto text = [](std::string_view s) {
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    };
    std::vector<Line> lines;
    lines.reserve(ordered.size());
    for (const Group *g : ordered) {
        Line l;
        if (!group.isEmpty())
            l.fenzu = text(g->texts[0]);
        l.txm = text(g->texts[1]);
        l.ppgg = text(g->texts[2]);
        l.dw = text(g->texts[3]);
        l.zsl = checkedDecimal(g->sums[0]);
        l.zje = checkedDecimal(g->sums[1]);
        if (sales) {
            l.zcb = checkedDecimal(g->sums[2]);
            l.zmaoli = checkedDecimal(g->sums[3]);
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

Where detail(Source source, const Filter &filter, const Line &line)
{
    Where where = conditions(source, filter);
    where.equals(QStringLiteral("ppgg"), line.ppgg);
    where.equals(QStringLiteral("txm"), line.txm);
    where.equals(QStringLiteral("dw"), line.dw);
    const QString group = groupColumn(source, filter.grouping);
    if (!group.isEmpty())
        where.equals(group, line.fenzu);
    return where;
}

std::vector<Commission> commission(Db &db, const CommissionFilter &filter)
{
    // The commission settings of each item: the first goods row of its code, name and unit.
    struct Rates {
        qint64 slt;
        qint64 jet;
    };
    std::unordered_map<std::string, Rates> rates;
    std::string key;
    {
        Statement goods(db, Sql(QStringLiteral("select txm,ppgg,dw,slt,jet from sp order by id")));
        while (goods.next())
            rates.try_emplace(itemKey(goods, 0, key), Rates{goods.integer(3), goods.integer(4)});
    }

    // Every line is read once and summed here: grouping the lines in SQL first (by employee, item,
    // quantity and amount) makes SQLite sort the whole period, five times the cost of reading it.
    Where where;
    where.like(QStringLiteral("jsr"), filter.employee);
    if (!filter.from.isEmpty() && !filter.to.isEmpty())
        where.dateRange(QStringLiteral("rq"), filter.from, filter.to);
    Statement st(db,
                 Sql(QStringLiteral("select jsr,txm,ppgg,dw,sl,je from xsfx")).add(where.sql()));

    struct Sums {
        Wide sltc = 0;
        Wide jetc = 0;
    };
    // Ordered by the bytes, as "order by jsr" is.
    std::map<std::string, Sums, std::less<>> byEmployee;
    while (st.next()) {
        const auto it = rates.find(itemKey(st, 1, key));
        if (it == rates.end())
            continue;
        const std::string_view employee = st.rawText(0);
        auto e = byEmployee.find(employee);
        if (e == byEmployee.end())
            e = byEmployee.emplace(std::string(employee), Sums{}).first;
        e->second.sltc += productHalfEven(st.integer(4), it->second.slt);
        e->second.jetc += productHalfEven(st.integer(5), it->second.jet);
    }

    std::vector<Commission> out;
    out.reserve(byEmployee.size());
    for (const auto &[employee, s] : byEmployee) {
        Commission c;
        c.yuangong = QString::fromUtf8(employee.data(), qsizetype(employee.size()));
        c.sltc = checkedDecimal(s.sltc);
        c.jetc = checkedDecimal(s.jetc);
        c.ztc = checkedDecimal(s.sltc + s.jetc);
        out.push_back(std::move(c));
    }
    return out;
}

Totals totalsOf(const std::vector<Line> &lines)
{
    Totals t;
    for (const Line &l : lines) {
        t.zsl += l.zsl;
        t.zje += l.zje;
        t.zcb += l.zcb;
        t.zmaoli += l.zmaoli;
    }
    return t;
}

}  // namespace Statistics

bool IncomeExpense::split(const QString &category, Decimal amount, Columns *out)
{
    const QString lb = category.trimmed();
    if (lb == Income)
        *out = {amount, Decimal()};
    else if (lb == Expense)
        *out = {Decimal(), amount};
    else
        return false;
    return true;
}
