// Importing master data from workbooks: what lands in the tables, the rows that are skipped,
// imports that must leave the table as it was, and the import dialog driven through its controls.
#include "support/Modal.h"
#include "support/TestDb.h"

#include "data/Desktop.h"
#include "widgets/ListScreen.h"
#include "logic/import/MasterImport.h"
#include "data/Messages.h"
#include "widgets/Udr1.h"
#include "logic/import/XlsReader.h"
#include "logic/import/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <xlsxwriter.h>

namespace {

using MasterImport::Status;
using Kind = Messages::Kind;

QString sourceDir() { return QStringLiteral(YKT_TESTS_DIR) + QStringLiteral("/widgets"); }
QString fixture(const QString &name) { return sourceDir() + QStringLiteral("/../support/fixtures/") + name; }
QString shippedTemplate(const QString &name)
{
    return QDir(sourceDir() + QStringLiteral("/../../assets/数据导入模版")).filePath(name);
}

const MasterImport::Target &target(const char *mark)
{
    const MasterImport::Target *t = MasterImport::target(QString::fromLatin1(mark));
    EXPECT_NE(t, nullptr) << mark;
    return *t;
}

qint64 rowCount(Db &db, const QString &table)
{
    return db.scalar(Sql(QStringLiteral("SELECT count(*) FROM ") + table)).toLongLong();
}

QStringList texts(Db &db, const QString &select)
{
    QStringList out;
    Statement st(db, Sql(select));
    while (st.next())
        out.append(st.text(0));
    return out;
}

// One row of a table as field -> text (DEC4 columns as their scaled integers).
QMap<QString, QString> row(Db &db, const QString &table, const QString &where, const Bind &value)
{
    QMap<QString, QString> out;
    Statement st(db, Sql(QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(table, where), {value}));
    if (st.next()) {
        for (int i = 0; i < st.columnCount(); ++i)
            out.insert(st.columnName(i), st.text(i));
    }
    return out;
}

// A master list as the supplier, member and goods screens set it up: a count in the status bar.
class MasterList : public ListScreen {
public:
    explicit MasterList(Dataset &ds) : ListScreen(ds, QStringLiteral("资料"))
    {
        setColumns({{QStringLiteral("序号"), QStringLiteral("id")}});
        setCountCaption(QStringLiteral("数："));
    }
};

// Runs the list's 导入 command; `act` drives the dialog while it is up. A dialog that is still
// open afterwards is cancelled.
void importThroughDialog(ListScreen &list, const QString &mark, std::function<void(Fdr1 *)> act)
{
    bool shown = false;
    onNextModal([&shown, act](QWidget *w) {
        shown = true;
        auto *dialog = qobject_cast<Fdr1 *>(w);
        EXPECT_NE(dialog, nullptr);
        if (dialog)
            act(dialog);
        if (w->isVisible())
            QTest::mouseClick(dialog ? static_cast<QWidget *>(dialog->BitBtn2) : w, Qt::LeftButton);
    });
    Udr1::showImport(list, mark);
    EXPECT_TRUE(shown);
}

void chooseSource(Fdr1 *dialog, const QString &path)
{
    dialog->Edit2->clear();
    QTest::keyClicks(dialog->Edit2, path);
}

// A failure message: the fixed text, then (after a blank line) the reason.
QStringList failureLines(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Writes an .xlsx the way a spreadsheet program saves one: sheet "Sheet1" (unless told
// otherwise), the headings in row 1, each row at its number; cells that are plain numbers as
// numbers, dates as date cells, the rest as shared strings (inline strings for a long sheet,
// written row by row).
void writeXlsx(const QString &path, const XlsSheet &sheet, const char *sheetName = "Sheet1")
{
    lxw_workbook_options options{};
    options.constant_memory = sheet.rows.size() > 10000 ? LXW_TRUE : LXW_FALSE;
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    ASSERT_NE(wb, nullptr);
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName);
    lxw_format *dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    for (qsizetype c = 0; c < sheet.headings.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), sheet.headings.at(c).toUtf8().constData(), nullptr);
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        const lxw_row_t at = lxw_row_t(sheet.rowNumbers.value(r, int(r) + 2) - 1);
        for (qsizetype c = 0; c < sheet.rows.at(r).size(); ++c) {
            const QString &text = sheet.rows.at(r).at(c);
            if (text.isNull())
                continue;
            bool number = false;
            const double value = text.toDouble(&number);
            const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
            if (number && XlsReader::numberText(value) == text && text.size() < 15) {
                worksheet_write_number(ws, at, lxw_col_t(c), value, nullptr);
            } else if (date.isValid()) {
                lxw_datetime dt{date.year(), date.month(), date.day(), 0, 0, 0};
                worksheet_write_datetime(ws, at, lxw_col_t(c), &dt, dateFormat);
            } else {
                worksheet_write_string(ws, at, lxw_col_t(c), text.toUtf8().constData(), nullptr);
            }
        }
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

XlsSheet readXls(const QString &path)
{
    QString error;
    const std::optional<XlsSheet> sheet = XlsReader::readFirstSheet(path, &error);
    EXPECT_TRUE(sheet.has_value()) << path.toStdString() << ": " << error.toStdString();
    return sheet.value_or(XlsSheet());
}

// Every row of a table, each as its columns' texts but the id, in id order.
QStringList tableRows(Db &db, const QString &table)
{
    QStringList out;
    Statement st(db, Sql(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table)));
    while (st.next()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i)
            if (st.columnName(i) != QLatin1String("id"))
                cells.append(st.columnName(i) + QLatin1Char('=') + st.text(i));
        out.append(cells.join(QLatin1Char('|')));
    }
    return out;
}

