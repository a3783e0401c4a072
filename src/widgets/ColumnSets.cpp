/*
 * Maps each table key to the columns its grid shows and to a rule that colours some rows. All
 * column lists live in one static hash built on first use. of, pick and find read that hash and
 * hand out references or pointers into it, and colour turns a key's Colouring into either a green
 * background or red text on a DataGrid. A key that appears in neither the hash nor colouringOf
 * gets an empty column list and no colouring, so callers need no special case for unknown tables.
 */
#include "widgets/ColumnSets.h"

#include <QHash>

namespace {

using F = GridColumn::Format;

// Turns a UTF-16 title and a Latin-1 field name into a GridColumn. total defaults to false, so
// only columns given true as the fifth argument carry it, such as sl and je in the zp set.
GridColumn col(const char16_t *title, const char *field, F format, int width, bool total = false)
{
    return {QString::fromUtf16(title), QString::fromLatin1(field), format, width, total};
}

// The function-local static is built once, on the first call. Every later call, including those
// made through of and find, returns the same object, so references and pointers taken from it
// never dangle.
const QHash<QString, QList<GridColumn>> &sets()
{
    // Keys are the table names callers pass in, and each list's order is the column order callers
    // get back from of. The same field name can carry different titles under different keys: sl is
    // 库存数量 in zp but 数量 in xsfx and cgfx, and jfjs is 积分基数 in sp but 所需积分 in zp. A field's title
    // therefore depends on the key, not on the field alone.
    static const QHash<QString, QList<GridColumn>> table = {
        // Goods and services.
        {QStringLiteral("sp"),
         {col(u"编码", "txm", F::Text, 112), col(u"商品名称", "ppgg", F::Text, 150),
          col(u"单位", "dw", F::Text, 44), col(u"采购单价", "jj", F::Money2, 66),
          col(u"销售单价", "xj", F::Money2, 66), col(u"库存数量", "kcsl", F::Plain, 66),
          col(u"库存单价", "kcjg", F::Money2, 66), col(u"库存金额", "kcje", F::Money2, 76),
          col(u"数量提成", "slt", F::Money2, 66), col(u"金额提成", "jet", F::Plain, 66),
          col(u"积分基数", "jfjs", F::Plain, 66), col(u"描述", "ms", F::Text, 120),
          col(u"备注", "bz", F::Text, 150), col(u"打折标记", "ztbj", F::Text, 66),
          col(u"类别", "lb", F::Text, 80)}},
        // Members.
        {QStringLiteral("kh"),
         {col(u"会员卡号", "bm", F::Text, 90), col(u"会员姓名", "mc", F::Text, 80),
          col(u"性别", "xb", F::Text, 40), col(u"会员等级", "dj", F::Text, 80),
          col(u"会员折扣", "zk", F::Plain, 64), col(u"卡内余额", "ye", F::Money2, 80),
          col(u"总消费", "zxf", F::Money2, 80), col(u"总积分", "zjf", F::Money2, 70),
          col(u"出生日期", "csrq", F::Text, 76), col(u"联系方式", "lxdh", F::Text, 100),
          col(u"联系地址", "lxdz", F::Text, 150), col(u"备注", "bz", F::Text, 100),
          col(u"开卡日期", "kkrq", F::Text, 84), col(u"可用标记", "ztbj", F::Text, 64)}},
        // Member levels.
        {QStringLiteral("dj"),
         {col(u"等级", "dj", F::Text, 150), col(u"折扣", "zk", F::Plain, 80)}},
        // Employees.
        {QStringLiteral("yg"),
         {col(u"姓名", "xm", F::Text, 72), col(u"性别", "xb", F::Text, 40),
          col(u"职务", "zw", F::Text, 72), col(u"部门", "bm", F::Text, 72),
          col(u"电话", "dh", F::Text, 100), col(u"住址", "dz", F::Text, 140),
          col(u"基本工资", "jbgz", F::Money2, 76), col(u"身份证号", "sfz", F::Text, 150),
          col(u"备注", "bz", F::Text, 110)}},
        // Suppliers.
        {QStringLiteral("ghs"),
         {col(u"名称", "mc", F::Text, 150), col(u"联系人", "lxr", F::Text, 70),
          col(u"联系方式", "lxdh", F::Text, 110), col(u"传真号码", "lxcz", F::Text, 100),
          col(u"联系地址", "lxdz", F::Text, 170), col(u"邮政编码", "yb", F::Text, 70),
          col(u"开户银行", "yhmc", F::Text, 110), col(u"银行帐号", "yhzh", F::Text, 150),
          col(u"备注", "bz", F::Text, 120)}},
        // Gifts.
        {QStringLiteral("zp"),
         {col(u"编码", "txm", F::Text, 110), col(u"赠品名称", "ppgg", F::Text, 180),
          col(u"单位", "dw", F::Text, 60), col(u"库存数量", "sl", F::Plain, 90, true),
          col(u"库存单价", "jg", F::Money2, 90), col(u"库存金额", "je", F::Money2, 100, true),
          col(u"所需积分", "jfjs", F::Plain, 90)}},
        // Administration: operators.
        {QStringLiteral("yhsz"),
         {col(u"用户名称", "yhmc", F::Text, 160), col(u"用户密码", "yhmm", F::Text, 160)}},
        // Income and expense items, stock-change reasons.
        {QStringLiteral("szxm"),
         {col(u"类别", "lb", F::Text, 70), col(u"收支项目", "xm", F::Text, 170)}},
        {QStringLiteral("rklx"), {col(u"异动原因", "lx", F::Text, 220)}},
        // Consumption tickets.
        {QStringLiteral("xsglz"),
         {col(u"审核", "shbj", F::Text, 60), col(u"单号", "dh", F::Text, 120),
          col(u"消费日期", "rq", F::Text, 84), col(u"会员卡号", "hybm", F::Text, 80),
          col(u"会员姓名", "hymc", F::Text, 80), col(u"合计数量", "hjsl", F::Plain, 70, true),
          col(u"合计金额", "hjje", F::Money2, 80, true), col(u"本次积分", "bcjf", F::Plain, 70),
          col(u"业务员", "jsr", F::Text, 70), col(u"操作员", "zhidan", F::Text, 80),
          col(u"开单日期", "kdrq", F::Text, 84), col(u"备注", "bz", F::Text, 160)}},
        // Ticket lines, as the ticket and its viewer show them.
        {QStringLiteral("xsglc"),
         {col(u"编码", "txm", F::Text, 110), col(u"消费项目", "ppgg", F::Text, 220),
          col(u"单位", "dw", F::Text, 60), col(u"数量", "sl", F::Plain, 80),
          col(u"单价", "jg", F::Money2, 90), col(u"金额", "je", F::Money2, 100)}},
        // Consumption details.
        {QStringLiteral("xsfx"),
         {col(u"日期", "rq", F::Text, 84), col(u"编码", "txm", F::Text, 90),
          col(u"消费项目", "ppgg", F::Text, 140), col(u"单位", "dw", F::Text, 50),
          col(u"数量", "sl", F::Plain, 64, true), col(u"单价", "jg", F::Money2, 72),
          col(u"金额", "je", F::Money2, 80, true), col(u"成本额", "cbje", F::Money2, 80, true),
          col(u"毛利润", "maoli", F::Money2, 80, true), col(u"会员卡号", "hybm", F::Text, 76),
          col(u"会员姓名", "hymc", F::Text, 76), col(u"业务员", "jsr", F::Text, 66),
          col(u"备注", "bz", F::Text, 120), col(u"单号", "dh", F::Text, 120),
          col(u"类别", "lb", F::Text, 80)}},
        // ---- member accounts: top-ups and points redemption ----
        {QStringLiteral("czfx"),
         {col(u"审核", "shbj", F::Text, 60), col(u"日期", "rq", F::Text, 84),
          col(u"会员卡号", "hybm", F::Text, 90), col(u"会员姓名", "hymc", F::Text, 90),
          col(u"充款金额", "je", F::Money2, 90, true), col(u"经办人", "jsr", F::Text, 80),
          col(u"备注", "bz", F::Text, 200)}},
        {QStringLiteral("duihuan"),
         {col(u"审核", "shbj", F::Text, 60), col(u"日期", "rq", F::Text, 84),
          col(u"编码", "txm", F::Text, 90), col(u"赠品名称", "ppgg", F::Text, 130),
          col(u"单位", "dw", F::Text, 50), col(u"数量", "sl", F::Plain, 64, true),
          col(u"扣分基数", "jfjs", F::Plain, 70), col(u"本次扣分", "bcjf", F::Plain, 70, true),
          col(u"会员卡号", "hybm", F::Text, 80), col(u"会员姓名", "hymc", F::Text, 80),
          col(u"经办人", "jsr", F::Text, 70), col(u"备注", "bz", F::Text, 150)}},
        // ---- end of member accounts ----
        // --- Debts: receivables, payables and their repayments. ---
        {QStringLiteral("ysfx"),
         {col(u"日期", "rq", F::Text, 84), col(u"单号", "dh", F::Text, 120),
          col(u"会员卡号", "hybm", F::Text, 80), col(u"会员姓名", "hymc", F::Text, 80),
          col(u"应收金额", "qk", F::Money2, 90, true), col(u"经办人", "jsr", F::Text, 70),
          col(u"备注", "bz", F::Text, 180)}},
        {QStringLiteral("yffx"),
         {col(u"日期", "rq", F::Text, 84), col(u"单号", "dh", F::Text, 120),
          col(u"厂商", "ghs", F::Text, 160), col(u"应付金额", "qk", F::Money2, 90, true),
          col(u"经办人", "jsr", F::Text, 70), col(u"备注", "bz", F::Text, 180)}},
        {QStringLiteral("skfx"),
         {col(u"审核", "shbj", F::Text, 60), col(u"日期", "rq", F::Text, 84),
          col(u"欠款单号", "dh", F::Text, 120), col(u"会员卡号", "hybm", F::Text, 80),
          col(u"会员姓名", "hymc", F::Text, 80), col(u"收款金额", "je", F::Money2, 90, true),
          col(u"经办人", "jsr", F::Text, 70), col(u"备注", "bz", F::Text, 160)}},
        {QStringLiteral("fkfx"),
         {col(u"审核", "shbj", F::Text, 60), col(u"日期", "rq", F::Text, 84),
          col(u"欠款单号", "dh", F::Text, 120), col(u"厂商", "ghs", F::Text, 160),
          col(u"付款金额", "je", F::Money2, 90, true), col(u"经办人", "jsr", F::Text, 70),
          col(u"备注", "bz", F::Text, 160)}},
        // --- end of debts ---
        // ---- Purchasing and stock ----
        // Purchase lines.
        {QStringLiteral("cgfx"),
         {col(u"审核", "shbj", F::Text, 60), col(u"日期", "rq", F::Text, 84),
          col(u"编码", "txm", F::Text, 100), col(u"商品名称", "ppgg", F::Text, 150),
          col(u"单位", "dw", F::Text, 44), col(u"数量", "sl", F::Plain, 66, true),
          col(u"单价", "jg", F::Money2, 70), col(u"金额", "je", F::Money2, 80, true),
          col(u"厂商", "ghs", F::Text, 120), col(u"经办人", "jsr", F::Text, 66),
          col(u"备注", "bz", F::Text, 120), col(u"类别", "lb", F::Text, 80)}},
        // Stock changes.
        {QStringLiteral("rkfx"),
         {col(u"审核", "shbj", F::Text, 60), col(u"日期", "rq", F::Text, 84),
          col(u"编码", "txm", F::Text, 100), col(u"商品名称", "ppgg", F::Text, 150),
          col(u"单位", "dw", F::Text, 44), col(u"数量", "sl", F::Plain, 66, true),
          col(u"单价", "jg", F::Money2, 70), col(u"金额", "je", F::Money2, 80, true),
          col(u"类型", "lx", F::Text, 90), col(u"经办人", "jsr", F::Text, 66),
          col(u"备注", "bz", F::Text, 120), col(u"类别", "lb", F::Text, 80)}},
        // ---- end of purchasing and stock ----
        // --- Other income and expense, statistics and commission ---
        {QStringLiteral("szfx"),
         {col(u"日期", "rq", F::Text, 84), col(u"类别", "lb", F::Text, 60),
          col(u"项目", "xm", F::Text, 140), col(u"收入额", "se", F::Money2, 90, true),
          col(u"支出额", "ze", F::Money2, 90, true), col(u"经办人", "jsr", F::Text, 70),
          col(u"备注", "bz", F::Text, 180)}},
        {QStringLiteral("xstj1"),
         {col(u"编码", "txm", F::Text, 100), col(u"商品名称", "ppgg", F::Text, 180),
          col(u"单位", "dw", F::Text, 50), col(u"数量", "zsl", F::Plain, 80, true),
          col(u"金额", "zje", F::Money2, 90, true), col(u"成本额", "zcb", F::Money2, 90, true),
          col(u"毛利润", "zmaoli", F::Money2, 90, true), col(u"分组", "fenzu", F::Text, 100)}},
        {QStringLiteral("xstj2"),
         {col(u"员工", "yuangong", F::Text, 120), col(u"销售提成额", "sltc", F::Money2, 110, true),
          col(u"金额提成额", "jetc", F::Money2, 110, true),
          col(u"总提成额", "ztc", F::Money2, 110, true)}},
        {QStringLiteral("cgtj1"),
         {col(u"编码", "txm", F::Text, 100), col(u"商品名称", "ppgg", F::Text, 180),
          col(u"单位", "dw", F::Text, 50), col(u"数量", "zsl", F::Plain, 80, true),
          col(u"金额", "zje", F::Money2, 90, true), col(u"分组", "fenzu", F::Text, 100)}},
        // --- end of other income and expense, statistics and commission ---
    };
    return table;
}

}  // namespace

