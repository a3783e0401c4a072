// Export of a grid to a spreadsheet: the save dialog's suggestion, what lands in the workbook
// (texts, widths, the frozen title row), the messages after writing, failures that leave no file
// behind, and an export that is cancelled or outlives its list. Workbooks are read back with the
// program's own zip reader (an .xlsx is a zip of XML parts).
#include "data/Clock.h"
#include "data/Desktop.h"
#include "data/Messages.h"
#include "logic/import/ZipReader.h"
#include "widgets/Udc1.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMap>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

using Udc1::ExportResult;

// Reads one part of the workbook's zip. A part that is not required and is absent gives empty
// bytes. A read failure is recorded as a test failure and also gives empty bytes, so the XML
// readers that follow just find nothing.
QByteArray zipEntry(const QString &zip, const QString &entry, bool required = true)
{
    ZipReader reader(zip);
    EXPECT_TRUE(reader.ok()) << reader.error().toStdString();
    if (!required && !reader.contains(entry))
        return {};
    QString error;
    const std::optional<QByteArray> bytes = reader.read(entry, &error);
    EXPECT_TRUE(bytes.has_value()) << entry.toStdString() << ": " << error.toStdString();
    return bytes.value_or(QByteArray());
}

// One cell of the sheet as read back: its type, its style index and its text, with shared strings
// already resolved.
struct Cell {
    QString type;   // the cell's t attribute
    int style = 0;  // its s attribute
    QString text;
};

// The first sheet of an .xlsx: cells by reference ("A1"), the style of each formatted column
// (0-based), and which cell styles carry the text number format "@".
struct Workbook {
    // Keyed by reference such as "A1" or "C3". Only cells that appear in the sheet are present, so
    // an empty cell has no entry at all.
    QMap<QString, Cell> cells;
    QMap<int, int> columnStyles;
    QMap<int, double> columnWidths;  // in characters, as the sheet keeps them
    bool titleRowFrozen = false;
    // Indexed by a cell's s attribute: entry i tells whether the i-th xf of cellXfs uses a text
    // number format.
    QList<bool> textStyles;
    // The r attribute of the last row element read, which in the sheet's order is the lowest row
    // of the sheet.
    int lastRow = 0;

    // A cell counts as text only if it holds a string (inline or shared) and its style is known
    // and text formatted. For example, a cell with s="3" when only two styles were read is not
    // text.
    bool isText(const Cell &c) const
    {
        return (c.type == "inlineStr" || c.type == "s") && c.style < textStyles.size()
               && textStyles.at(c.style);
    }
    // The column letters that hold any cell. "C12" gives "C". They are sorted as plain text, which
    // puts A, B, D in order for the single letters used here.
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

// Reads the shared strings first, because sheet cells of type "s" refer to them by index. Then it
// reads the styles, so the s attributes can be judged, and last the sheet itself.
Workbook readWorkbook(const QString &path)
{
    Workbook wb;
    QStringList shared;
    {
        // Optional: a workbook written only with inline strings has no shared strings part.
        const QByteArray xml = zipEntry(path, "xl/sharedStrings.xml", false);
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"t")
                shared.append(r.readElementText());
        }
    }
    {
        QXmlStreamReader r(zipEntry(path, "xl/styles.xml"));
        // Text formats are collected before the xf elements are read, since numFmts comes before
        // cellXfs in styles.xml.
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
            // Column ranges are 1-based and inclusive, and they are stored 0-based. For example,
            // min=3 max=4 sets columns 2 and 3.
            for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c) {
                wb.columnStyles[c - 1] = a.value("style").toInt();
                wb.columnWidths[c - 1] = a.value("width").toDouble();
            }
        } else if (r.name() == u"pane") {
            // Only a split below row one with no column split and A2 as the top left cell counts
            // as a frozen title row.
            wb.titleRowFrozen = a.value("state") == u"frozen" && a.value("ySplit") == u"1"
                                && a.value("xSplit").isEmpty() && a.value("topLeftCell") == u"A2";
        } else if (r.name() == u"row") {
            wb.lastRow = a.value("r").toInt();
        } else if (r.name() == u"c") {
            // The reference is kept so that the following t or v element is put into this cell.
            ref = a.value("r").toString();
            wb.cells[ref] = {a.value("t").toString(), a.value("s").toInt(), {}};
        } else if (r.name() == u"t" || r.name() == u"v") {
            Cell &c = wb.cells[ref];
            const QString value = r.readElementText();
            // For a shared string the value is an index. For example, "2" gives the third string
            // of sharedStrings.xml.
            c.text = (c.type == "s") ? shared.value(value.toInt()) : value;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return wb;
}

