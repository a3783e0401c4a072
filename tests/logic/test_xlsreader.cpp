// Reading import workbooks: the templates shipped with the program, cell values of every kind,
// and the workbooks an import must refuse.
#include "logic/import/XlsReader.h"
#include "logic/import/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

QString sourceDir() { return QStringLiteral(YKT_TESTS_DIR) + QStringLiteral("/logic"); }
QString fixture(const QString &name) { return sourceDir() + QStringLiteral("/../support/fixtures/") + name; }
QString templateFile(const QString &name)
{
    return QDir(sourceDir() + QStringLiteral("/../../assets/数据导入模版")).filePath(name);
}

struct Reader {
    const char *name;
    std::function<std::optional<XlsSheet>(const QString &, QString *)> read;
};
QList<Reader> readers()
{
    return {{"in this process", [](const QString &p, QString *e) { return XlsReader::readFirstSheet(p, e); }},
            {"in the helper", [](const QString &p, QString *e) { return XlsReader::readIsolated(p, e); }}};
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

// A workbook whose first sheet declares other dimensions in its DIMENSIONS record (0x0200): the
// row after the last and the column after the last.
QByteArray withDimensions(QByteArray xls, quint32 rowEnd, quint16 columnEnd)
{
    const int at = int(xls.indexOf(QByteArray("\x00\x02\x0e\x00", 4)));
    EXPECT_GE(at, 0);
    if (at < 0)
        return xls;
    for (int i = 0; i < 4; ++i)
        xls[at + 8 + i] = char((rowEnd >> (8 * i)) & 0xff);
    xls[at + 12] = xls[at + 13] = 0;  // first column
    xls[at + 14] = char(columnEnd & 0xff);
    xls[at + 15] = char(columnEnd >> 8);
    return xls;
}

// The same with the sheet's cell and row records renamed to a record nobody reads: a sheet
// that declares its size and holds nothing, so the reader gets past opening it.
QByteArray withoutCells(QByteArray xls)
{
    qsizetype at = xls.indexOf(QByteArray("\x00\x02\x0e\x00", 4));
    auto u16 = [&xls](qsizetype i) { return quint16(quint8(xls[i]) | quint8(xls[i + 1]) << 8); };
    while (at >= 0 && at + 4 <= xls.size()) {
        const quint16 id = u16(at);
        if (id == 0x000a)  // EOF of the sheet
            break;
        // LABELSST, LABEL, NUMBER, RK, BLANK, MULRK, MULBLANK, ROW
        for (quint16 cell : {0x00fd, 0x0204, 0x0203, 0x027e, 0x0201, 0x00bd, 0x00be, 0x0208}) {
            if (id == cell) {
                xls[at] = char(0x34);
                xls[at + 1] = char(0x12);
            }
        }
        at += 4 + u16(at + 2);
    }
    return xls;
}

struct HelperReset {
    ~HelperReset()
    {
        XlsReader::setHelperProgram(QString());
        XlsReader::setHelperTimeout(0);
    }
};

struct TemplateCase {
    const char *file;
    QStringList headings;
};

TEST(XlsReader, ShippedTemplatesHoldTheImportHeadingsAndNoRows)
{
    const TemplateCase cases[] = {
        {"厂商资料.xls",
         {"名称", "联系人", "联系方式", "传真号码", "联系地址", "邮政编码", "开户银行", "银行帐号", "备注"}},
        {"会员资料.xls",
         {"会员卡号", "会员姓名", "性别", "会员等级", "会员折扣", "卡内余额", "总消费", "总积分", "出生日期",
          "联系方式", "联系地址", "备注", "开卡日期", "可用标记"}},
        {"商品资料.xls",
         {"类别", "编码", "商品名称", "单位", "采购单价", "销售单价", "库存数量", "库存单价", "库存金额",
          "数量提成", "金额提成", "积分基数", "描述", "备注", "打折标记"}},
        {"赠品资料.xls", {"编码", "赠品名称", "单位", "库存数量", "库存单价", "库存金额", "所需积分"}},
    };
    for (const TemplateCase &c : cases) {
        SCOPED_TRACE(c.file);
        QString error;
        const auto sheet = XlsReader::readFirstSheet(templateFile(QString::fromUtf8(c.file)), &error);
        ASSERT_TRUE(sheet.has_value()) << error.toStdString();
        EXPECT_EQ(sheet->name, "Sheet1");
        EXPECT_EQ(sheet->headings, c.headings);
        EXPECT_TRUE(sheet->rows.isEmpty());
    }
}

// The program reads through the helper process; what arrives must be what the library read,
// empty cells (null) and empty texts kept apart.
TEST(XlsReader, CellsReadAsTheTextsTheSheetShows)
{
  for (const Reader &reader : readers()) {
    SCOPED_TRACE(reader.name);
    QString error;
    const auto sheet = reader.read(fixture("values.xls"), &error);
    ASSERT_TRUE(sheet.has_value()) << error.toStdString();
    EXPECT_EQ(sheet->headings, QStringList({"编码", "商品名称", "库存数量", "销售单价", "开卡日期", "备注"}));
    EXPECT_EQ(sheet->column("开卡日期"), 4);
    EXPECT_EQ(sheet->column(" 备注 "), 5);
    EXPECT_EQ(sheet->column("描述"), -1);

    // The blank fourth data row is left out. Numbers: integral ones without ".0", fractions
    // without binary noise, big ones without an exponent; codes typed as text keep their zeros.
    ASSERT_EQ(sheet->rows.size(), 4);
    EXPECT_EQ(sheet->rows[0], QStringList({"00123", "洗发水 500ml", "12", "35.5", "2013-12-31", QString()}));
    EXPECT_EQ(sheet->rows[1], QStringList({"6901234567890", "护发素", "-3", "0.3", QString(), "含'引号'"}));
    EXPECT_EQ(sheet->rows[2],
              QStringList({"6901234567891", "大数", "123456789012", "100000000000000000000", QString(), QString()}));
    EXPECT_EQ(sheet->rows[3], QStringList({"X1", "末行", "0", "1234.25", QString(), "末"}));
    EXPECT_TRUE(sheet->value(0, "备注").isNull());
    EXPECT_EQ(sheet->value(3, "商品名称"), "末行");
    EXPECT_TRUE(sheet->value(3, "描述").isNull());
  }
}

TEST(XlsReader, NumberTexts)
{
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0.0, "0"},          {-0.0, "0"},         {7.0, "7"},
        {-2.5, "-2.5"},      {0.1 + 0.2, "0.3"},  {1e-7, "0.0000001"},
        {1234567.89, "1234567.89"},               {6901234567890.0, "6901234567890"},
        {1.5e20, "150000000000000000000"},        {123456789012345678.0, "123456789012346000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XlsReader::numberText(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(XlsReader, RefusesWorkbooksAnImportCannotUse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString empty = dir.filePath("empty.xls");
    const QString text = dir.filePath("text.xls");
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QFile t(text);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("名称,联系人\n甲厂,张三\n");
    }
    const struct {
        const char *what;
        QString path;
    } cases[] = {
        // A later sheet called Sheet1 does not count: the first sheet is the one imported.
        {"first sheet has another name", fixture("first-sheet-not-sheet1.xls")},
        {"missing file", dir.filePath("nowhere.xls")},
        {"empty path", QString()},
        {"a folder", dir.path()},
        {"empty file", empty},
        {"text with an .xls name", text},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(XlsReader::readFirstSheet(c.path, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
}

// A sheet that declares more rows or columns than an .xls can hold, or no columns at all, is
// refused at once instead of being walked cell by cell (721,420,288 empty rows took 13 s a read).
TEST(XlsReader, DeclaredDimensionsAreBoundByTheFormat)
{
    QTemporaryDir dir;
    const QByteArray suppliers = bytesOf(templateFile("厂商资料.xls"));
    const struct {
        const char *what;
        quint32 rows;
        quint16 columns;
    } cases[] = {
        {"721,420,288 rows and no columns", 721420288u, 0},
        {"more rows than the format holds", 65537u, 9},
        {"more columns than the format holds", 1, 257},
        {"no columns", 1, 0},
    };
    for (const Reader &reader : readers()) {
        SCOPED_TRACE(reader.name);
        const QString path = writeFile(dir, "empty-huge.xls",
                                       withoutCells(withDimensions(suppliers, 721420288u, 0)));
        QString error;
        EXPECT_FALSE(reader.read(path, &error).has_value());
        EXPECT_TRUE(error.contains("上限")) << error.toStdString();
    }
    for (const auto &c : cases) {
        for (const Reader &reader : readers()) {
            SCOPED_TRACE(std::string(c.what) + ", " + reader.name);
            const QString path = writeFile(dir, "crafted.xls", withDimensions(suppliers, c.rows, c.columns));
            QString error;
            EXPECT_FALSE(reader.read(path, &error).has_value());
            EXPECT_FALSE(error.isEmpty());
            EXPECT_FALSE(error.contains("超过")) << error.toStdString();  // refused, not timed out
        }
    }
    // Within the bounds, a sheet declared larger than it is reads with its blank cells.
    const QString larger = writeFile(dir, "larger.xls", withDimensions(suppliers, 1000u, 12));
    QString error;
    const auto sheet = XlsReader::readIsolated(larger, &error);
    ASSERT_TRUE(sheet.has_value()) << error.toStdString();
    EXPECT_EQ(sheet->headings.size(), 12);
    EXPECT_EQ(sheet->headings.first(), "名称");
    EXPECT_TRUE(sheet->rows.isEmpty());
}

// Damaged copies of the shipped templates, cut short or with bytes changed: the helper reads
// each to an answer (a sheet, or a reason), and none takes the reading program with it.
TEST(XlsReader, DamagedWorkbooksEndWithASheetOrAReason)
{
    QTemporaryDir dir;
    int refused = 0;
    for (const char *name : {"会员资料.xls", "商品资料.xls"}) {
        const QByteArray good = bytesOf(templateFile(name));
        QList<QByteArray> damaged;
        for (const qsizetype length : {qsizetype(0), qsizetype(100), qsizetype(512), qsizetype(1536),
                                       good.size() / 2, good.size() - 1})
            damaged.append(good.left(length));
        quint32 seed = 20140113;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        for (int round = 0; round < 24; ++round) {
            QByteArray bytes = good;
            for (int i = 0; i < 8; ++i)
                bytes[qsizetype(next() % quint32(bytes.size()))] = char(next() >> 16);
            damaged.append(bytes);
        }
        for (qsizetype i = 0; i < damaged.size(); ++i) {
            SCOPED_TRACE(std::string(name) + " #" + std::to_string(i));
            const QString path = writeFile(dir, "damaged.xls", damaged.at(i));
            QString error;
            const auto sheet = XlsReader::readIsolated(path, &error);
            if (!sheet) {
                ++refused;
                EXPECT_FALSE(error.isEmpty());
                EXPECT_FALSE(error.contains("超过")) << error.toStdString();
            }
        }
    }
    EXPECT_GT(refused, 0);
}

// A helper that dies, hangs, is missing or answers nonsense: the read fails with its reason.
TEST(XlsReader, HelperFailuresAreReasonsNotHangs)
{
    HelperReset reset;
    QTemporaryDir dir;
    auto script = [&](const char *name, const QByteArray &body) {
        const QString path = writeFile(dir, name, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    const struct {
        const char *what;
        QString program;
        const char *reason;
    } cases[] = {
        {"crashes", script("crash.sh", "kill -SEGV $$"), "中止"},
        {"hangs", script("hang.sh", "exec sleep 30"), "超过"},
        {"answers half", script("half.sh", "printf '{\"name\":\"Sheet1\",\"head'"), "不完整"},
        {"rows narrower than the headings",
         script("narrow.sh", "printf '{\"name\":\"Sheet1\",\"headings\":[\"a\",\"b\"],\"rows\":[[\"x\"]]}'"),
         "不完整"},
        {"missing", dir.filePath("nowhere"), "找不到"},
    };
    XlsReader::setHelperTimeout(500);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        XlsReader::setHelperProgram(c.program);
        QString error;
        EXPECT_FALSE(XlsReader::readIsolated(templateFile("厂商资料.xls"), &error).has_value());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
}

}  // namespace

// Date cells of an .xlsx are numbers with a date format: the serial counts days from 1900 (with
// the 29 February 1900 a spreadsheet believes in) or from 1904, the fraction the time of day.
TEST(XlsxReader, DateSerialsAndDateFormats)
{
    const struct {
        double serial;
        bool date1904;
        const char *text;
    } dates[] = {
        {1, false, "1900-01-01"},          {59, false, "1900-02-28"},
        {61, false, "1900-03-01"},         {45306, false, "2024-01-15"},
        {45306.75, false, "2024-01-15 18:00:00"},
        {0.5, false, "12:00:00"},          {45306.999999999, false, "2024-01-16"},
        {0, true, "1904-01-01"},           {43844, true, "2024-01-15"},
    };
    for (const auto &d : dates) {
        SCOPED_TRACE(d.serial);
        EXPECT_EQ(XlsxReader::dateText(d.serial, d.date1904), QString::fromLatin1(d.text));
    }
    const struct {
        int id;
        const char *code;
        bool date;
    } formats[] = {
        {0, "", false},  {2, "", false},    {49, "", false},  {14, "", true},
        {22, "", true},  {31, "", true},    {57, "", true},
        {164, "yyyy\"年\"m\"月\"d\"日\"", true},      {165, "0.00", false},
        {166, "[Red]#,##0.00", false},      {167, "\"d\"0", false},
        {168, "[h]:mm", true},              {169, "[$-804]yyyy/mm/dd", true},
        {170, "#,##0;[Red]-#,##0", false},  {171, "\\d0", false},
    };
    for (const auto &f : formats) {
        SCOPED_TRACE(f.code);
        EXPECT_EQ(XlsxReader::isDateFormat(f.id, QString::fromUtf8(f.code)), f.date) << f.id;
    }
}
