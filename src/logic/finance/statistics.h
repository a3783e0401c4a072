#pragma once
// Sales and purchase statistics and employee commission: grouped sums over the consumption
// details (xsfx) and the purchase lines (cgfx), computed when asked and never stored.
//
// A summary line and the rows behind it are read with the same conditions, so the detail list
// opened from a line always adds up to that line.
#include "data/Decimal.h"
#include "data/Sql.h"

#include <QString>
#include <vector>

class Db;

namespace Statistics {

// Which journal is summed: consumption details, or purchase lines (only those in force,
// "已审核": a purchase taken back and entered again must not count twice).
enum class Source { Sales, Purchases };
// 类型: every line, sales/purchases only (quantity above 0), returns only (below 0).
enum class Kind { All, Out, Returns };
// Split by the member card (sales) or supplier (purchases), or by the employee.
enum class Grouping { None, ByParty, ByEmployee };

struct Filter {
    QString party;     // member card number (sales) or supplier (purchases), contained text
    QString code;      // 编码, contained text
    QString name;      // 商品名称, contained text
    QString employee;  // 员工, contained text
    Kind kind = Kind::All;
    Grouping grouping = Grouping::None;
    // The period as 'yyyy-mm-dd'; both empty: all dates.
    QString from;
    QString to;
    bool hasPeriod() const { return !from.isEmpty() && !to.isEmpty(); }
};

// One summary line. fenzu is empty without grouping; cost and profit are zero for purchases.
struct Line {
    QString fenzu;
    QString txm;
    QString ppgg;
    QString dw;
    Decimal zsl;
    Decimal zje;
    Decimal zcb;
    Decimal zmaoli;
};

// The journal's table ("xsfx" or "cgfx") and the column the party grouping uses.
QString tableOf(Source source);
QString partyColumn(Source source);

// The conditions of the summary: the four text filters, the kind, the period (and, for
// purchases, the audit state).
Where conditions(Source source, const Filter &filter);
// The summary: per group (with grouping) and item, zsl, zje (and for sales zcb, zmaoli),
// ordered by the group and the item as SQLite orders text (byte by byte). Throws DbError.
std::vector<Line> compute(Db &db, Source source, const Filter &filter);
// The conditions of the rows behind one summary line: every condition of the summary, the
// line's item and, with grouping, its group.
Where detail(Source source, const Filter &filter, const Line &line);

// Employee commission over the consumption details: per employee, the quantity commission
// Σ sl × slt, the amount commission Σ je × jet and their total. Each product is taken to four
// places with halves to even, as every product of two stored values is. A sale is matched to
// the goods row of its code, name and unit with the lowest id (the row the stock postings use),
// so goods rows that share those three texts never count a sale twice; a sale without a goods
// row earns nothing.
struct CommissionFilter {
    QString employee;  // contained text
    QString from;      // 'yyyy-mm-dd'; both empty: all dates
    QString to;
};
struct Commission {
    QString yuangong;
    Decimal sltc;
    Decimal jetc;
    Decimal ztc;
};
// Ordered by employee. Throws DbError (also when a sum leaves the range of stored money).
std::vector<Commission> commission(Db &db, const CommissionFilter &filter);

// Sums of a result, as the status bar shows them.
struct Totals {
    Decimal zsl, zje, zcb, zmaoli;
};
Totals totalsOf(const std::vector<Line> &lines);

}  // namespace Statistics

// Other income and expense: the amount goes to the income column se or the expense column ze
// by the category, which is one of the two.
namespace IncomeExpense {

inline const QString Income = QStringLiteral("收入");
inline const QString Expense = QStringLiteral("支出");

struct Columns {
    Decimal se;
    Decimal ze;
};
// False for any category other than "收入" and "支出" (the amount would land nowhere).
bool split(const QString &category, Decimal amount, Columns *out);

}  // namespace IncomeExpense