struct ChooserReset {
    ~ChooserReset() { Fdr1::setFileChooser({}); }
};
struct OpenerReset {
    ~OpenerReset() { Desktop::setOpener({}); }
};

}  // namespace

// The mapping of each mark against the shipped template and the database: every heading is in
// the template, every field is a column of the table, and exactly the DEC4 columns are parsed as
// numbers (a number stored as text would break every sum over the column).
TEST(MasterImport, MappingsFitTheShippedTemplatesAndTheTables)
{
    TestDb t;
    const struct {
        const char *mark, *table, *caption, *templateName;
    } cases[] = {
        {"ghs", "ghs", "导入厂商资料", "厂商资料.xls"},
        {"kh", "kh", "导入会员资料", "会员资料.xls"},
        {"sp", "sp", "导入商品资料", "商品资料.xls"},
        {"zp", "zp", "导入赠品资料", "赠品资料.xls"},
    };
    ASSERT_EQ(MasterImport::targets().size(), 4);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mark);
        const MasterImport::Target &tg = target(c.mark);
        EXPECT_EQ(tg.table, QString::fromUtf8(c.table));
        EXPECT_EQ(tg.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(tg.templateName, QString::fromUtf8(c.templateName));

        // The columns as the database declares them, read from an empty result so the same
        // statement serves a file and a server.
        QMap<QString, QString> declared;
        Statement st(t.db(), Sql(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(tg.table)));
        for (int i = 0; i < st.columnCount(); ++i)
            declared.insert(st.columnName(i), st.declaredType(i));
        QStringList dec4;
        for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
            if (it.value() == "DEC4")
                dec4.append(it.key());
        }
        QStringList numbers;
        for (const MasterImport::Column &col : tg.columns) {
            EXPECT_TRUE(declared.contains(col.field)) << col.field.toStdString();
            if (col.number)
                numbers.append(col.field);
        }
        numbers.sort();
        EXPECT_EQ(numbers, dec4);

        const auto r = MasterImport::importWorkbook(t.db(), tg, shippedTemplate(tg.templateName));
        EXPECT_EQ(r.status, Status::Imported) << r.detail.toStdString();
        EXPECT_EQ(r.inserted, 0);
    }
}

