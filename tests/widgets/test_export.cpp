// Export of a grid to a spreadsheet: what lands in the workbook, the two failure messages, and an
// export that outlives its list. Workbooks are read back with `unzip -p` (an .xlsx is a zip of
// XML parts).
#include "data/Desktop.h"
#include "data/Messages.h"
#include "widgets/Udc1.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

using Udc1::ExportResult;

QByteArray zipEntry(const QString &zip, const QString &entry, bool required = true)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    if (!unzip.waitForStarted()) {
        ADD_FAILURE() << "unzip is needed to read workbooks back (scripts/setup installs it)";
        return {};
    }
    unzip.waitForFinished(60000);
    if (required) {
        EXPECT_EQ(unzip.exitCode(), 0) << "no " << entry.toStdString() << " in " << zip.toStdString();
    }
    return unzip.readAllStandardOutput();
}

struct Cell {
    QString type;   // the cell's t attribute
    int style = 0;  // its s attribute
    QString text;
};

// The first sheet of an .xlsx: cells by reference ("A1"), the style of each formatted column
// (0-based), and which cell styles carry the text number format "@".
struct Workbook {
    QMap<QString, Cell> cells;
    QMap<int, int> columnStyles;
    QList<bool> textStyles;
    int lastRow = 0;

    bool isText(const Cell &c) const
    {
        return (c.type == "inlineStr" || c.type == "s") && c.style < textStyles.size()
               && textStyles.at(c.style);
    }
    QStringList columnLetters() const
    {
        QStringList letters;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QString col = it.key().left(it.key().indexOf(QRegularExpression("[0-9]")));
            if (!letters.contains(col))
                letters.append(col);
        }
        letters.sort();
        return letters;
    }
};

Workbook readWorkbook(const QString &path)
{
    Workbook wb;
    QStringList shared;
    {
        const QByteArray xml = zipEntry(path, "xl/sharedStrings.xml", false);
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"t")
                shared.append(r.readElementText());
        }
    }
    {
        QXmlStreamReader r(zipEntry(path, "xl/styles.xml"));
        QStringList textFormats = {"49"};  // the built-in "@"; custom ones are listed in numFmts
        bool inXfs = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"numFmt" && r.attributes().value("formatCode") == u"@")
                textFormats.append(r.attributes().value("numFmtId").toString());
            else if (r.isStartElement() && r.name() == u"cellXfs")
                inXfs = true;
            else if (r.isEndElement() && r.name() == u"cellXfs")
                inXfs = false;
            else if (inXfs && r.isStartElement() && r.name() == u"xf")
                wb.textStyles.append(textFormats.contains(r.attributes().value("numFmtId").toString()));
        }
        EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    }
    QXmlStreamReader r(zipEntry(path, "xl/worksheets/sheet1.xml"));
    QString ref;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (r.name() == u"col") {
            for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                wb.columnStyles[c - 1] = a.value("style").toInt();
        } else if (r.name() == u"row") {
            wb.lastRow = a.value("r").toInt();
        } else if (r.name() == u"c") {
            ref = a.value("r").toString();
            wb.cells[ref] = {a.value("t").toString(), a.value("s").toInt(), {}};
        } else if (r.name() == u"t" || r.name() == u"v") {
            Cell &c = wb.cells[ref];
            const QString value = r.readElementText();
            c.text = (c.type == "s") ? shared.value(value.toInt()) : value;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return wb;
}

// Replaces the desktop's file opener for one test; remembers what it was given.
struct OpenerStub {
    explicit OpenerStub(bool succeed)
    {
        Desktop::setOpener([this, succeed](Desktop::Target target, const QString &what) {
            EXPECT_EQ(target, Desktop::Target::File);
            opened.append(what);
            return succeed;
        });
    }
    ~OpenerStub()
    {
        Desktop::setOpener({});
        for (const QString &path : opened)
            QFile::remove(path);
    }
    QStringList opened;
};

