// The list report's pages as printed (titles, columns, rows in the grid's order, footers, the
// summary line) and the preview window's page stepping and printer handling.
#include "data/Messages.h"
#include "widgets/ReportCatalog.h"
#include "widgets/ReportRecorder.h"
#include "widgets/UPreview1.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

// Readable failures.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A grid with the given fields as column headers; row r holds field + r ("txm7").
std::unique_ptr<QStandardItemModel> makeModel(const QStringList &fields, int rows)
{
    // Each cell holds its column's field name followed by the 1-based row number padded with zeros
    // to three digits, so index 6 of "txm" gives "txm007". The padding makes text order match row
    // order up to row 999, which the sort test relies on when a proxy sorts these strings.
    auto model = std::make_unique<QStandardItemModel>(rows, fields.size());
    model->setHorizontalHeaderLabels(fields);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < fields.size(); ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("%1%2").arg(fields[c]).arg(r + 1, 3, 10, QLatin1Char('0'))));
    }
    return model;
}

// The data lines of a recorded page: those between the column headings and the summary/footer.
QStringList dataRows(const ReportRecorder::Page &page)
{
    // The first two recorded lines are always taken as the title and the headings, so a page must
    // hold at least two lines or removeFirst has nothing to remove.
    QStringList rows = page.rows();
    rows.removeFirst();  // title
    rows.removeFirst();  // headings
    QStringList data;
    for (const QString &row : rows) {
        if (!row.startsWith(QStringLiteral("总")) && !row.startsWith(QStringLiteral("（")))
            data.append(row);
    }
    return data;
}

// Matches on accessibleName rather than the visible text and returns the first match, or nullptr
// when no button has that name. Callers either assert on the result or compare it with nullptr.
QToolButton *button(const QWidget &window, const QString &caption)
{
    for (QToolButton *b : window.findChildren<QToolButton *>()) {
        if (b->accessibleName() == caption)
            return b;
    }
    return nullptr;
}