// Replaces the desktop's file opener for one test; remembers what it was given.
struct OpenerStub {
    // Stands in for the desktop opener. It checks that a file is opened, records the path and
    // reports success or failure as the test chooses.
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
        // Puts back an empty opener and deletes every file handed to it, so no opened workbook
        // outlives the test.
        Desktop::setOpener({});
        for (const QString &path : opened)
            QFile::remove(path);
    }
    QStringList opened;
};

// Replaces the save dialog for one test: answers with `answer`, remembers what it suggested.
struct ChooserStub {
    explicit ChooserStub(const QString &answer)
    {
        // The suggestion is kept for the test to check. An empty answer is how a cancelled dialog
        // is told apart, as the cancel case below expects.
        Udc1::setFileChooser([this, answer](QWidget *, const QString &offered) {
            suggested = offered;
            ++asked;
            return answer;
        });
    }
    ~ChooserStub() { Udc1::setFileChooser({}); }
    QString suggested;
    int asked = 0;
};

// The files a folder holds, hidden ones included (a half-written workbook would be one).
QStringList filesIn(const QString &dir)
{
    // Hidden and system files are listed too, so a half-written or temporary workbook left behind
    // would make the comparison fail.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Pixels of a column width as the sheet stores it (characters of the default font, 7 pixels
// each, padding included).
int pixelsOf(double width) { return int(width * 7 + 0.5); }

// A goods-like grid: code, purchase price (the column hidden from the operator), name, quantity.
std::unique_ptr<QStandardItemModel> goodsModel(int extraRows = 0)
{
    // The texts are chosen to tempt a spreadsheet into turning them into numbers: leading zeros,
    // 16 digits, an exponent, a thousands comma. They also include padding spaces, XML markup
    // characters and an empty cell.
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
    // The extra rows hold "r<row>c<column>", so a test can predict the text of any cell, the last
    // one included.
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
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("商品.xlsx");
    ChooserStub chooser(path);
    Messages::Recorder messages;
    OpenerStub opener(true);
    auto model = goodsModel();
    QTableView view;
    view.setModel(model.get());
    // Column 1 is hidden, so the workbook must have no B cells and no style for column B.
    view.setColumnHidden(1, true);
    view.setColumnWidth(0, 120);
    view.setColumnWidth(2, 260);

    // The result is Opened because the recorder answers yes to the question and the opener stub
    // reports success.
    EXPECT_EQ(Udc1::ExportGrid(&view), ExportResult::Opened);
    // Where it went, and whether to open it (the recorder answers yes).
    ASSERT_EQ(messages.entries().size(), 1);
    EXPECT_EQ(messages.entries().first().kind, Messages::Kind::Question);
    EXPECT_TRUE(messages.last().contains(QDir::toNativeSeparators(path))) << messages.last().toStdString();
    EXPECT_EQ(opener.opened, QStringList({path}));
    // Only the chosen file is in the folder, with no temporary file beside it.
    EXPECT_EQ(filesIn(dir.path()), QStringList({"商品.xlsx"}));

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
    // Four rows: the title row and the three goods.
    EXPECT_EQ(wb.lastRow, 4);
    // Whole columns are text formatted, except the hidden one, which stays untouched.
    EXPECT_EQ(wb.columnStyles.keys(), QList<int>({0, 2, 3}));
    for (int style : wb.columnStyles)
        EXPECT_TRUE(wb.textStyles.value(style)) << "column style " << style;
    // As wide as the grid showed them; the title row stays in view.
    EXPECT_NEAR(pixelsOf(wb.columnWidths.value(0)), 120, 1);
    EXPECT_NEAR(pixelsOf(wb.columnWidths.value(2)), 260, 1);
    // Column 3 was never resized, so its width is compared with the view's default.
    EXPECT_NEAR(pixelsOf(wb.columnWidths.value(3)), view.columnWidth(3), 1);
    EXPECT_TRUE(wb.titleRowFrozen);
}

TEST(Export, ColumnsFollowTheGridsVisualOrder)
{
    QTemporaryDir dir;
    ChooserStub chooser(dir.filePath("order.xlsx"));
    Messages::Recorder messages;
    OpenerStub opener(true);
    auto model = goodsModel();
    QTableView view;
    view.setModel(model.get());
    view.setColumnHidden(1, true);
    // After the move the visual order is 库存数量, 编码, 进价 (hidden), 商品名称. The hidden column still
    // takes letter C and leaves it empty, so the letters are A, B, D.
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

TEST(Export, TheSaveDialogOffersTheCaptionAndTheDayInTheDocumentsFolder)
{
    // The clock is fixed, so the date in the suggested name is known: 20240115.
    Clock::fix(QDateTime(QDate(2024, 1, 15), QTime(9, 30)));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Messages::Recorder messages;
    OpenerStub opener(true);
    auto model = goodsModel();
    QWidget screen;
    screen.setWindowTitle("商品资料");
    const QList<Udc1::ExportColumn> columns = {{"编码", 0, true}};

    // Cancelled in the dialog: nothing written, nothing said.
    {
        ChooserStub chooser("");
        EXPECT_EQ(Udc1::ExportGrid(model.get(), columns, &screen), ExportResult::Cancelled);
        EXPECT_EQ(chooser.asked, 1);
        // This builds the folder the dialog is expected to start in, falling back to the home
        // folder when there is no documents folder.
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty() || !QDir(documents).exists())
            documents = QDir::homePath();
        EXPECT_EQ(chooser.suggested, QDir(documents).filePath("商品资料_20240115.xlsx"));
        EXPECT_TRUE(messages.texts().isEmpty());
    }
    // A name typed without the extension gets it; "否" leaves the file unopened.
    {
        ChooserStub chooser(dir.filePath("名单"));
        // With "No" as the answer the result is Saved rather than Opened, and the opener is never
        // called.
        messages.answer(Messages::Answer::No);
        EXPECT_EQ(Udc1::ExportGrid(model.get(), columns, &screen), ExportResult::Saved);
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("名单.xlsx")));
        EXPECT_TRUE(opener.opened.isEmpty());
    }
    // Characters a file name cannot hold.
    EXPECT_EQ(Udc1::suggestedFileName("进/出:库*"), "进_出_库__20240115.xlsx");
    // An empty caption falls back to a fixed default name.
    EXPECT_EQ(Udc1::suggestedFileName(""), "导出数据_20240115.xlsx");
    // The clock is released, so later tests see the real time.
    Clock::fix(QDateTime());
}

