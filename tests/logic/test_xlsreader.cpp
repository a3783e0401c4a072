// Reading import workbooks: the templates shipped with the program, cell values of every kind,
// and the workbooks an import must refuse.
#include "logic/import/XlsReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString sourceDir() { return QStringLiteral(YKT_TESTS_DIR) + QStringLiteral("/logic"); }
QString fixture(const QString &name) { return sourceDir() + QStringLiteral("/../support/fixtures/") + name; }
QString templateFile(const QString &name)
{
    return QDir(sourceDir() + QStringLiteral("/../../assets/数据导入模版")).filePath(name);
}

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

TEST(XlsReader, CellsReadAsTheTextsTheSheetShows)
{
    QString error;
    const auto sheet = XlsReader::readFirstSheet(fixture("values.xls"), &error);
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

}  // namespace