// Counts page objects as "/Type /Page" with optional whitespace, and the lookahead skips the
// "/Pages" tree node. Latin-1 maps every byte to one character, so binary streams cannot break the
// decoding. An unreadable file gives -1, so a PDF that was never written fails any page-count
// check.
int pdfPages(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString data = QString::fromLatin1(f.readAll());
    return int(data.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// Installs a printer source that reports a fixed list of printer names for as long as this object
// lives, and removes it again with an empty function on destruction. Declaring it first in a test
// makes it outlive the preview built after it.
struct PrinterList {
    explicit PrinterList(QStringList names)
    {
        // The lambda captures the names by value, so the source stays valid after the
        // constructor's argument is gone.
        FdyPreview1::setPrinterSource([names] { return names; });
    }
    ~PrinterList() { FdyPreview1::setPrinterSource({}); }
};

}  // namespace

TEST(ListReportCatalog, EveryListReportHasItsNameColumnsAndTotals)
{
    // Titles, fields and totals are comma-joined so that one comparison covers both content and
    // order. An empty totals string matches a layout with no total columns, because joining an
    // empty list gives an empty string.
    struct Case {
        const char *module;
        const char *name;
        const char *titles;
        const char *fields;
        const char *totals;
    };
    // A module can appear more than once with different report names. The order of rows is also
    // the order that listReportModules is expected to report.
    const Case cases[] = {
        {"Fdyghs1", "厂商信息表", "名称,联系人,联系方式,联系地址", "mc,lxr,lxdh,lxdz", ""},
        {"Fdysp1", "消费项目表", "编码,类别,商品名称,单位,销售单价", "txm,lb,ppgg,dw,xj", ""},
        {"Fdykh1", "会员信息表", "卡号,姓名,性别,等级,折扣,联系方式", "bm,mc,xb,dj,zk,lxdh", ""},
        {"Fdyzp1", "赠品库存表", "编码,赠品名称,单位,库存数量,所需积分", "txm,ppgg,dw,sl,jfjs", "sl"},
        {"Fdyzp1", "商品库存表", "编码,商品名称,单位,库存数量,销售单价", "txm,ppgg,dw,kcsl,xj", "kcsl"},
        {"Fdykc1", "商品库存表", "编码,商品名称,单位,库存数量,库存单价,库存金额",
         "txm,ppgg,dw,kcsl,kcjg,kcje", "kcsl,kcje"},
        {"Fdycgfx1", "采购入库明细", "日期,编码,商品名称,单位,数量,单价,金额",
         "rq,txm,ppgg,dw,sl,jg,je", "sl,je"},
        {"Fdycgfx1", "库存异动明细", "日期,编码,商品名称,单位,数量,单价,金额",
         "rq,txm,ppgg,dw,sl,jg,je", "sl,je"},
        {"Fdycgfx1", "会员消费明细", "日期,编码,消费项目,单位,数量,单价,金额",
         "rq,txm,ppgg,dw,sl,jg,je", "sl,je"},
        {"Fdyyffx1", "采购应付明细", "日期,单号,厂商,经办人,应付款", "rq,dh,ghs,jsr,qk", "qk"},
        {"Fdyyffx1", "销售应收明细", "日期,单号,顾客,经办人,应收款", "rq,dh,hymc,jsr,qk", "qk"},
        {"Fdyfkfx1", "采购付款明细", "日期,单号,厂商,经办人,付款", "rq,dh,ghs,jsr,je", "je"},
        {"Fdyfkfx1", "销售收款明细", "日期,单号,顾客,经办人,收款", "rq,dh,hymc,jsr,je", "je"},
        {"Fdyxsgl1", "会员消费表", "日期,单号,会员卡号,会员姓名,合计数量,合计金额",
         "rq,dh,hybm,hymc,hjsl,hjje", "hjsl,hjje"},
        {"Fdyczfx1", "会员充款明细", "日期,会员卡号,会员姓名,充款金额,经办人",
         "rq,hybm,hymc,je,jsr", "je"},
        {"Fdydui1", "兑换赠品明细表", "日期,编码,赠品名称,单位,数量,会员卡号,会员姓名",
         "rq,txm,ppgg,dw,sl,hybm,hymc", "sl"},
        {"Fdyszfx1", "其他收支明细表", "日期,类别,项目,收入额,支出额,经办人",
         "rq,lb,xm,se,ze,jsr", "se,ze"},
        {"Fdyxstj1", "销售统计表", "商品名称,单位,销售数量,销售金额,分组",
         "ppgg,dw,zsl,zje,fenzu", "zsl,zje"},
        {"Fdyxstj2", "员工提成表", "员工,销售提成额,金额提成额,总提成额",
         "yuangong,sltc,jetc,ztc", "sltc,jetc,ztc"},
        {"Fdycgtj1", "采购统计表", "商品名称,单位,采购数量,采购金额,分组",
         "ppgg,dw,zsl,zje,fenzu", "zsl,zje"},
    };
    // Modules are recorded by first appearance without duplicates, so the final check covers both
    // which modules exist and their order.
    QStringList modulesSeen;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.name);
        const ListReport r = listReport(QString::fromLatin1(c.module), QString::fromUtf8(c.name));
        QStringList titles, fields, totals;
        double width = 0;
        for (const ReportColumn &col : r.columns) {
            titles << col.title;
            fields << col.field;
            if (col.total)
                totals << col.field;
            width += col.widthMm;
        }
        EXPECT_EQ(r.name, QString::fromUtf8(c.name));
        EXPECT_EQ(titles.join(','), QString::fromUtf8(c.titles));
        EXPECT_EQ(fields.join(','), QString::fromLatin1(c.fields));
        EXPECT_EQ(totals.join(','), QString::fromLatin1(c.totals));
        // Every layout's column widths must add up to exactly 190 mm. EXPECT_DOUBLE_EQ allows only
        // a few ulps of difference.
        EXPECT_DOUBLE_EQ(width, 190.0);
        // Modules whose name contains "tj" are Fdyxstj1, Fdyxstj2 and Fdycgtj1. They expect the
        // summary label with two full-width spaces, and every other module expects the plain one.
        const bool statistics = QByteArray(c.module).contains("tj");
        EXPECT_EQ(r.summaryLabel, statistics ? QStringLiteral("总　　计") : QStringLiteral("总计"));
        if (!modulesSeen.contains(QString::fromLatin1(c.module)))
            modulesSeen << QString::fromLatin1(c.module);
    }
    EXPECT_EQ(listReportModules(), modulesSeen);
    // A module's first layout is its default.
    EXPECT_EQ(listReport(QStringLiteral("Fdyyffx1")).name, QStringLiteral("采购应付明细"));
    // An unknown module yields a report with no columns rather than failing.
    EXPECT_TRUE(listReport(QStringLiteral("Fdnothing")).columns.isEmpty());
}

