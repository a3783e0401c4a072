/*
 * Holds every list report layout in one static table and turns an entry into a ListReport.
 * listReport finds the entry by module and, if one is given, report name, and copies its columns
 * into ReportColumns. It picks each column's value format from the column set registered for the
 * entry's table, or else from the field name and alignment. listReportModules and listReportNames
 * walk the same table in the same order, so the first name listed for a module is the one
 * listReport picks when no name is given.
 */
#include "widgets/ReportCatalog.h"

#include "widgets/ColumnSets.h"

namespace {

// Short aliases keep the rows of the layout table on few lines.
constexpr Qt::Alignment L = Qt::AlignLeft;
constexpr Qt::Alignment C = Qt::AlignHCenter;
constexpr Qt::Alignment R = Qt::AlignRight;

// One printed column: heading, dataset field, width in millimetres, horizontal alignment, and
// whether the summary line prints a total under it.
struct Col {
    const char *title;
    const char *field;
    double widthMm;
    Qt::Alignment align;
    bool total;
};

// One report entry, selected by module plus name; a module may own several entries, each with its
// own name and columns.
struct Layout {
    const char *module;
    const char *name;
    const char *table;  // the table printed: its column set formats the values
    bool statistics;  // statistics reports write the summary label "总　　计"
    QList<Col> columns;
};

// Widths are millimetres on the 190 mm line of an A4 page and follow the headings: money and
// quantities get room for seven digits and two decimals, names the most.
const QList<Layout> &layouts()
{
    // Built once on first call and returned by reference afterwards. The widths of each entry add
    // up to the 190 mm line, e.g. 厂商信息表 50 + 26 + 40 + 74 = 190 and 员工提成表 46 + 3 × 48 = 190.
    // listReport copies the widths unchanged; the list layout scales them to its own paint width.
    static const QList<Layout> table = {
        {"Fdyghs1", "厂商信息表", "ghs", false,
         {{"名称", "mc", 50, L, false}, {"联系人", "lxr", 26, L, false},
          {"联系方式", "lxdh", 40, L, false}, {"联系地址", "lxdz", 74, L, false}}},
        {"Fdysp1", "消费项目表", "sp", false,
         {{"编码", "txm", 32, C, false}, {"类别", "lb", 30, L, false},
          {"商品名称", "ppgg", 70, L, false}, {"单位", "dw", 20, C, false},
          {"销售单价", "xj", 38, R, false}}},
        {"Fdykh1", "会员信息表", "kh", false,
         {{"卡号", "bm", 32, C, false}, {"姓名", "mc", 32, L, false},
          {"性别", "xb", 16, C, false}, {"等级", "dj", 30, L, false},
          {"折扣", "zk", 22, R, false}, {"联系方式", "lxdh", 58, L, false}}},
        {"Fdyzp1", "赠品库存表", "zp", false,
         {{"编码", "txm", 32, C, false}, {"赠品名称", "ppgg", 66, L, false},
          {"单位", "dw", 20, C, false}, {"库存数量", "sl", 36, R, true},
          {"所需积分", "jfjs", 36, R, false}}},
        // The stock list without prices borrows the gift list's five columns.
        {"Fdyzp1", "商品库存表", "sp", false,
         {{"编码", "txm", 32, C, false}, {"商品名称", "ppgg", 66, L, false},
          {"单位", "dw", 20, C, false}, {"库存数量", "kcsl", 36, R, true},
          {"销售单价", "xj", 36, R, false}}},
        {"Fdykc1", "商品库存表", "sp", false,
         {{"编码", "txm", 28, C, false}, {"商品名称", "ppgg", 56, L, false},
          {"单位", "dw", 18, C, false}, {"库存数量", "kcsl", 28, R, true},
          {"库存单价", "kcjg", 28, R, false}, {"库存金额", "kcje", 32, R, true}}},
        {"Fdycgfx1", "采购入库明细", "cgfx", false,
         {{"日期", "rq", 26, C, false}, {"编码", "txm", 28, C, false},
          {"商品名称", "ppgg", 52, L, false}, {"单位", "dw", 16, C, false},
          {"数量", "sl", 20, R, true}, {"单价", "jg", 22, R, false},
          {"金额", "je", 26, R, true}}},
        {"Fdycgfx1", "库存异动明细", "rkfx", false,
         {{"日期", "rq", 26, C, false}, {"编码", "txm", 28, C, false},
          {"商品名称", "ppgg", 52, L, false}, {"单位", "dw", 16, C, false},
          {"数量", "sl", 20, R, true}, {"单价", "jg", 22, R, false},
          {"金额", "je", 26, R, true}}},
        {"Fdycgfx1", "会员消费明细", "xsfx", false,
         {{"日期", "rq", 26, C, false}, {"编码", "txm", 28, C, false},
          {"消费项目", "ppgg", 52, L, false}, {"单位", "dw", 16, C, false},
          {"数量", "sl", 20, R, true}, {"单价", "jg", 22, R, false},
          {"金额", "je", 26, R, true}}},
        {"Fdyyffx1", "采购应付明细", "yffx", false,
         {{"日期", "rq", 28, C, false}, {"单号", "dh", 40, C, false},
          {"厂商", "ghs", 56, L, false}, {"经办人", "jsr", 30, L, false},
          {"应付款", "qk", 36, R, true}}},
        {"Fdyyffx1", "销售应收明细", "ysfx", false,
         {{"日期", "rq", 28, C, false}, {"单号", "dh", 40, C, false},
          {"顾客", "hymc", 56, L, false}, {"经办人", "jsr", 30, L, false},
          {"应收款", "qk", 36, R, true}}},
        {"Fdyfkfx1", "采购付款明细", "fkfx", false,
         {{"日期", "rq", 28, C, false}, {"单号", "dh", 40, C, false},
          {"厂商", "ghs", 56, L, false}, {"经办人", "jsr", 30, L, false},
          {"付款", "je", 36, R, true}}},
        {"Fdyfkfx1", "销售收款明细", "skfx", false,
         {{"日期", "rq", 28, C, false}, {"单号", "dh", 40, C, false},
          {"顾客", "hymc", 56, L, false}, {"经办人", "jsr", 30, L, false},
          {"收款", "je", 36, R, true}}},
        {"Fdyxsgl1", "会员消费表", "xsglz", false,
         {{"日期", "rq", 26, C, false}, {"单号", "dh", 40, C, false},
          {"会员卡号", "hybm", 30, C, false}, {"会员姓名", "hymc", 34, L, false},
          {"合计数量", "hjsl", 28, R, true}, {"合计金额", "hjje", 32, R, true}}},
        {"Fdyczfx1", "会员充款明细", "czfx", false,
         {{"日期", "rq", 30, C, false}, {"会员卡号", "hybm", 36, C, false},
          {"会员姓名", "hymc", 44, L, false}, {"充款金额", "je", 40, R, true},
          {"经办人", "jsr", 40, L, false}}},
        {"Fdydui1", "兑换赠品明细表", "duihuan", false,
         {{"日期", "rq", 24, C, false}, {"编码", "txm", 26, C, false},
          {"赠品名称", "ppgg", 44, L, false}, {"单位", "dw", 16, C, false},
          {"数量", "sl", 20, R, true}, {"会员卡号", "hybm", 28, C, false},
          {"会员姓名", "hymc", 32, L, false}}},
        {"Fdyszfx1", "其他收支明细表", "szfx", false,
         {{"日期", "rq", 26, C, false}, {"类别", "lb", 28, L, false},
          {"项目", "xm", 46, L, false}, {"收入额", "se", 30, R, true},
          {"支出额", "ze", 30, R, true}, {"经办人", "jsr", 30, L, false}}},
        // The grouping column's heading is the grid's grouping title ("会员卡号", "经办人");
        // without a grouping the screen blanks it and hides its values.
        {"Fdyxstj1", "销售统计表", "xstj1", true,
         {{"商品名称", "ppgg", 66, L, false}, {"单位", "dw", 18, C, false},
          {"销售数量", "zsl", 32, R, true}, {"销售金额", "zje", 36, R, true},
          {"分组", "fenzu", 38, L, false}}},
        {"Fdyxstj2", "员工提成表", "xstj2", true,
         {{"员工", "yuangong", 46, L, false}, {"销售提成额", "sltc", 48, R, true},
          {"金额提成额", "jetc", 48, R, true}, {"总提成额", "ztc", 48, R, true}}},
        {"Fdycgtj1", "采购统计表", "cgtj1", true,
         {{"商品名称", "ppgg", 66, L, false}, {"单位", "dw", 18, C, false},
          {"采购数量", "zsl", 32, R, true}, {"采购金额", "zje", 36, R, true},
          {"分组", "fenzu", 38, L, false}}},
    };
    return table;
}

// A printed value looks as the grid shows it: the format of the table's column set. Tables whose
// screens have not declared a set yet print money fields with two decimals and other numbers
// plainly.
GridColumn::Format formatOf(const QString &table, const QString &field, Qt::Alignment align)
{
    // A column set declared for the table wins, so printed values follow the grid's own format for
    // that field.
    if (const GridColumn *c = ColumnSets::find(table, field))
        return c->format;
    // Fields printed as money with two decimals when no column set covers them.
    static const QStringList money = {
        QStringLiteral("je"),   QStringLiteral("jg"),   QStringLiteral("qk"),   QStringLiteral("se"),
        QStringLiteral("ze"),   QStringLiteral("xj"),   QStringLiteral("jj"),   QStringLiteral("kcjg"),
        QStringLiteral("kcje"), QStringLiteral("zje"),  QStringLiteral("sltc"), QStringLiteral("jetc"),
        QStringLiteral("ztc"),  QStringLiteral("hjje"),
    };
    if (money.contains(field))
        return GridColumn::Format::Money2;
    // Any other right-aligned column is taken as a number and printed plain; left and centred
    // columns print as text. For example, without a column set, "sl" (R) gives Plain and "txm" (C)
    // gives Text.
    return align == R ? GridColumn::Format::Plain : GridColumn::Format::Text;
}

}  // namespace