TEST(MasterImport, MemberWithATakenCardIsSkippedAndTheOthersAdded)
{
    TestDb t;
    const auto r = MasterImport::importWorkbook(t.db(), target("kh"), fixture("import-members.xls"));
    ASSERT_EQ(r.status, Status::Imported) << r.detail.toStdString();
    EXPECT_EQ(r.inserted, 2);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(texts(t.db(), "SELECT bm FROM kh ORDER BY id"), QStringList({"0", "1001", "1002"}));
    EXPECT_EQ(row(t.db(), "kh", "bm", "0").value("mc"), "无卡顾客");

    // Numbers (also typed as text) parsed to decimals, an empty number cell 0, texts as they are.
    const auto first = row(t.db(), "kh", "bm", "1001");
    EXPECT_EQ(first.value("mc"), "王小姐");
    EXPECT_EQ(first.value("zk"), "8000");
    EXPECT_EQ(first.value("ye"), "1005000");
    EXPECT_EQ(first.value("zxf"), "0");
    EXPECT_EQ(first.value("zjf"), "120000");
    EXPECT_EQ(first.value("csrq"), "19900101");
    EXPECT_EQ(first.value("kkrq"), "2013-12-31");
    EXPECT_EQ(first.value("bz"), "");
    const auto second = row(t.db(), "kh", "bm", "1002");
    EXPECT_EQ(second.value("zk"), "9000");
    EXPECT_EQ(second.value("ye"), "500000");
    EXPECT_EQ(second.value("ztbj"), "不可用");
    EXPECT_EQ(second.value("lxdh"), "");
}

TEST(MasterImport, GoodsImportedTwiceAreAddedTwice)
{
    TestDb t;
    const qint64 before = rowCount(t.db(), "sp");
    for (int round = 0; round < 2; ++round) {
        const auto r = MasterImport::importWorkbook(t.db(), target("sp"), fixture("import-goods.xls"));
        ASSERT_EQ(r.status, Status::Imported) << r.detail.toStdString();
        EXPECT_EQ(r.inserted, 2);
    }
    EXPECT_EQ(rowCount(t.db(), "sp"), before + 4);
    EXPECT_EQ(texts(t.db(), "SELECT txm FROM sp WHERE ppgg='洗发水 500ml'"), QStringList({"00123", "00123"}));

    // The sheet's columns stand in another order than the template's: found by heading.
    const auto shampoo = row(t.db(), "sp", "txm", "00123");
    EXPECT_EQ(shampoo.value("lb"), "洗护类");
    EXPECT_EQ(shampoo.value("dw"), "瓶");
    EXPECT_EQ(shampoo.value("jj"), "200000");
    EXPECT_EQ(shampoo.value("xj"), "355000");
    EXPECT_EQ(shampoo.value("kcje"), "2400000");
    EXPECT_EQ(shampoo.value("jet"), "500");
    EXPECT_EQ(shampoo.value("ms"), "去屑");
    EXPECT_EQ(shampoo.value("ztbj"), "打折");
    const auto haircut = row(t.db(), "sp", "txm", "F001");
    EXPECT_EQ(haircut.value("jj"), "0");
    EXPECT_EQ(haircut.value("kcsl"), "0");
}

TEST(MasterImport, AFailureAnywhereLeavesTheTableAsItWas)
{
    TestDb t;
    const struct {
        const char *mark, *file;
        Status status;
    } cases[] = {
        {"sp", "import-goods-bad-price.xls", Status::BadNumber},
        {"ghs", "first-sheet-not-sheet1.xls", Status::UnreadableSource},
        {"ghs", "no-such-workbook.xls", Status::UnreadableSource},
        {"sp", "import-suppliers.xls", Status::MissingHeading},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const MasterImport::Target &tg = target(c.mark);
        const qint64 before = rowCount(t.db(), tg.table);
        const auto r = MasterImport::importWorkbook(t.db(), tg, fixture(c.file));
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(r.detail.isEmpty());
        EXPECT_EQ(rowCount(t.db(), tg.table), before);
    }

    // A database error on the second row takes back the first.
    failWrites(t.db(), "refuse", "before insert on ghs", "refused", "new.mc='乙厂'");
    const auto r = MasterImport::importWorkbook(t.db(), target("ghs"), fixture("import-suppliers.xls"));
    EXPECT_EQ(r.status, Status::DatabaseError);
    EXPECT_EQ(rowCount(t.db(), "ghs"), 0);
}