TEST(ListReport, OnePageCarriesTitleHeadingsRowsAndFooter)
{
    auto model = makeModel({"txm", "lb", "ppgg", "dw", "xj"}, 3);
    ListReport report = listReport(QStringLiteral("Fdysp1"));
    report.heading = QStringLiteral("丽人美发店");
    report.bind(model.get());
    const ListReportLayout layout(report);

    const auto pages = ReportRecorder::record(layout);
    ASSERT_EQ(pages.size(), 1);
    const auto &page = pages[0];

    // The heading directly followed by the report's name, bold 14 point, centred on the page.
    const ReportRecorder::Text *title = page.find(QStringLiteral("丽人美发店消费项目表"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->font.bold());
    EXPECT_DOUBLE_EQ(title->font.pointSizeF(), 14.0);
    // The title's centre is 105 mm from the left, half of the 210 mm A4 width.
    EXPECT_NEAR(title->baselineMm.x() + title->widthMm / 2, 105.0, 0.5);
    EXPECT_GT(title->baselineMm.y(), 10.0);

    const QStringList rows = page.rows();
    // Six lines is the minimum here: title, headings, three data rows and the footer.
    ASSERT_GE(rows.size(), 6);
    EXPECT_EQ(rows[1], QStringLiteral("编码 | 类别 | 商品名称 | 单位 | 销售单价"));
    EXPECT_EQ(dataRows(page),
              QStringList({"txm001 | lb001 | ppgg001 | dw001 | xj001",
                           "txm002 | lb002 | ppgg002 | dw002 | xj002",
                           "txm003 | lb003 | ppgg003 | dw003 | xj003"}));
    // Numbers end at their column's right edge, 1.5 mm inside the page's frame at 200 mm.
    const ReportRecorder::Text *price = page.find(QStringLiteral("xj001"));
    ASSERT_NE(price, nullptr);
    // The number's right end sits at 198.5 mm, which is the 200 mm frame minus 1.5 mm.
    EXPECT_NEAR(price->baselineMm.x() + price->widthMm, 198.5, 0.3);

    // Page footer at the right, 9 point; no summary line on a report without totals.
    const ReportRecorder::Text *footer = page.find(QStringLiteral("（1"));
    ASSERT_NE(footer, nullptr);
    EXPECT_DOUBLE_EQ(footer->font.pointSizeF(), 9.0);
    EXPECT_NEAR(footer->baselineMm.x() + footer->widthMm, 200.0, 0.3);
    // A baseline below 280 mm places the footer in the last 17 mm of the 297 mm A4 page.
    EXPECT_GT(footer->baselineMm.y(), 280.0);
    EXPECT_FALSE(page.contains(QStringLiteral("总计")));
    EXPECT_GT(page.lines, 10);  // framed and ruled
}

TEST(ListReport, LongReportPagesRowsInOrderAndPrintsTotalsOnlyOnTheLastPage)
{
    auto model = makeModel({"txm", "ppgg", "dw", "sl", "jfjs"}, 80);
    ListReport report = listReport(QStringLiteral("Fdyzp1"));
    report.heading = QStringLiteral("店");
    // The total is printed as the text given here, not summed from the rows: the cells hold
    // "sl001" and similar values, yet "1234.5" is what appears.
    report.setTotal(QStringLiteral("sl"), QStringLiteral("1234.5"));
    // The screen's dataset tells where its fields are.
    report.bind(model.get(), [](const QString &f) {
        return QStringList({"txm", "ppgg", "dw", "sl", "jfjs"}).indexOf(f);
    });
    const ListReportLayout layout(report);

    // 80 rows at 35 per page gives 35, 35 and 10 rows. The summary fits after the last 10, so
    // there are three pages.
    EXPECT_EQ(layout.rowsPerPage(), 35);
    ASSERT_EQ(layout.pageCount(), 3);
    const auto pages = ReportRecorder::record(layout);
    ASSERT_EQ(pages.size(), 3);

    QStringList printed;
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(pages[p].contains(QStringLiteral("店赠品库存表")));
        EXPECT_EQ(pages[p].rows()[1], QStringLiteral("编码 | 赠品名称 | 单位 | 库存数量 | 所需积分"));
        EXPECT_TRUE(pages[p].contains(ListReportLayout::footerText(p + 1)));
        // The summary label and the total value appear only on the third page.
        EXPECT_EQ(pages[p].contains(QStringLiteral("总计")), p == 2);
        EXPECT_EQ(pages[p].contains(QStringLiteral("1234.5")), p == 2);
        printed << dataRows(pages[p]);
    }
    EXPECT_EQ(ListReportLayout::footerText(3), QStringLiteral("（3"));
    ASSERT_EQ(printed.size(), 80);
    // Rows keep their model order across page breaks: printed row r starts with "txm" and r+1
    // padded to three digits.
    for (int r = 0; r < 80; ++r)
        EXPECT_TRUE(printed[r].startsWith(QStringLiteral("txm%1").arg(r + 1, 3, 10, QLatin1Char('0'))))
            << printed[r].toStdString();

    // The total stands under its own column, on the summary line.
    const QStringList last = pages[2].rows();
    // The summary line holds only the label and the one total. Columns without a total contribute
    // no text to it.
    EXPECT_TRUE(last.contains(QStringLiteral("总计 | 1234.5")));
    const ReportRecorder::Text *total = pages[2].find(QStringLiteral("1234.5"));
    const ReportRecorder::Text *heading = pages[2].find(QStringLiteral("库存数量"));
    ASSERT_TRUE(total && heading);
    // The total starts no more than 10 mm left of its column heading and ends before the next
    // column's heading begins.
    EXPECT_GT(total->baselineMm.x(), heading->baselineMm.x() - 10);
    EXPECT_LT(total->baselineMm.x() + total->widthMm,
              pages[2].find(QStringLiteral("所需积分"))->baselineMm.x());
}