// A goods-like grid: code, purchase price (the column hidden from the operator), name, quantity.
std::unique_ptr<QStandardItemModel> goodsModel(int extraRows = 0)
{
    auto model = std::make_unique<QStandardItemModel>(0, 4);
    model->setHorizontalHeaderLabels({"编码", "进价", "商品名称", "库存数量"});
    const QStringList rows[] = {
        {"00123", "12.50", "  洗发水  ", "0012"},
        {"6901234567890123", "8", "护发素 & <特>", "-3"},
        {"1.5E3", "1", "", "1,000"},
    };
    for (const QStringList &texts : rows) {
        QList<QStandardItem *> items;
        for (const QString &t : texts)
            items.append(new QStandardItem(t));
        model->appendRow(items);
    }
    for (int i = 0; i < extraRows; ++i) {
        QList<QStandardItem *> items;
        for (int c = 0; c < 4; ++c)
            items.append(new QStandardItem(QStringLiteral("r%1c%2").arg(i).arg(c)));
        model->appendRow(items);
    }
    return model;
}

TEST(Export, HiddenColumnLeavesItsSpreadsheetColumnEmptyAndEveryCellIsText)
{
    Messages::Recorder messages;
    OpenerStub opener(true);
    auto model = goodsModel();
    QTableView view;
    view.setModel(model.get());
    view.setColumnHidden(1, true);

    EXPECT_EQ(Udc1::ExportGrid(&view), ExportResult::Opened);
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_EQ(opener.opened.size(), 1);
    const QString path = opener.opened.first();
    EXPECT_TRUE(path.endsWith(".xlsx"));
    EXPECT_TRUE(path.startsWith(QDir::tempPath() + "/"));

    const Workbook wb = readWorkbook(path);
    const QMap<QString, QString> expected = {
        {"A1", "编码"},  {"C1", "商品名称"},      {"D1", "库存数量"},
        {"A2", "00123"}, {"C2", "洗发水"},        {"D2", "0012"},
        {"A3", "6901234567890123"}, {"C3", "护发素 & <特>"}, {"D3", "-3"},
        {"A4", "1.5E3"},                          {"D4", "1,000"},
    };
    QMap<QString, QString> actual;
    for (auto it = wb.cells.begin(); it != wb.cells.end(); ++it) {
        actual[it.key()] = it->text;
        EXPECT_TRUE(wb.isText(*it)) << it.key().toStdString() << " is not a text cell";
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(wb.lastRow, 4);
    // Whole columns are text formatted, except the hidden one, which stays untouched.
    EXPECT_EQ(wb.columnStyles.keys(), QList<int>({0, 2, 3}));
    for (int style : wb.columnStyles)
        EXPECT_TRUE(wb.textStyles.value(style)) << "column style " << style;
}

TEST(Export, ColumnsFollowTheGridsVisualOrder)
{
    Messages::Recorder messages;
    OpenerStub opener(true);
    auto model = goodsModel();
    QTableView view;
    view.setModel(model.get());
    view.setColumnHidden(1, true);
    view.horizontalHeader()->moveSection(3, 0);  // 库存数量 first, then 编码, (进价), 商品名称

    EXPECT_EQ(Udc1::ExportGrid(&view), ExportResult::Opened);
    ASSERT_EQ(opener.opened.size(), 1);
    const Workbook wb = readWorkbook(opener.opened.first());
    EXPECT_EQ(wb.cells.value("A1").text, "库存数量");
    EXPECT_EQ(wb.cells.value("B1").text, "编码");
    EXPECT_EQ(wb.cells.value("D1").text, "商品名称");
    EXPECT_EQ(wb.cells.value("A2").text, "0012");
    EXPECT_EQ(wb.cells.value("B2").text, "00123");
    EXPECT_EQ(wb.columnLetters(), QStringList({"A", "B", "D"}));
}

TEST(Export, WithoutASpreadsheetApplicationTheWarningIsShownAndNothingIsLeft)
{
    Messages::Recorder messages;
    OpenerStub opener(false);
    auto model = goodsModel();
    const QList<Udc1::ExportColumn> columns = {{"编码", 0, true}, {"商品名称", 2, true}};

    EXPECT_EQ(Udc1::ExportGrid(model.get(), columns), ExportResult::NoApplication);
    ASSERT_EQ(messages.entries().size(), 1);
    EXPECT_EQ(messages.entries().first().kind, Messages::Kind::Warning);
    EXPECT_EQ(messages.entries().first().caption, "警告");
    EXPECT_EQ(messages.last(), "电脑没有安装Microsoft Excel，不可导出！");
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(opener.opened.first()));
}