// Returns the key's list by reference, without copying.
const QList<GridColumn> &ColumnSets::of(const QString &table)
{
    // Unknown keys get a reference to this empty static list rather than to a temporary, so the
    // returned reference never dangles.
    static const QList<GridColumn> none;
    // sets() returns the same static hash on both calls, so the iterator from the first call can
    // be compared with cend from the second.
    const auto it = sets().constFind(table);
    return it == sets().cend() ? none : *it;
}

// Builds the list in the order of fields, not the table's order, and silently drops fields the
// table lacks. For example, key sp with fields kcsl, xyz, txm returns the 库存数量 column and then the
// 编码 column.
QList<GridColumn> ColumnSets::pick(const QString &table, const QStringList &fields)
{
    // Each column found is appended as a copy, so the caller owns the returned list.
    QList<GridColumn> out;
    for (const QString &field : fields)
        if (const GridColumn *c = find(table, field))
            out.append(*c);
    return out;
}

// Linear search through the key's list. It returns the first column whose field matches, or
// nullptr when the key or the field is unknown. A non-null result points into the static table.
const GridColumn *ColumnSets::find(const QString &table, const QString &field)
{
    for (const GridColumn &c : of(table))
        if (c.field == field)
            return &c;
    return nullptr;
}

// Chooses, per key, a legend kind, a legend text and a row test built by a GridModel helper on one
// column. Keys not listed here fall through to a value-initialised Colouring whose test is empty,
// and colour then does nothing.
ColumnSets::Colouring ColumnSets::colouringOf(const QString &table)
{
    using K = GridLegend::Kind;
    // One literal shared by the three tests that mark rows whose shbj reads 未审核.
    const QString unaudited = QStringLiteral("未审核");
    // Goods whose ztbj text is 不打折 are drawn in red, with that meaning as the legend.
    if (table == QLatin1String("sp"))
        return {K::RedText, QStringLiteral("不打折商品"),
                GridModel::textIs(QStringLiteral("ztbj"), QStringLiteral("不打折"))};
    // Members whose ztbj text is 不可用 are drawn in red.
    if (table == QLatin1String("kh"))
        return {K::RedText, QStringLiteral("不可用会员"),
                GridModel::textIs(QStringLiteral("ztbj"), QStringLiteral("不可用"))};
    // Gifts use numberAtMost on sl; the legend names quantities at or below zero as abnormal
    // stock.
    if (table == QLatin1String("zp"))
        return {K::RedText, QStringLiteral("数量＜＝0：不正常库存"),
                GridModel::numberAtMost(QStringLiteral("sl"))};
    // Consumption tickets are coloured by audit state: green background on un-audited rows instead
    // of red text.
    if (table == QLatin1String("xsglz"))
        return {K::GreenBackground, QStringLiteral("未审核单据"),
                GridModel::textIs(QStringLiteral("shbj"), unaudited)};
    // Consumption details use numberBelow on sl, which the legend names returns.
    if (table == QLatin1String("xsfx"))
        return {K::RedText, QStringLiteral("数量＜0：退货"),
                GridModel::numberBelow(QStringLiteral("sl"))};
    // ---- member accounts: withdrawals in red (the list adds the green of un-audited rows);
    // un-audited redemptions on light green ----
    if (table == QLatin1String("czfx"))
        return {K::RedText, QStringLiteral("充款＜0：会员提款"),
                GridModel::numberBelow(QStringLiteral("je"))};
    // Redemptions, like tickets, mark un-audited rows with a green background rather than marking
    // negative numbers.
    if (table == QLatin1String("duihuan"))
        return {K::GreenBackground, QStringLiteral("未审核数据"),
                GridModel::textIs(QStringLiteral("shbj"), unaudited)};
    // ---- end of member accounts ----
    // --- Debts: negative amounts in red (unaudited repayments add their green in the list). ---
    if (table == QLatin1String("ysfx"))
        return {K::RedText, QStringLiteral("应收＜0：销售应退（本店欠顾客的款）"),
                GridModel::numberBelow(QStringLiteral("qk"))};
    // Payables test qk, as receivables do; the two differ only in the legend.
    if (table == QLatin1String("yffx"))
        return {K::RedText, QStringLiteral("应付＜0：采购应退（厂商欠本店的款）"),
                GridModel::numberBelow(QStringLiteral("qk"))};
    // Receipts and payments, here and in the next branch, test je rather than qk.
    if (table == QLatin1String("skfx"))
        return {K::RedText, QStringLiteral("收款＜0：销售退款（本店退款）"),
                GridModel::numberBelow(QStringLiteral("je"))};
    // Payments: numberBelow on je, with the legend for refunds from the supplier.
    if (table == QLatin1String("fkfx"))
        return {K::RedText, QStringLiteral("付款＜0：采购退款（厂商退款）"),
                GridModel::numberBelow(QStringLiteral("je"))};
    // --- end of debts ---
    // ---- Purchasing and stock: returns in red (lines taken back on light green, set by the
    // list); stock changes are not coloured by quantity.
    if (table == QLatin1String("cgfx"))
        return {K::RedText, QStringLiteral("数量＜0：采购退货"),
                GridModel::numberAtMost(QStringLiteral("sl"))};
    // Stock changes are coloured only by audit state: a green background on 未审核 rows, with an
    // empty legend text passed to the grid.
    if (table == QLatin1String("rkfx"))
        return {K::GreenBackground, {}, GridModel::textIs(QStringLiteral("shbj"), unaudited)};
    // ---- end of purchasing and stock ----
    // Ticket lines have no legend: returns stand out in red.
    if (table == QLatin1String("xsglc"))
        return {K::None, {}, GridModel::numberBelow(QStringLiteral("sl"))};
    // --- Other income and expense, statistics and commission ---
    if (table == QLatin1String("szfx"))
        return {K::RedText, QStringLiteral("其他支出费用"),
                GridModel::numberAbove(QStringLiteral("ze"))};
    // Sales statistics test the summed quantity zsl, not sl, because that is the quantity field of
    // this set.
    if (table == QLatin1String("xstj1"))
        return {K::RedText, QStringLiteral("数量＜0：销售退货"),
                GridModel::numberBelow(QStringLiteral("zsl"))};
    // Purchase statistics test the same zsl column as sales statistics; only the legend differs.
    if (table == QLatin1String("cgtj1"))
        return {K::RedText, QStringLiteral("数量＜0：采购退货"),
                GridModel::numberBelow(QStringLiteral("zsl"))};
    // Kind None with a non-empty test still colours rows. colour sends every kind other than
    // GreenBackground to setRedText, here with an empty legend, so commission rows that
    // numberBelow flags on ztc turn red. Ticket lines are handled the same way.
    if (table == QLatin1String("xstj2"))
        return {K::None, {}, GridModel::numberBelow(QStringLiteral("ztc"))};
    // --- end of other income and expense, statistics and commission ---
    return {};
}

// Applies one key's rule to the grid: GreenBackground goes to setGreenBackground, and every other
// kind, None included, goes to setRedText together with the legend.
void ColumnSets::colour(DataGrid &grid, const QString &table)
{
    const Colouring c = colouringOf(table);
    // Keys without an entry in colouringOf have an empty test and stop here, leaving the grid
    // untouched.
    if (!c.test)
        return;
    if (c.kind == GridLegend::Kind::GreenBackground)
        grid.setGreenBackground(c.test, c.legend);
    else
        grid.setRedText(c.test, c.legend);
}