TEST(ListReport, SummaryMovesToAPageOfItsOwnWhenTheLastRowsFillThePage)
{
    struct Case {
        const char *module;
        int rows;
        int pages;
    };
    // 35 lines fill an A4 page; the summary needs room for one more line.
    const Case cases[] = {
        {"Fdyzp1", 0, 1}, {"Fdyzp1", 34, 1}, {"Fdyzp1", 35, 2}, {"Fdyzp1", 36, 2},
        {"Fdyzp1", 70, 3}, {"Fdysp1", 0, 1}, {"Fdysp1", 35, 1}, {"Fdysp1", 36, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + std::to_string(c.rows));
        // The model carries the fields of both modules. Each report picks its own five, which is
        // why the headings show four separators.
        auto model = makeModel({"txm", "ppgg", "dw", "sl", "jfjs", "lb", "xj"}, c.rows);
        ListReport report = listReport(QString::fromLatin1(c.module));
        report.bind(model.get());
        const ListReportLayout layout(report);
        const auto pages = ReportRecorder::record(layout);
        ASSERT_EQ(int(pages.size()), c.pages);
        int printed = 0;
        for (const auto &page : pages)
            printed += int(dataRows(page).size());
        EXPECT_EQ(printed, c.rows);
        // The headings print on every page, even without rows.
        EXPECT_EQ(pages.last().rows()[1].count(QStringLiteral(" | ")), 4);
        // The last page has a summary exactly when the report says it has one. No page before it
        // ever does.
        EXPECT_EQ(pages.last().contains(QStringLiteral("总计")), report.hasSummary());
        for (int p = 0; p + 1 < pages.size(); ++p)
            EXPECT_FALSE(pages[p].contains(QStringLiteral("总计")));
    }
}

