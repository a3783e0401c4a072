#include "logic/finance/statistics.h"

#include "data/Db.h"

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

Decimal decimalOf(const Statement &st, int column)
{
    return st.isNull(column) ? Decimal() : Decimal::fromRaw(st.integer(column));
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
        throw DbError(QStringLiteral("提成合计超出金额范围"));
    return Decimal::fromRaw(qint64(v));
}

std::string itemKey(const Statement &st, int first)
{
    std::string key;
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

Sql summary(Source source, const Filter &filter)
{
    const QString group = groupColumn(source, filter.grouping);
    QString select = QStringLiteral("select ");
    if (!group.isEmpty())
        select += group + QStringLiteral(" as fenzu,");
    select += QStringLiteral("txm,ppgg,dw,sum(sl) as zsl,sum(je) as zje");
    if (source == Source::Sales)
        select += QStringLiteral(",sum(cbje) as zcb,sum(maoli) as zmaoli");
    select += QStringLiteral(" from ") + tableOf(source);
    const QString keys = group.isEmpty() ? QStringLiteral("txm,ppgg,dw")
                                         : group + QStringLiteral(",txm,ppgg,dw");
    return Sql(select)
        .add(conditions(source, filter).sql())
        .add(QStringLiteral("group by ") + keys)
        .add(QStringLiteral("order by ") + keys);
}

std::vector<Line> compute(Db &db, Source source, const Filter &filter)
{
    std::vector<Line> lines;
    Statement st(db, summary(source, filter));
    const int first = filter.grouping == Grouping::None ? 0 : 1;
    while (st.next()) {
        Line l;
        if (first)
            l.fenzu = st.text(0);
        l.txm = st.text(first);
        l.ppgg = st.text(first + 1);
        l.dw = st.text(first + 2);
        l.zsl = decimalOf(st, first + 3);
        l.zje = decimalOf(st, first + 4);
        if (source == Source::Sales) {
            l.zcb = decimalOf(st, first + 5);
            l.zmaoli = decimalOf(st, first + 6);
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
    {
        Statement goods(db, Sql(QStringLiteral("select txm,ppgg,dw,slt,jet from sp order by id")));
        while (goods.next())
            rates.try_emplace(itemKey(goods, 0), Rates{goods.integer(3), goods.integer(4)});
    }

    // Lines that agree in employee, item, quantity and amount earn the same commission each, so
    // they are counted together rather than read one by one.
    Where where;
    where.like(QStringLiteral("jsr"), filter.employee);
    if (!filter.from.isEmpty() && !filter.to.isEmpty())
        where.dateRange(QStringLiteral("rq"), filter.from, filter.to);
    Statement st(db, Sql(QStringLiteral("select jsr,txm,ppgg,dw,sl,je,count(*) from xsfx"))
                         .add(where.sql())
                         .add(QStringLiteral("group by jsr,txm,ppgg,dw,sl,je")));

    struct Sums {
        Wide sltc = 0;
        Wide jetc = 0;
    };
    std::map<std::string, Sums> byEmployee;  // ordered by the bytes, as "order by jsr" is
    while (st.next()) {
        const auto it = rates.find(itemKey(st, 1));
        if (it == rates.end())
            continue;
        const qint64 count = st.integer(6);
        Sums &s = byEmployee[std::string(st.rawText(0))];
        s.sltc += productHalfEven(st.integer(4), it->second.slt) * count;
        s.jetc += productHalfEven(st.integer(5), it->second.jet) * count;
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
