/*
 * Builds the fixed table of import targets once and runs one workbook import against a chosen
 * target. importWorkbook checks the connection, has the workbook read by the helper process, maps
 * each target column to a sheet column by heading, and converts every cell into a bind value. Only
 * after all that does it open a transaction that reads the existing keys, inserts row by row and
 * commits. Each early exit returns a Result made by failure, with no rows counted. The progress
 * callback is polled while the workbook is read and after every 500 rows written.
 */
#include "logic/import/MasterImport.h"

#include <QDate>

#include "data/Db.h"
#include "data/Decimal.h"
#include "data/Paths.h"
#include "data/Sql.h"
#include "logic/import/XlsReader.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace MasterImport {
namespace {

// One target column: the table field and the sheet heading come from UTF-16 literals, and the flag
// tells importWorkbook whether the cells are parsed as decimals or kept as text.
Column text(const char16_t *field, const char16_t *heading)
{
    return {QString::fromUtf16(field), QString::fromUtf16(heading), false};
}
Column number(const char16_t *field, const char16_t *heading)
{
    return {QString::fromUtf16(field), QString::fromUtf16(heading), true};
}

// Suppliers are keyed by mc and members by bm, so their duplicate rows are skipped; goods and
// gifts have an empty key field, so every row of theirs is inserted.
QList<Target> makeTargets()
{
    return {
        {u"ghs"_s, u"ghs"_s, u"导入厂商资料"_s, u"厂商资料.xls"_s,
         {text(u"mc", u"名称"), text(u"lxr", u"联系人"), text(u"lxdh", u"联系方式"),
          text(u"lxcz", u"传真号码"), text(u"lxdz", u"联系地址"), text(u"yb", u"邮政编码"),
          text(u"yhmc", u"开户银行"), text(u"yhzh", u"银行帐号"), text(u"bz", u"备注")},
         u"mc"_s},
        {u"kh"_s, u"kh"_s, u"导入会员资料"_s, u"会员资料.xls"_s,
         {text(u"bm", u"会员卡号"), text(u"mc", u"会员姓名"), text(u"xb", u"性别"),
          text(u"dj", u"会员等级"), number(u"zk", u"会员折扣"), number(u"ye", u"卡内余额"),
          number(u"zxf", u"总消费"), number(u"zjf", u"总积分"), text(u"csrq", u"出生日期"),
          text(u"lxdh", u"联系方式"), text(u"lxdz", u"联系地址"), text(u"bz", u"备注"),
          text(u"kkrq", u"开卡日期"), text(u"ztbj", u"可用标记")},
         u"bm"_s},
        {u"sp"_s, u"sp"_s, u"导入商品资料"_s, u"商品资料.xls"_s,
         {text(u"lb", u"类别"), text(u"txm", u"编码"), text(u"ppgg", u"商品名称"),
          text(u"dw", u"单位"), number(u"jj", u"采购单价"), number(u"xj", u"销售单价"),
          number(u"kcsl", u"库存数量"), number(u"kcjg", u"库存单价"),
          number(u"kcje", u"库存金额"), number(u"slt", u"数量提成"),
          number(u"jet", u"金额提成"), number(u"jfjs", u"积分基数"), text(u"ms", u"描述"),
          text(u"bz", u"备注"), text(u"ztbj", u"打折标记")},
         QString()},
        {u"zp"_s, u"zp"_s, u"导入赠品资料"_s, u"赠品资料.xls"_s,
         {text(u"txm", u"编码"), text(u"ppgg", u"赠品名称"), text(u"dw", u"单位"),
          number(u"sl", u"库存数量"), number(u"jg", u"库存单价"), number(u"je", u"库存金额"),
          number(u"jfjs", u"所需积分")},
         QString()},
    };
}

// A Result for an exit before anything is committed, so inserted and skipped stay 0.
Result failure(Status status, const QString &detail)
{
    Result r;
    r.status = status;
    r.detail = detail;
    return r;
}

}  // namespace

QString Target::templatePath() const
{
    return Paths::importTemplateDir() + QLatin1Char('/') + templateName;
}

const QList<Target> &targets()
{
    // Built on the first call and kept for the program's life, so the pointers target() hands out
    // stay valid.
    static const QList<Target> all = makeTargets();
    return all;
}

const Target *target(const QString &mark)
{
    for (const Target &t : targets()) {
        if (t.mark == mark)
            return &t;
    }
    return nullptr;
}