TEST(ListReport, PrintsTheGridsSortOrderAndHidesAnUnshownGrouping)
{
    auto model = makeModel({"ppgg", "dw", "zsl", "zje", "fenzu"}, 4);
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(model.get());
    // Column 2 is zsl. The padded texts sort descending as 004, 003, 002, 001, and the report must
    // print in the proxy's order, not the source order.
    sorted.sort(2, Qt::DescendingOrder);
    ListReport report = listReport(QStringLiteral("Fdyxstj1"));
    report.bind(&sorted);
    ReportColumn *group = report.column(QStringLiteral("fenzu"));
    ASSERT_NE(group, nullptr);
    // An empty title together with hidden values removes the grouping column from both the
    // headings and the rows, leaving four printed columns.
    group->title.clear();
    group->valuesVisible = false;
    report.setTotal(QStringLiteral("zsl"), QStringLiteral("10"));
    report.setTotal(QStringLiteral("zje"), QStringLiteral("99.5"));

    const auto pages = ReportRecorder::record(ListReportLayout(report));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(dataRows(pages[0]),
              QStringList({"ppgg004 | dw004 | zsl004 | zje004", "ppgg003 | dw003 | zsl003 | zje003",
                           "ppgg002 | dw002 | zsl002 | zje002", "ppgg001 | dw001 | zsl001 | zje001"}));
    EXPECT_EQ(pages[0].rows()[1], QStringLiteral("商品名称 | 单位 | 销售数量 | 销售金额"));
    // The statistics label with full-width spaces is followed by the two totals in column order.
    EXPECT_TRUE(pages[0].rows().contains(QStringLiteral("总　　计 | 10 | 99.5")));
}

TEST(ListReport, PrintsEveryPageToPdfOnA4)
{
    auto model = makeModel({"rq", "txm", "ppgg", "dw", "sl", "jg", "je"}, 100);
    ListReport report = listReport(QStringLiteral("Fdycgfx1"));
    report.heading = QStringLiteral("丽人美发店");
    report.bind(model.get());
    const ListReportLayout layout(report);
    // 100 rows give 35, 35 and 30. The summary fits after the last 30, so there are three pages.
    ASSERT_EQ(layout.pageCount(), 3);

    QTemporaryDir dir;
    const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
    ASSERT_TRUE(writeReportPdf(layout, direct));
    EXPECT_EQ(pdfPages(direct), 3);
    QFile file(direct);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A MediaBox width of 595 points is A4's 210 mm at 72 points per inch.
    EXPECT_TRUE(file.readAll().contains("/MediaBox [0 0 595"));

    // The preview's printing goes through a QPrinter.
    FdyPreview1 preview(layout);
    // PDF output lets printTo run without a physical printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString viaPreview = dir.filePath(QStringLiteral("preview.pdf"));
    printer.setOutputFileName(viaPreview);
    EXPECT_TRUE(preview.printTo(printer));
    EXPECT_EQ(pdfPages(viaPreview), 3);
    // The printed document's name is the preview's window title.
    EXPECT_EQ(printer.docName(), QStringLiteral("打印预览"));

    // 关闭 while the pages go out stops the printing, without a failure message; the preview
    // stays open and prints again afterwards.
    {
        // The recorder collects any messages raised while it is in scope, so the empty check below
        // proves that stopping shows none.
        Messages::Recorder messages;
        QToolButton *close = nullptr;
        for (QToolButton *b : preview.findChildren<QToolButton *>())
            if (b->text() == QStringLiteral("关闭"))
                close = b;
        ASSERT_NE(close, nullptr);
        preview.show();
        // A zero-delay timer fires only when events are processed. The click therefore lands while
        // printTo is running, and printTo must process events for the stop to take effect.
        QTimer::singleShot(0, close, [close] { close->click(); });
        printer.setOutputFileName(dir.filePath(QStringLiteral("stopped.pdf")));
        EXPECT_FALSE(preview.printTo(printer));
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_TRUE(preview.isVisible());
        printer.setOutputFileName(dir.filePath(QStringLiteral("again.pdf")));
        EXPECT_TRUE(preview.printTo(printer));
        EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("again.pdf"))), 3);
    }

    // A file that cannot be written is a failure, not a silent success.
    EXPECT_FALSE(writeReportPdf(layout, dir.filePath(QStringLiteral("missing/dir/x.pdf"))));
}