ListReport listReport(const QString &module, const QString &name)
{
    // The report keeps the requested module and name, so an unknown module or name returns them
    // with no columns and no summary label.
    ListReport report;
    report.module = module;
    report.name = name;
    // Takes the first entry in table order that matches the module and, when a name is given, the
    // name. listReport("Fdyzp1") gives 赠品库存表, while listReport("Fdyzp1", "商品库存表") gives the entry
    // after it.
    for (const Layout &layout : layouts()) {
        if (module != QLatin1String(layout.module))
            continue;
        const QString layoutName = QString::fromUtf8(layout.name);
        if (!name.isEmpty() && name != layoutName)
            continue;
        // Overwrites the requested name with the entry's own, which fills it in when none was
        // asked for.
        report.name = layoutName;
        // Only statistics layouts set a summary label; others leave summaryLabel as the ListReport
        // was constructed.
        if (layout.statistics)
            report.summaryLabel = QStringLiteral("总　　计");
        // Table and field names are ASCII and read as Latin-1; titles and report names are Chinese
        // and read as UTF-8.
        const QString table = QString::fromLatin1(layout.table);
        for (const Col &c : layout.columns) {
            ReportColumn column;
            column.title = QString::fromUtf8(c.title);
            column.field = QString::fromLatin1(c.field);
            column.widthMm = c.widthMm;
            column.align = c.align;
            column.total = c.total;
            column.format = formatOf(table, column.field, c.align);
            report.columns.append(column);
        }
        // Stopping at the first match means a later entry with the same module and name is never
        // used.
        break;
    }
    return report;
}

QStringList listReportModules()
{
    // Modules in order of first appearance without repeats; Fdyzp1, Fdycgfx1, Fdyyffx1 and
    // Fdyfkfx1 each own several entries but are listed once.
    QStringList modules;
    for (const Layout &layout : layouts()) {
        const QString module = QString::fromLatin1(layout.module);
        if (!modules.contains(module))
            modules.append(module);
    }
    return modules;
}

QStringList listReportNames(const QString &module)
{
    QStringList names;
    // Names in table order, so the first is listReport's default for the module; an unknown module
    // gives an empty list.
    for (const Layout &layout : layouts()) {
        if (module == QLatin1String(layout.module))
            names.append(QString::fromUtf8(layout.name));
    }
    return names;
}