TEST(ImportDialog, SupplierWorkbookImportedTwiceAddsEachNameOnce)
{
    TestDb t;
    Messages::Recorder rec;
    MasterList list(t.dm->AQghs1);
    // The list shows a selection; after the import it shows the whole table.
    list.requery(Where().like("mc", "没有这家"));
    ASSERT_EQ(list.dataset().recordCount(), 0);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        rec.clear();
        importThroughDialog(list, "ghs", [](Fdr1 *d) {
            chooseSource(d, fixture("import-suppliers.xls"));
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            EXPECT_FALSE(d->isVisible());
        });
        ASSERT_EQ(rec.entries().size(), 1);
        EXPECT_EQ(rec.entries().first().kind, Kind::Info);
        // The fixed message, then what came of the rows.
        EXPECT_EQ(rec.entries().first().text,
                  round == 0 ? "批量导入成功!\n\n新增2条，跳过2条（名称已存在或为空）。"
                             : "批量导入成功!\n\n新增0条，跳过4条（名称已存在或为空）。");
        // A second row with the same name and a row without a name are left out.
        EXPECT_EQ(texts(t.db(), "SELECT mc FROM ghs ORDER BY id"), QStringList({"甲厂", "乙厂"}));
        EXPECT_EQ(list.dataset().recordCount(), 2);
        EXPECT_EQ(list.countText(), "2");
    }
    const auto first = row(t.db(), "ghs", "mc", "甲厂");
    EXPECT_EQ(first.value("lxr"), "张三");
    EXPECT_EQ(first.value("yb"), "100000");
    EXPECT_EQ(first.value("yhzh"), "6222020200112233445");
    EXPECT_EQ(first.value("bz"), "老客户's");
    EXPECT_EQ(first.value("lxcz"), "");
}

TEST(ImportDialog, BadPriceReportsFailureInsertsNothingAndStaysOpen)
{
    TestDb t;
    Messages::Recorder rec;
    MasterList list(t.dm->AQsp1);
    list.requery(Where());
    const qint64 before = rowCount(t.db(), "sp");

    importThroughDialog(list, "sp", [&](Fdr1 *d) {
        chooseSource(d, fixture("import-goods-bad-price.xls"));
        QTest::keyClick(d->Edit2, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        ASSERT_EQ(rec.entries().size(), 1);
        // The fixed message, then the reason: the column and the cell that is not a number.
        EXPECT_EQ(failureLines(rec.last()).value(0), "批量导入失败!");
        EXPECT_TRUE(rec.last().contains("销售单价")) << rec.last().toStdString();
        EXPECT_EQ(rec.entries().first().caption, "警告");
        EXPECT_EQ(rec.entries().first().kind, Kind::Warning);
    });
    EXPECT_EQ(rowCount(t.db(), "sp"), before);
    EXPECT_EQ(list.countText(), QString::number(before));
}

TEST(ImportDialog, SheetNotNamedSheet1Fails)
{
    TestDb t;
    Messages::Recorder rec;
    Fdr1 dialog("ghs");
    dialog.show();
    chooseSource(&dialog, fixture("first-sheet-not-sheet1.xls"));
    dialog.BitBtn1->click();
    ASSERT_EQ(rec.entries().size(), 1);
    EXPECT_EQ(failureLines(rec.last()).value(0), "批量导入失败!");
    EXPECT_TRUE(rec.last().contains("Sheet1")) << rec.last().toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(rowCount(t.db(), "ghs"), 0);
}

// Workbooks made to hang or crash the reader: a sheet that declares 721,420,288 rows and no
// columns, and a template cut short. Each ends with the failure and its reason, and nothing is
// imported.
TEST(ImportDialog, CraftedWorkbooksFailWithTheirReasonAndImportNothing)
{
    TestDb t;
    QTemporaryDir dir;
    QByteArray members;
    {
        QFile f(shippedTemplate("会员资料.xls"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        members = f.readAll();
    }
    QByteArray huge = members;
    const qsizetype at = huge.indexOf(QByteArray("\x00\x02\x0e\x00", 4));  // DIMENSIONS
    ASSERT_GE(at, 0);
    const quint32 rows = 721420288u;
    for (int i = 0; i < 4; ++i)
        huge[at + 8 + i] = char((rows >> (8 * i)) & 0xff);
    huge[at + 14] = huge[at + 15] = 0;
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"huge.xls", huge},
        {"cut.xls", members.left(members.size() / 3)},
    };
    const qint64 before = rowCount(t.db(), "kh");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        Messages::Recorder rec;
        Fdr1 dialog("kh");
        dialog.show();
        chooseSource(&dialog, path);
        dialog.BitBtn1->click();
        ASSERT_EQ(rec.entries().size(), 1);
        const QStringList lines = failureLines(rec.last());
        EXPECT_EQ(lines.value(0), "批量导入失败!");
        EXPECT_FALSE(lines.value(1).isEmpty()) << rec.last().toStdString();
        EXPECT_EQ(rec.entries().first().kind, Kind::Warning);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(rowCount(t.db(), "kh"), before);
    }
}