TEST(Export, WithoutASpreadsheetApplicationTheFileStaysAndThatIsSaid)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("goods.xlsx");
    ChooserStub chooser(path);
    Messages::Recorder messages;
    OpenerStub opener(false);
    auto model = goodsModel();
    const QList<Udc1::ExportColumn> columns = {{"编码", 0, true}, {"商品名称", 2, true}};

    // The opener fails, so the result is NoApplication. Two messages are expected: the question
    // whether to open the file, then the warning naming the kept file.
    EXPECT_EQ(Udc1::ExportGrid(model.get(), columns), ExportResult::NoApplication);
    ASSERT_EQ(messages.entries().size(), 2);
    EXPECT_EQ(messages.entries().last().kind, Messages::Kind::Warning);
    EXPECT_EQ(messages.entries().last().caption, "警告");
    EXPECT_TRUE(messages.last().contains(QDir::toNativeSeparators(path)));
    EXPECT_EQ(opener.opened, QStringList({path}));
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(Export, AFailedExportLeavesNoFileAndAnOlderFileAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Messages::Recorder messages;
    OpenerStub opener(true);
    auto model = goodsModel();

    // A folder that is not there.
    {
        // The parent folder does not exist, so writing fails with a single info message. Its first
        // line is the failure title and the rest gives the reason.
        ChooserStub chooser(dir.filePath("gone/out.xlsx"));
        EXPECT_EQ(Udc1::ExportGrid(model.get(), {{"编码", 0, true}}), ExportResult::WriteFailed);
        ASSERT_EQ(messages.entries().size(), 1);
        EXPECT_EQ(messages.entries().first().kind, Messages::Kind::Info);
        EXPECT_EQ(messages.entries().first().caption, "提示");
        EXPECT_EQ(messages.last().split('\n').first(), "数据导出失败！");
        EXPECT_GT(messages.last().size(), QString("数据导出失败！").size());  // and why
    }
    // Rows that do not fit fail after the file was chosen: the older file of that name stays.
    const QString old = dir.filePath("old.xlsx");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older export");
    }
    Udc1::Snapshot tooMany;
    tooMany.positions = {0};
    tooMany.titles = {"编码"};
    tooMany.widths = {0};
    // 1048576 data rows plus the title row is one row more than a sheet holds, while 1048575 fits,
    // as a test below shows.
    tooMany.rowCount = 1048576;
    // One empty text per row for the single column.
    tooMany.cells = QList<QString>(1048576);
    messages.clear();
    ChooserStub chooser(old);
    // The file is chosen first and the row limit then fails the write. The older file keeps its
    // content and no temporary file is left beside it.
    EXPECT_EQ(Udc1::exportSnapshot(tooMany), ExportResult::WriteFailed);
    EXPECT_EQ(messages.last().split('\n').first(), "数据导出失败！");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "older export");
    EXPECT_EQ(filesIn(dir.path()), QStringList({"old.xlsx"}));
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST(Export, ALongListShowsProgressAndItsCancelLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ChooserStub chooser(dir.filePath("long.xlsx"));
    Messages::Recorder messages;
    OpenerStub opener(true);
    // Six times the progress threshold gives rows enough for the progress dialog to be shown.
    auto model = goodsModel(int(Udc1::kProgressRows) * 6);
    QTableView view;
    view.setModel(model.get());

    bool sawProgress = false;
    // Runs when the export first turns the event loop, with its progress dialog up, and clicks the
    // dialog's only button.
    QTimer::singleShot(0, [&] {
        auto *progress = view.findChild<QProgressDialog *>("ExportProgress");
        // The dialog's maximum is the model's row count, 3 plus the extra rows.
        sawProgress = progress && progress->isVisible() && progress->maximum() == model->rowCount();
        if (auto *cancel = progress ? progress->findChild<QPushButton *>() : nullptr)
            cancel->click();
    });
    EXPECT_EQ(Udc1::ExportGrid(&view), ExportResult::Cancelled);
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << filesIn(dir.path()).join(' ').toStdString();
    EXPECT_TRUE(opener.opened.isEmpty());
    // After cancelling, the dialog is gone from the view.
    EXPECT_EQ(view.findChild<QProgressDialog *>(), nullptr);
}