TEST(FdyPreview1, StepsThroughPagesAndShowsWhereItIs)
{
    auto model = makeModel({"txm", "lb", "ppgg", "dw", "xj"}, 100);
    ListReport report = listReport(QStringLiteral("Fdysp1"));
    report.bind(model.get());
    const ListReportLayout layout(report);
    FdyPreview1 preview(layout);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("打印预览"));

    QToolButton *first = button(preview, QStringLiteral("首页"));
    QToolButton *prior = button(preview, QStringLiteral("上页"));
    QToolButton *next = button(preview, QStringLiteral("下页"));
    QToolButton *last = button(preview, QStringLiteral("尾页"));
    for (const char *caption : {"缩放", "设置", "打印", "关闭"})
        EXPECT_NE(button(preview, QString::fromUtf8(caption)), nullptr) << caption;
    ASSERT_TRUE(first && prior && next && last);

    // The status text has a leading space. The first and prior buttons are enabled only off the
    // first page, and the next and last buttons only off the last page.
    auto expectAt = [&](int page, bool back, bool forward) {
        EXPECT_EQ(preview.currentPage(), page);
        EXPECT_EQ(preview.statusText(), QStringLiteral(" 第 %1 页 共 3 页").arg(page));
        EXPECT_EQ(first->isEnabled(), back);
        EXPECT_EQ(prior->isEnabled(), back);
        EXPECT_EQ(next->isEnabled(), forward);
        EXPECT_EQ(last->isEnabled(), forward);
    };
    expectAt(1, false, true);
    next->click();
    expectAt(2, true, true);
    last->click();
    expectAt(3, true, false);
    // Calling nextPage directly on the last page leaves the page and button states unchanged.
    preview.nextPage();  // beyond the last page: ignored
    expectAt(3, true, false);
    prior->click();
    expectAt(2, true, true);
    first->click();
    expectAt(1, false, true);
    // An out-of-range page number is ignored, so the preview stays on page 1, where it already
    // was.
    preview.goToPage(7);
    expectAt(1, false, true);

    // Opens at 100%; the zoom menu offers the four sizes.
    EXPECT_EQ(preview.zoom(), FdyPreview1::Zoom::Actual);
    EXPECT_DOUBLE_EQ(preview.zoomFactor(), 1.0);
    QStringList zooms;
    for (QAction *a : preview.zoomMenu()->actions())
        zooms << a->text();
    EXPECT_EQ(zooms, QStringList({"缩放—全屏", "缩放—页宽", "缩放—100%（实际打印效果）",
                                  "缩放—50%"}));
    // The last menu action is the 50% entry.
    preview.zoomMenu()->actions().last()->trigger();
    EXPECT_DOUBLE_EQ(preview.zoomFactor(), 0.5);
}

TEST(FdyPreview1, OnePageReportStaysOnItsOnlyPage)
{
    auto model = makeModel({"mc", "lxr", "lxdh", "lxdz"}, 5);
    ListReport report = listReport(QStringLiteral("Fdyghs1"));
    report.bind(model.get());
    const ListReportLayout layout(report);
    FdyPreview1 preview(layout);
    EXPECT_EQ(preview.statusText(), QStringLiteral(" 第 1 页 共 1 页"));
    // With a single page, all four navigation buttons are disabled from the start.
    for (const char *caption : {"首页", "上页", "下页", "尾页"})
        EXPECT_FALSE(button(preview, QString::fromUtf8(caption))->isEnabled()) << caption;
    // Both calls are no-ops on the only page.
    preview.priorPage();
    preview.nextPage();
    EXPECT_EQ(preview.statusText(), QStringLiteral(" 第 1 页 共 1 页"));
}

TEST(FdyPreview1, SetupWithoutAPrinterAsksToInstallOne)
{
    // An empty printer list makes the preview see no printers. Declared first, it is destroyed
    // after the preview.
    PrinterList none({});
    Messages::Recorder messages;
    auto model = makeModel({"mc", "lxr", "lxdh", "lxdz"}, 1);
    ListReport report = listReport(QStringLiteral("Fdyghs1"));
    report.bind(model.get());
    const ListReportLayout layout(report);
    FdyPreview1 preview(layout);

    // Opening setup with no printers raises exactly one warning message.
    button(preview, QStringLiteral("设置"))->click();
    ASSERT_EQ(messages.entries().size(), 1);
    EXPECT_EQ(messages.entries()[0].kind, Messages::Kind::Warning);
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("警告"));
    EXPECT_EQ(messages.last(), QStringLiteral("找不到打印机，请安装打印机！"));
}