TEST(ImportDialog, EmptySourceIsRefusedAndEnterThereChoosesAFile)
{
    TestDb t;
    Messages::Recorder rec;
    ChooserReset reset;
    QString offeredDir;
    Fdr1::setFileChooser([&](QWidget *, const QString &dir) {
        offeredDir = dir;
        return fixture("import-goods.xls");
    });
    Fdr1 dialog("sp");
    dialog.show();
    QTest::keyClicks(dialog.Edit2, "   ");

    dialog.BitBtn1->click();
    ASSERT_EQ(rec.entries().size(), 1);
    EXPECT_EQ(rec.entries().first().text, "导入源文件不可为空！");
    EXPECT_EQ(rec.entries().first().caption, "提示");
    EXPECT_EQ(rec.entries().first().kind, Kind::Info);
    EXPECT_TRUE(dialog.isVisible());

    // Enter in the blank source field browses; once it holds a file, Enter imports.
    QTest::keyClick(dialog.Edit2, Qt::Key_Return);
    EXPECT_FALSE(offeredDir.isEmpty());
    EXPECT_EQ(QDir::fromNativeSeparators(dialog.Edit2->text()), fixture("import-goods.xls"));
    EXPECT_EQ(rec.entries().size(), 1);
    QTest::keyClick(dialog.Edit2, Qt::Key_Return);
    EXPECT_EQ(rec.last(), "批量导入成功!\n\n新增2条。");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ImportDialog, ShowsTheTemplateOfItsTableAndOpensIt)
{
    TestDb t;
    OpenerReset reset;
    QList<std::pair<Desktop::Target, QString>> opened;
    Desktop::setOpener([&](Desktop::Target what, const QString &path) {
        opened.append({what, path});
        return true;
    });
    const struct {
        const char *mark, *caption, *file;
    } cases[] = {
        {"ghs", "导入厂商资料", "厂商资料.xls"},
        {"kh", "导入会员资料", "会员资料.xls"},
        {"sp", "导入商品资料", "商品资料.xls"},
        {"zp", "导入赠品资料", "赠品资料.xls"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mark);
        opened.clear();
        Fdr1 dialog(c.mark);
        const QString path = Paths::programDir() + "/数据导入模版/" + QString::fromUtf8(c.file);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog.ST->text(), QString::fromLatin1(c.mark));
        EXPECT_TRUE(dialog.ST->isHidden());
        EXPECT_EQ(QDir::fromNativeSeparators(dialog.Edit1->text()), path);
        EXPECT_TRUE(dialog.Edit1->isReadOnly());
        EXPECT_EQ(dialog.SpeedButton1->accessibleName(), "打开模版");
        EXPECT_EQ(dialog.SpeedButton2->accessibleName(), "选择文件");
        dialog.show();
        EXPECT_TRUE(dialog.Edit2->text().isEmpty());
        QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().first, Desktop::Target::File);
        EXPECT_EQ(opened.first().second, path);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(ImportDialog, ClosedListIsRefusedWithoutTheDialog)
{
    TestDb t;
    Messages::Recorder rec;
    MasterList list(t.dm->AQkh1);
    ASSERT_FALSE(list.dataset().isActive());
    QObject scope;
    bool dialogShown = false;
    QTimer::singleShot(0, &scope, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            dialogShown = true;
            w->close();
        }
    });
    Udr1::showImport(list, "kh");
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(rec.entries().size(), 1);
    EXPECT_EQ(rec.entries().first().text, "数据表未打开，请先查询！");
    EXPECT_EQ(rec.entries().first().caption, "警告");
    EXPECT_FALSE(list.dataset().isActive());
}