TEST(Export, RowsBeyondOneSheetAreRefusedNotCutOff)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Udc1::Snapshot fits;
    // A snapshot with no columns and 1048575 rows is accepted.
    fits.rowCount = 1048575;  // with the title row, the last row a sheet has
    EXPECT_TRUE(Udc1::writeWorkbook(fits, dir.filePath("fits.xlsx")));

    Udc1::Snapshot tooMany;
    tooMany.rowCount = 1048576;
    QString error;
    EXPECT_FALSE(Udc1::writeWorkbook(tooMany, dir.filePath("too-many.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A refused workbook leaves no file of that name.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("too-many.xlsx")));
}

TEST(Export, ATextLongerThanACellHoldsIsCutInsteadOfFailingTheExport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStandardItemModel model(1, 2);
    // 40000 characters, more than the 32767 a cell holds. The cell is cut to 32767, and the next
    // column is still written.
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
    QTemporaryDir dir;
    ChooserStub chooser(dir.filePath("list.xlsx"));
    Messages::Recorder messages;
    OpenerStub opener(true);
    const int extra = 30000;
    auto model = goodsModel(extra);
    // The view is on the heap so that the timer below can delete it while the export runs.
    auto *view = new QTableView;
    view->setModel(model.get());
    view->setColumnHidden(1, true);

    // Runs from the event loop during the export: the screen is closed and its list destroyed.
    bool closedDuringExport = false;
    // Deletes the view and its model from inside the export's event loop. The export must already
    // hold its own copy of the rows, since it still writes every row.
    QTimer::singleShot(0, [&] {
        delete view;
        model.reset();
        closedDuringExport = true;
    });
    EXPECT_EQ(Udc1::ExportGrid(view), ExportResult::Opened);
    EXPECT_TRUE(closedDuringExport);
    EXPECT_EQ(messages.texts().size(), 1);  // where it went

    ASSERT_EQ(opener.opened.size(), 1);
    const Workbook wb = readWorkbook(opener.opened.first());
    // The last row is the title row, plus the 3 goods, plus 30000 extras, which is row 30004. Its
    // cells read r29999c0 and r29999c3.
    const int last = 4 + extra;
    EXPECT_EQ(wb.lastRow, last);
    EXPECT_EQ(wb.cells.value(QStringLiteral("A%1").arg(last)).text, QStringLiteral("r%1c0").arg(extra - 1));
    EXPECT_EQ(wb.cells.value(QStringLiteral("D%1").arg(last)).text, QStringLiteral("r%1c3").arg(extra - 1));
    // The hidden column leaves B empty down to the last row.
    EXPECT_FALSE(wb.cells.contains(QStringLiteral("B%1").arg(last)));
}

}  // namespace