Result importWorkbook(Db &db, const Target &target, const QString &sourcePath,
                      const Progress &progress)
{
    try {
        // Called only for the DbError it may throw, so a database that cannot be opened is
        // reported as NoConnection before the workbook is read.
        db.handle();
    } catch (const DbError &e) {
        return failure(Status::NoConnection, e.message());
    }

    QString error;
    // A first call with done -1 lets the caller stop before the helper process is started.
    if (progress && !progress(-1, 0))
        return failure(Status::Cancelled, QStringLiteral("已取消"));
    bool cancelled = false;
    std::function<bool()> keepGoing;
    if (progress)
        keepGoing = [&] { return !(cancelled = !progress(-1, 0)); };
    const std::optional<XlsSheet> sheet = XlsReader::readIsolated(sourcePath, &error, keepGoing);
    if (cancelled)
        return failure(Status::Cancelled, error);
    if (!sheet)
        return failure(Status::UnreadableSource, error);

    // sheetColumns[i] is the sheet column of target column i; a heading missing from row 1 stops
    // the import before any cell is converted.
    QList<int> sheetColumns;
    for (const Column &c : target.columns) {
        const int i = sheet->column(c.heading);
        if (i < 0)
            return failure(Status::MissingHeading, QStringLiteral("缺少列“%1”").arg(c.heading));
        sheetColumns.append(i);
    }
    int keyColumn = -1;
    // Stays -1 for sp and zp, whose keyField is empty, which turns the key check off below.
    for (qsizetype i = 0; i < target.columns.size(); ++i) {
        if (!target.keyField.isEmpty() && target.columns.at(i).field == target.keyField)
            keyColumn = int(i);
    }

    // Every cell is converted before anything is written, so a bad number anywhere in the sheet
    // stops the import with the table untouched.
    QList<QList<Bind>> rows;
    rows.reserve(sheet->rows.size());
    for (qsizetype r = 0; r < sheet->rows.size(); ++r) {
        const QStringList &cells = sheet->rows.at(r);
        QList<Bind> values;
        values.reserve(target.columns.size());
        for (qsizetype i = 0; i < target.columns.size(); ++i) {
            // decodeAnswer rejects any row not as wide as the headings, so a column index found
            // among the headings is always inside the row.
            const QString &cell = cells.at(sheetColumns.at(i));
            if (!target.columns.at(i).number) {
                // Empty cells come back null; the text columns hold '' rather than NULL.
                QString text = cell.isNull() ? QStringLiteral("") : cell;
                // A birthday typed as a date cell reads 'yyyy-mm-dd'; birthdays are kept as
                // 'yyyymmdd' so the reminder can match their last four characters.
                if (target.columns.at(i).field == QLatin1String("csrq")
                    && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid())
                    text.remove(QLatin1Char('-'));
                // For example a csrq cell "1990-05-17" is stored as "19900517"; text that is not a
                // valid yyyy-MM-dd date is kept as it stands.
                values.append(text);
                continue;
            }
            // A number cell that is empty or holds only spaces stores 0, except zk, which stores
            // 1.
            if (cell.trimmed().isEmpty()) {
                // An empty discount means no discount (factor 1), never a free member.
                values.append(target.columns.at(i).field == QLatin1String("zk") ? Decimal::fromInt(1)
                                                                                 : Decimal());
                continue;
            }
            // The first cell that does not parse ends the import before the transaction opens;
            // rowNumbers gives the row as numbered in the sheet, since blank rows were dropped.
            const std::optional<Decimal> d = Decimal::parse(cell);
            if (!d) {
                return failure(Status::BadNumber,
                               QStringLiteral("第%1行：“%2”列的“%3”不是数字")
                                   .arg(sheet->rowNumbers.value(r))
                                   .arg(target.columns.at(i).heading, cell));
            }
            values.append(*d);
        }
        rows.append(values);
    }

    QStringList fields;
    for (const Column &c : target.columns)
        fields.append(c.field);
    // For ghs this gives INSERT INTO ghs (mc,lxr,…,bz) VALUES (?,…,?) with nine placeholders; the
    // values are bound by position, in the order of target.columns.
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(target.table, fields.join(QLatin1Char(',')),
                                    QStringList(fields.size(), QStringLiteral("?"))
                                        .join(QLatin1Char(',')));

    Result result;
    int sheetRow = 0;  // the row being written, for the reason of a failure
    try {
        Transaction transaction(db);
        // The keys already taken are read inside the transaction, so nothing can slip in between.
        QSet<QString> taken;
        // Keys are compared as exact text, so the set covers both rows already in the table and
        // keys inserted earlier from this sheet.
        if (keyColumn >= 0) {
            Statement st(db, Sql(QStringLiteral("SELECT %1 FROM %2").arg(target.keyField,
                                                                          target.table)));
            while (st.next())
                taken.insert(st.text(0));
        }
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QList<Bind> &values = rows.at(r);
            sheetRow = sheet->rowNumbers.value(r);
            if (keyColumn >= 0) {
                // A row without a key would be a supplier without a name or a member without a
                // card number, which nobody could pick or find; it is left out like a taken key.
                const QString key = values.at(keyColumn).value().toString();
                // Emptiness is tested on the trimmed key but matching uses the key untrimmed, so "
                // A" and "A" count as different keys.
                if (key.trimmed().isEmpty() || taken.contains(key)) {
                    ++result.skipped;
                    continue;
                }
                taken.insert(key);
            }
            db.exec(Sql().add(insert, values));
            ++result.inserted;
            // Stopping here rolls the rows written so far back with the transaction.
            if (progress && r % 500 == 499 && !progress(int(r + 1), int(rows.size())))
                return failure(Status::Cancelled, QStringLiteral("已取消"));
        }
        // Cleared so that a failure in commit is reported without a row number.
        sheetRow = 0;
        transaction.commit();
    } catch (const DbError &e) {
        // The database message is prefixed with the sheet row only when a row insert was the one
        // that failed.
        return failure(Status::DatabaseError, sheetRow > 0 ? QStringLiteral("第%1行：%2").arg(sheetRow).arg(e.message())
                                                           : e.message());
    }
    return result;
}

}  // namespace MasterImport