TEST(ImportDialog, LostDatabaseFileReportsTheConnection)
{
    TestDb t;
    Messages::Recorder rec;
    Fdr1 dialog("ghs");
    dialog.show();
    if (!t.onServer()) {
        t.db().close();
        const QString file = Paths::databaseFile();
        ASSERT_TRUE(QFile::rename(file, file + ".away"));
        chooseSource(&dialog, fixture("import-suppliers.xls"));
        dialog.BitBtn1->click();
        EXPECT_EQ(rec.texts(), QStringList({"连接ACCESS失败!"}));
        ASSERT_TRUE(QFile::rename(file + ".away", file));
    } else {
        // A server has no file to lose: its connection is cut under the program instead, and
        // the import names the cut in the server's message.
        const qint64 pid = t.db().scalar(Sql("select pg_backend_pid()")).toLongLong();
        Db administrator(t.db().path());
        administrator.scalar(Sql("select pg_terminate_backend(?, 5000)", {pid}));
        chooseSource(&dialog, fixture("import-suppliers.xls"));
        dialog.BitBtn1->click();
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_TRUE(rec.texts().first().contains(QStringLiteral("与数据库服务器的连接已断开")))
            << rec.texts().first().toStdString();
    }
    EXPECT_EQ(rec.entries().first().caption, "警告");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(rowCount(t.db(), "ghs"), 0);
}

// The shipped templates and the import workbooks of the tests, saved as .xlsx: the headings come
// through as in the .xls, and each adds to its table exactly the rows the .xls adds.
TEST(XlsxImport, AddsTheSameRowsAsTheXls)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char *mark;
        QString xls;
    } cases[] = {
        {"ghs", shippedTemplate("厂商资料.xls")},
        {"kh", shippedTemplate("会员资料.xls")},
        {"sp", shippedTemplate("商品资料.xls")},
        {"zp", shippedTemplate("赠品资料.xls")},
        {"ghs", fixture("import-suppliers.xls")},
        {"kh", fixture("import-members.xls")},
        {"sp", fixture("import-goods.xls")},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xls.toStdString());
        const XlsSheet xls = readXls(c.xls);
        const QString xlsx = dir.filePath(QStringLiteral("%1.xlsx").arg(++n));
        writeXlsx(xlsx, xls);
        QString error;
        const std::optional<XlsSheet> read = XlsReader::readIsolated(xlsx, &error);
        ASSERT_TRUE(read.has_value()) << error.toStdString();
        EXPECT_EQ(read->headings, xls.headings);

        const MasterImport::Target &tg = target(c.mark);
        QStringList fromXls, fromXlsx;
        MasterImport::Result a, b;
        {
            TestDb t;
            a = MasterImport::importWorkbook(t.db(), tg, c.xls);
            fromXls = tableRows(t.db(), tg.table);
        }
        {
            TestDb t;
            b = MasterImport::importWorkbook(t.db(), tg, xlsx);
            fromXlsx = tableRows(t.db(), tg.table);
        }
        ASSERT_EQ(a.status, Status::Imported) << a.detail.toStdString();
        ASSERT_EQ(b.status, Status::Imported) << b.detail.toStdString();
        EXPECT_EQ(b.inserted, a.inserted);
        EXPECT_EQ(b.skipped, a.skipped);
        EXPECT_EQ(fromXlsx, fromXls);
    }
}