TEST(Export, AWorkbookThatCannotBeWrittenReportsTheFailure)
{
    Messages::Recorder messages;
    OpenerStub opener(true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The temporary folder is a file, so nothing can be created in it (not even by root).
    const QString notAFolder = dir.filePath("file");
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    auto model = goodsModel();
    const ExportResult result = Udc1::ExportGrid(model.get(), {{"编码", 0, true}});
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);

    EXPECT_EQ(result, ExportResult::WriteFailed);
    EXPECT_TRUE(opener.opened.isEmpty());
    ASSERT_EQ(messages.entries().size(), 1);
    EXPECT_EQ(messages.entries().first().kind, Messages::Kind::Info);
    EXPECT_EQ(messages.entries().first().caption, "提示");
    EXPECT_EQ(messages.last(), "数据导出失败！");

    // The synchronous writer says why and leaves no file behind.
    const QString target = notAFolder + "/out.xlsx";
    QString error;
    EXPECT_FALSE(Udc1::writeWorkbook(Udc1::takeSnapshot(model.get(), {{"编码", 0, true}}), target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST(Export, RowsBeyondOneSheetAreRefusedNotCutOff)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Udc1::Snapshot fits;
    fits.rowCount = 1048575;  // with the title row, the last row a sheet has
    EXPECT_TRUE(Udc1::writeWorkbook(fits, dir.filePath("fits.xlsx")));

    Udc1::Snapshot tooMany;
    tooMany.rowCount = 1048576;
    QString error;
    EXPECT_FALSE(Udc1::writeWorkbook(tooMany, dir.filePath("too-many.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("too-many.xlsx")));
}

TEST(Export, ATextLongerThanACellHoldsIsCutInsteadOfFailingTheExport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStandardItemModel model(1, 2);
    model.setItem(0, 0, new QStandardItem(QString(40000, QChar(u'备'))));
    model.setItem(0, 1, new QStandardItem("下一列"));
    const QString path = dir.filePath("long.xlsx");
    QString error;
    ASSERT_TRUE(Udc1::writeWorkbook(Udc1::takeSnapshot(&model, {{"备注", 0, true}, {"名称", 1, true}}), path, &error))
        << error.toStdString();
    const Workbook wb = readWorkbook(path);
    EXPECT_EQ(wb.cells.value("A2").text, QString(32767, QChar(u'备')));
    EXPECT_EQ(wb.cells.value("B2").text, "下一列");
}

TEST(Export, TheWindowKeepsWorkingAndTheListMayGoAwayWhileTheWorkbookIsWritten)
{
    Messages::Recorder messages;
    OpenerStub opener(true);
    const int extra = 30000;
    auto model = goodsModel(extra);
    auto *view = new QTableView;
    view->setModel(model.get());
    view->setColumnHidden(1, true);

    // Runs from the event loop during the export: the screen is closed and its list destroyed.
    bool closedDuringExport = false;
    QTimer::singleShot(0, [&] {
        delete view;
        model.reset();
        closedDuringExport = true;
    });
    EXPECT_EQ(Udc1::ExportGrid(view), ExportResult::Opened);
    EXPECT_TRUE(closedDuringExport);
    EXPECT_TRUE(messages.texts().isEmpty());

    ASSERT_EQ(opener.opened.size(), 1);
    const Workbook wb = readWorkbook(opener.opened.first());
    const int last = 4 + extra;
    EXPECT_EQ(wb.lastRow, last);
    EXPECT_EQ(wb.cells.value(QStringLiteral("A%1").arg(last)).text, QStringLiteral("r%1c0").arg(extra - 1));
    EXPECT_EQ(wb.cells.value(QStringLiteral("D%1").arg(last)).text, QStringLiteral("r%1c3").arg(extra - 1));
    EXPECT_FALSE(wb.cells.contains(QStringLiteral("B%1").arg(last)));
}

}  // namespace