// A bad cell names its row as the sheet numbers it (blank rows counted); a workbook without a
// sheet "Sheet1" or a damaged one fails with its reason, and nothing is imported.
TEST(XlsxImport, FailuresNameTheirReasonAndRow)
{
    TestDb t;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Messages::Recorder rec;
    XlsSheet gifts;
    for (const MasterImport::Column &c : target("zp").columns)
        gifts.headings.append(c.heading);
    auto giftRow = [](const QString &code, const QString &price) {
        return QStringList({code, "赠品" + code, "个", "1", price, "1", "10"});
    };
    gifts.rows = {giftRow("Z1", "2.5"), giftRow("Z2", "3"), giftRow("Z3", "三元")};
    gifts.rowNumbers = {2, 3, 6};
    const QString bad = dir.filePath("gifts-bad.xlsx");
    writeXlsx(bad, gifts);

    Fdr1 dialog("zp");
    dialog.show();
    chooseSource(&dialog, bad);
    dialog.BitBtn1->click();
    ASSERT_EQ(rec.entries().size(), 1);
    EXPECT_EQ(failureLines(rec.last()).value(0), "批量导入失败!");
    EXPECT_TRUE(rec.last().contains("第6行")) << rec.last().toStdString();
    EXPECT_TRUE(rec.last().contains("库存单价")) << rec.last().toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(rowCount(t.db(), "zp"), 0);

    QByteArray good;
    {
        gifts.rows.removeLast();
        gifts.rowNumbers.removeLast();
        const QString path = dir.filePath("gifts.xlsx");
        writeXlsx(path, gifts);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        good = f.readAll();
    }
    const QString otherName = dir.filePath("other-name.xlsx");
    writeXlsx(otherName, gifts, "赠品");
    // A byte of the sheet's packed data changed (the first mention of its name is its header).
    QByteArray flipped = good;
    const qsizetype at = good.indexOf("xl/worksheets/sheet1.xml") + 24 + 8;
    ASSERT_GT(at, 32);
    flipped[at] = char(flipped.at(at) ^ 0x55);
    const struct {
        const char *name;
        QString path;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"no sheet Sheet1", otherName, {}, "Sheet1"},
        {"cut short", dir.filePath("cut.xlsx"), good.left(good.size() / 2), "损坏"},
        {"a damaged byte", dir.filePath("flipped.xlsx"), flipped, "损坏"},
        {"only the zip signature", dir.filePath("sig.xlsx"), QByteArray("PK\x03\x04", 4), "损坏"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.isNull()) {
            QFile f(c.path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        const auto r = MasterImport::importWorkbook(t.db(), target("zp"), c.path);
        EXPECT_EQ(r.status, Status::UnreadableSource);
        EXPECT_TRUE(r.detail.contains(QString::fromUtf8(c.reason))) << r.detail.toStdString();
        EXPECT_EQ(rowCount(t.db(), "zp"), 0);
    }
}

// More rows than an .xls sheet can hold: an .xlsx sheet takes them all.
TEST(XlsxImport, MoreRowsThanAnXlsSheetHolds)
{
    TestDb t;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XlsSheet gifts;
    for (const MasterImport::Column &c : target("zp").columns)
        gifts.headings.append(c.heading);
    const int rows = 70000;
    gifts.rows.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        gifts.rows.append({QStringLiteral("Z%1").arg(i), QStringLiteral("赠品"), QStringLiteral("个"),
                           QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("2.5"),
                           QStringLiteral("10")});
        gifts.rowNumbers.append(i + 2);
    }
    const QString path = dir.filePath("many.xlsx");
    writeXlsx(path, gifts);
    const auto r = MasterImport::importWorkbook(t.db(), target("zp"), path);
    ASSERT_EQ(r.status, Status::Imported) << r.detail.toStdString();
    EXPECT_EQ(r.inserted, rows);
    EXPECT_EQ(rowCount(t.db(), "zp"), rows);
    EXPECT_EQ(texts(t.db(), "SELECT txm FROM zp ORDER BY id DESC LIMIT 1"), QStringList({"Z69999"}));
}

// A long import can be stopped while the workbook is read and while its rows are written; either
// way the table stays as it was.
TEST(XlsxImport, ACancelledImportKeepsNothing)
{
    TestDb t;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XlsSheet gifts;
    for (const MasterImport::Column &c : target("zp").columns)
        gifts.headings.append(c.heading);
    for (int i = 0; i < 2000; ++i) {
        gifts.rows.append({QStringLiteral("Z%1").arg(i), QStringLiteral("赠品"), QStringLiteral("个"),
                           QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("10")});
        gifts.rowNumbers.append(i + 2);
    }
    const QString path = dir.filePath("gifts.xlsx");
    writeXlsx(path, gifts);

    // While reading.
    auto r = MasterImport::importWorkbook(t.db(), target("zp"), path,
                                          [&](int done, int) { return done >= 0; });
    EXPECT_EQ(r.status, Status::Cancelled);
    EXPECT_EQ(rowCount(t.db(), "zp"), 0);

    // While writing, after the first rows went in.
    QList<int> seen;
    r = MasterImport::importWorkbook(t.db(), target("zp"), path, [&](int done, int total) {
        if (done >= 0)
            seen.append(done);
        EXPECT_TRUE(done < 0 || total == 2000);
        return done < 1000;
    });
    EXPECT_EQ(r.status, Status::Cancelled);
    EXPECT_EQ(seen, QList<int>({500, 1000}));
    EXPECT_EQ(rowCount(t.db(), "zp"), 0);

    // Let through, every row goes in.
    r = MasterImport::importWorkbook(t.db(), target("zp"), path, [](int, int) { return true; });
    EXPECT_EQ(r.status, Status::Imported) << r.detail.toStdString();
    EXPECT_EQ(rowCount(t.db(), "zp"), 2000);
}
