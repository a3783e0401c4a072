// Consumption receipts: the text strip for the parallel-port ticket printer (byte for byte, in
// GBK), the 57 mm strip reports, the 241 x 93 mm document with the total in capitals, and the
// print modes of the shop's setting.
#include "logic/receipts/receipt_data.h"
#include "reports/receipt_printer.h"
#include "logic/receipts/receipt_strip.h"
#include "data/Messages.h"
#include "widgets/ReportRecorder.h"
#include "widgets/UPreview1.h"
#include "reports/Udyxsd1.h"
#include "reports/Udyxsd2.h"
#include "reports/Udyxsd3.h"
#include "reports/printer_test_strip.h"
#include "support/Modal.h"
#include "support/TestDb.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

// Lets gtest print QString values in failure messages as quoted text. It is defined outside the
// anonymous namespace so that gtest finds it for QString arguments.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Every helper writes and loads this ticket number. Lines filed under any other number must stay
// out of the receipt.
const QString Dh = QStringLiteral("XS202401150001");

// Builds the exact decimal values from text, so an amount like 35.5 never passes through a double
// before it is compared.
Decimal dec(const char *text)
{
    return Decimal::parseOrZero(QString::fromUtf8(text));
}

// Encodes text into the GBK bytes the port strip is expected to carry. Comparing bytes rather than
// QStrings catches a strip that was written in another encoding.
QByteArray gbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

// Ends every line with CRLF, the last one included, so n lines give exactly n CRLF pairs. For
// example, {"a", ""} becomes "a\r\n\r\n". An empty string adds a bare CRLF, which is how the
// trailing feed lines are expected.
QByteArray gbkLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += gbk(line) + "\r\n";
    return bytes;
}

// The texts of a page as they read: pieces of one line that touch are one text (a line mixing
// Chinese and Latin is drawn in several runs).
struct Piece {
    QString text;
    // The left end of the first run of the piece, in millimetres.
    double x = 0;
    // The baseline of the first run. Later runs may differ from it by up to 0.3 mm and still join.
    double y = 0;
    // The right end of the last merged run (x + width). It decides whether the next run touches
    // this piece, and the alignment checks use it.
    double right = 0;
};

// Sorts the runs into reading order and then glues together neighbouring runs on the same line.
// Baselines within 0.3 mm of each other count as one line and are ordered by x; all others are
// ordered by y. The stable sort keeps runs with equal keys in the order they were recorded.
QList<Piece> pieces(const ReportRecorder::Page &page)
{
    QList<ReportRecorder::Text> sorted = page.texts;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        if (std::abs(a.baselineMm.y() - b.baselineMm.y()) > 0.3)
            return a.baselineMm.y() < b.baselineMm.y();
        return a.baselineMm.x() < b.baselineMm.x();
    });
    QList<Piece> result;
    for (const ReportRecorder::Text &t : sorted) {
        const double x = t.baselineMm.x();
        const double y = t.baselineMm.y();
        // A run joins the previous piece when its baseline is within 0.3 mm and it starts no more
        // than 0.5 mm past that piece's right end. For example, a piece ending at 20.0 takes a run
        // starting at 20.4, but a run starting at 21.0 opens a new piece. Overlapping runs, which
        // give a negative gap, also join.
        if (!result.isEmpty() && std::abs(result.last().y - y) <= 0.3
            && x - result.last().right <= 0.5) {
            result.last().text += t.text;
            result.last().right = x + t.widthMm;
        } else {
            result.append({t.text, x, y, x + t.widthMm});
        }
    }
    return result;
}

// Returns the first piece whose whole text matches, or null. The pointer points into list, so
// callers keep the list in a named local for as long as they use the result.
const Piece *findPiece(const QList<Piece> &list, const QString &text)
{
    for (const Piece &p : list) {
        if (p.text == text)
            return &p;
    }
    return nullptr;
}

// Rebuilds the pieces on every call and matches only whole merged texts. A label inside a longer
// piece does not count.
bool has(const ReportRecorder::Page &page, const QString &text)
{
    const QList<Piece> list = pieces(page);
    return findPiece(list, text) != nullptr;
}

// Flattens the pages in page order and reading order. This lets two layouts be compared field by
// field, and counting a text across pages shows whether a line was lost or printed twice.
QStringList allTexts(const QList<ReportRecorder::Page> &pages)
{
    QStringList texts;
    for (const ReportRecorder::Page &page : pages) {
        for (const Piece &p : pieces(page))
            texts.append(p.text);
    }
    return texts;
}

class Receipts : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the temporary directory, the device file and
    // the database member start fresh each time.
    void SetUp() override
    {
        // Fixes the clock so the printed time is predictable. Every expected "2024-01-15
        // 14:30:05" depends on this.
        Clock::fix(QDateTime(QDate(2024, 1, 15), QTime(14, 30, 5)));
        ASSERT_TRUE(device.isValid());
        // The port path lies inside the temporary directory, so whatever the strip writes can be
        // read back by deviceBytes.
        devicePath = device.filePath(QStringLiteral("lp0"));
        QFile file(devicePath);  // the stand-in for the port exists, as a device node would
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets the shop's heading, four footer texts and port path. The strips end with the third
        // and fourth footer texts, and the document shows the first two.
        exec("update danwei set mcdy=?, dybz1=?, dybz2=?, dybz3=?, dybz4=?, xpdk=?",
             {QStringLiteral("丽人美容美发"), QStringLiteral("地址：幸福路8号"),
              QStringLiteral("电话：12345678"), QStringLiteral("谢谢惠顾"),
              QStringLiteral("欢迎再次光临"), devicePath});
        // Member 1001 starts with a balance of 500 and 120 points. After the 171.5 ticket the
        // tests expect 500 - 171.5 = 328.5 and 120 + 171.5 = 291.5.
        exec("insert into kh (bm, mc, dj, zk, ye, zjf) values (?, ?, ?, ?, ?, ?)",
             {QStringLiteral("1001"), QStringLiteral("张三"), QStringLiteral("金卡"), dec("0.8"),
              dec("500"), dec("120")});
    }
    void TearDown() override
    {
        // The output hook is static state shared by all tests. Clearing it stops a lambda that
        // captured a finished test's locals from being called later.
        ReceiptPrinter::setOutput({});
    }

    void exec(const char *sql, std::initializer_list<Bind> values = {})
    {
        // Runs the statement with its bound values against this test's database.
        t.db().exec(Sql(QString::fromUtf8(sql), values));
    }
    void addLine(const QString &dh, const QString &bj, const QString &ppgg, const char *sl,
                 const char *jg, const char *je, const char *bcjf, const QString &dw = QStringLiteral("次"))
    {
        exec("insert into xsglc (dh, bj, lb, txm, ppgg, dw, sl, jg, je, bcjf) "
             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {dh, bj, QStringLiteral("服务类"), QStringLiteral("001"), ppgg, dw, dec(sl), dec(jg),
              dec(je), dec(bcjf)});
    }
    // A member ticket of two lines, 171.5 in all, and lines that are not part of it.
    void memberTicket()
    {
        // Of the lines on Dh, those marked dz and yz make up the receipt and the ds line is left
        // out: 136 + 35.5 = 171.5, and the quantities are 2 + 1 = 3.
        addLine(Dh, QStringLiteral("dz"), QStringLiteral("洗剪吹"), "2", "68", "136", "136");
        addLine(Dh, QStringLiteral("ds"), QStringLiteral("烫发"), "1", "300", "300", "300");
        // Same line kinds but on another ticket number, so it must never show up.
        addLine(QStringLiteral("XS202401140009"), QStringLiteral("yz"), QStringLiteral("染发"), "1",
                "200", "200", "200");
        addLine(Dh, QStringLiteral("yz"), QStringLiteral("护发素"), "1", "35.5", "35.5", "35.5",
                QStringLiteral("瓶"));
    }
    ReceiptTicket ticket(const QString &card, const QString &name) const
    {
        // Every ticket uses the same date, salesperson, remark and maker. Only the card number and
        // customer name vary.
        return {Dh, QStringLiteral("2024-01-15"), QStringLiteral("李四"), card, name,
                QStringLiteral("老顾客"), QStringLiteral("系统管理员")};
    }
    ReceiptData memberReceipt()
    {
        memberTicket();
        // The triple is the amount due, the amount paid by card and the cash amount. A member pays
        // the whole 171.5 by card.
        return loadReceipt(t.db(), ticket(QStringLiteral("1001"), QStringLiteral("张三")),
                           {dec("171.5"), dec("171.5"), dec("0")});
    }
    ReceiptData walkInReceipt(const char *due, const char *card, const char *cash)
    {
        // A single 50 line that earns no points. The caller picks due, card and cash, and "0" as
        // the card number marks a customer without a card.
        addLine(Dh, QStringLiteral("dz"), QStringLiteral("洗发"), "1", "50", "50", "0");
        return loadReceipt(t.db(), ticket(QStringLiteral("0"), QStringLiteral("无卡顾客")),
                           {dec(due), dec(card), dec(cash)});
    }
    QByteArray deviceBytes() const
    {
        QFile file(devicePath);
        // A file that has vanished reads as "<missing>". This differs both from the expected bytes
        // and from an empty file, so each case fails in its own way.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    TestDb t;
    // Holds the file that plays the port, for the lifetime of the fixture.
    QTemporaryDir device;
    QString devicePath;
};

// ---- what the receipt is made of ---------------------------------------------------------------

TEST_F(Receipts, LoadsTheTicketsCurrentLinesMemberAndShop)
{
    const ReceiptData r = memberReceipt();
    EXPECT_EQ(r.mcdy, QStringLiteral("丽人美容美发"));
    EXPECT_EQ(r.dybz3, QStringLiteral("谢谢惠顾"));
    EXPECT_EQ(r.dy, QStringLiteral("不打印"));
    ASSERT_EQ(r.lines.size(), 2);  // not the removed line, not another ticket's
    EXPECT_EQ(r.lines[0].ppgg, QStringLiteral("洗剪吹"));
    EXPECT_EQ(r.lines[1].dw, QStringLiteral("瓶"));
    EXPECT_EQ(r.hjsl, dec("3"));
    EXPECT_EQ(r.hjje, dec("171.5"));
    EXPECT_EQ(r.bcjf, dec("171.5"));
    EXPECT_EQ(r.dj, QStringLiteral("金卡"));
    EXPECT_TRUE(r.isMember());
    EXPECT_EQ(r.ye, dec("500"));
    // 500 - 171.5, because the whole ticket was paid by card.
    EXPECT_EQ(r.yeAfter(), dec("328.5"));
    // 120 + 171.5.
    EXPECT_EQ(r.zjf, dec("291.5"));  // 120 before + 171.5 of this ticket
    EXPECT_EQ(r.printedAtText(), QStringLiteral("2024-01-15  14:30:05"));

    const ReceiptData walkIn = walkInReceipt("50", "0", "100");
    EXPECT_FALSE(walkIn.isMember());
    // 100 in cash minus 50 due gives 50 in change.
    EXPECT_EQ(walkIn.zhaoling(), dec("50"));
}

TEST_F(Receipts, LoadsAStoredTicketForTheViewer)
{
    memberTicket();
    // Moves the dz row to yz. The stored ticket must still show both lines, so a row counts
    // whether it is marked dz or yz.
    exec("update xsglc set bj='yz' where dh=? and bj='dz'", {Dh});
    // The ticket's header row supplies the date, staff, maker and remark that the viewer shows.
    // These replace the values of the current checkout.
    exec("insert into xsglz (shbj, dh, rq, kdrq, hybm, hymc, jsr, zhidan, bz, hjje) "
         "values ('未审核', ?, '2024-01-14', '2024-01-14', '1001', '张三', '王五', '店长', '改期', ?)",
         {Dh, dec("171.5")});
    const std::optional<ReceiptData> r = loadStoredReceipt(t.db(), Dh);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->rq, QStringLiteral("2024-01-14"));
    EXPECT_EQ(r->jsr, QStringLiteral("王五"));
    EXPECT_EQ(r->zhidan, QStringLiteral("店长"));
    EXPECT_EQ(r->bz, QStringLiteral("改期"));
    EXPECT_EQ(r->lines.size(), 2);
    EXPECT_EQ(r->hjje, dec("171.5"));
    EXPECT_EQ(r->yse, dec("171.5"));  // held: nothing paid yet
    // An unknown ticket number yields no receipt at all rather than an empty one.
    EXPECT_FALSE(loadStoredReceipt(t.db(), QStringLiteral("XS202401150099")).has_value());
}

// ---- the parallel-port strip -------------------------------------------------------------------

TEST_F(Receipts, MemberStripIsWrittenByteForByteInGbk)
{
    const ReceiptData r = memberReceipt();
    const ReceiptResult result = printReceipt(r, QStringLiteral("并口小票"));
    ASSERT_TRUE(result.ok) << result.message.toStdString();

    // The rule of 32 dashes gives the strip's width in bytes. Each item's quantity, price and
    // amount sit on an indented line below its name, member lines appear only for a member, and
    // six blank lines feed the paper out at the end.
    const QStringList expected{
        QStringLiteral("          丽人美容美发"),
        QString(),
        QStringLiteral("单号：XS202401150001"),
        QStringLiteral("日期：2024-01-15  14:30:05"),
        QString(),
        QStringLiteral("消费项目      数量          金额"),
        QStringLiteral("--------------------------------"),
        QStringLiteral("洗剪吹"),
        QStringLiteral("          2x68=136"),
        QStringLiteral("护发素"),
        QStringLiteral("          1x35.5=35.5"),
        QStringLiteral("--------------------------------"),
        QStringLiteral("应付：人民币171.5"),
        QStringLiteral("付款：人民币171.5"),
        QStringLiteral("找零：人民币0.0"),
        QStringLiteral("会员：1001 张三"),
        QStringLiteral("余额：328.5"),
        QStringLiteral("积分：171.5 总分：291.5"),
        QStringLiteral("谢谢惠顾"),
        QStringLiteral("欢迎再次光临"),
        QString(), QString(), QString(), QString(), QString(), QString(),
    };
    const QByteArray bytes = deviceBytes();
    EXPECT_EQ(bytes, gbkLines(expected));
    // GBK itself, not UTF-8: "单号：" is B5A5 BAC5 A3BA on the printer.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("b5a5bac5a3ba") + "XS202401150001\r\n"));
    EXPECT_FALSE(bytes.contains(QByteArray("\xe5\x8d\x95")));
    // Exactly one CRLF for each expected line, so no line is broken twice and no terminator is
    // left out.
    EXPECT_EQ(bytes.count("\r\n"), expected.size());
}

TEST_F(Receipts, WalkInStripHasNoMemberLinesAndShowsOnlyTheCardPayment)
{
    // Paid wholly in cash: the payment line shows the card's 0.0, the change what was handed back.
    const ReceiptResult result = printReceipt(walkInReceipt("50", "0", "100"), QStringLiteral("并口小票"));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    const QStringList expected{
        QStringLiteral("          丽人美容美发"),
        QString(),
        QStringLiteral("单号：XS202401150001"),
        QStringLiteral("日期：2024-01-15  14:30:05"),
        QString(),
        QStringLiteral("消费项目      数量          金额"),
        QStringLiteral("--------------------------------"),
        QStringLiteral("洗发"),
        QStringLiteral("          1x50=50"),
        QStringLiteral("--------------------------------"),
        QStringLiteral("应付：人民币50.0"),
        QStringLiteral("付款：人民币0.0"),
        QStringLiteral("找零：人民币50.0"),
        QStringLiteral("谢谢惠顾"),
        QStringLiteral("欢迎再次光临"),
        QString(), QString(), QString(), QString(), QString(), QString(),
    };
    EXPECT_EQ(deviceBytes(), gbkLines(expected));
}

TEST_F(Receipts, RefundStripShowsNegativeAmounts)
{
    // A refund line: negative quantity, amount and points against the member's card.
    addLine(Dh, QStringLiteral("dz"), QStringLiteral("洗剪吹"), "-2", "68", "-136", "-136");
    const ReceiptData r = loadReceipt(t.db(), ticket(QStringLiteral("1001"), QStringLiteral("张三")),
                                      {dec("-136"), dec("-136"), dec("0")});
    // Builds the strip text without writing to any device, so the formatting can be checked on its
    // own.
    const QStringList lines = ReceiptStrip::consumptionLines(r);
    EXPECT_TRUE(lines.contains(QStringLiteral("          -2x68=-136")));
    EXPECT_TRUE(lines.contains(QStringLiteral("应付：人民币-136.0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("余额：636.0")));  // the refund goes back to the card
    // 120 points before, plus -136, gives -16.
    EXPECT_TRUE(lines.contains(QStringLiteral("积分：-136 总分：-16")));
}

// Every case fits blanks = (32 - bytes) / 2 rounded down, and 0 once the heading is 31 bytes or
// more. For example, 12 → 10, 10 → 11 ("Salon " is 6 bytes plus 2 two-byte characters), 31 → 0,
// and empty → 16. A Chinese character counts as two bytes and a Latin letter as one.
TEST(ReceiptStripText, HeadingIsCentredByItsGbkBytes)
{
    struct Case {
        QString heading;
        int bytes;
        int blanks;
    };
    const Case cases[] = {
        {QStringLiteral("丽人美容美发"), 12, 10},  // six Chinese characters
        {QStringLiteral("丽人美容美发沙龙（总店）"), 24, 4},
        {QStringLiteral("Salon 丽人"), 10, 11},
        {QStringLiteral("丽人美容美发沙龙国际连锁总店旗舰店分部"), 38, 0},
        {QStringLiteral("丽人美容美发沙龙国际连锁总店旗舰店分部二"), 40, 0},
        {QString(31, QLatin1Char('A')), 31, 0},
        {QString(), 0, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        EXPECT_EQ(ReceiptStrip::gbkLength(c.heading), c.bytes);
        EXPECT_EQ(ReceiptStrip::centred(c.heading), QString(c.blanks, QLatin1Char(' ')) + c.heading);
    }
}

TEST_F(Receipts, DeviceThatCannotBeOpenedOrWrittenIsNamedInTheErrorAndNothingIsWritten)
{
    const ReceiptData r = memberReceipt();
    EXPECT_EQ(r.xpdk, devicePath);
    struct Case {
        QString path;
        QString message;
    };
    // A missing folder, a missing file, a folder given as the device, and /dev/full, which accepts
    // an open but fails every write.
    const Case cases[] = {
        {device.filePath(QStringLiteral("missing/lp0")), QStringLiteral("无法打开小票打印机 %1：设备不存在")},
        {device.filePath(QStringLiteral("lp1")), QStringLiteral("无法打开小票打印机 %1：设备不存在")},
        {device.path(), QStringLiteral("无法打开小票打印机 %1：这是文件夹，不是打印设备")},
        {QStringLiteral("/dev/full"), QStringLiteral("无法写入小票打印机 %1：设备拒绝写入")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A copy, so that the shop's configured path stays untouched and can be checked for bytes
        // at the end.
        ReceiptData elsewhere = r;
        elsewhere.xpdk = c.path;
        const ReceiptResult result = printReceipt(elsewhere, QStringLiteral("并口小票"));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.kind, ReceiptResult::Kind::Error);
        EXPECT_EQ(result.message, c.message.arg(c.path));
    }
    // Never created in place of the device.
    EXPECT_FALSE(QFileInfo::exists(device.filePath(QStringLiteral("lp1"))));
    // Shown as the error it is.
    Messages::Recorder messages;
    ReceiptData full = r;
    full.xpdk = QStringLiteral("/dev/full");
    showReceiptFailure(printReceipt(full, QStringLiteral("并口小票")));
    ASSERT_EQ(messages.entries().size(), 1);
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("错误"));
    EXPECT_EQ(messages.last(), QStringLiteral("无法写入小票打印机 /dev/full：设备拒绝写入"));
    EXPECT_EQ(deviceBytes(), QByteArray());  // the configured device saw nothing either
}

// ---- the print modes ---------------------------------------------------------------------------

TEST_F(Receipts, EachModeGoesWhereTheShopChose)
{
    // The printer chosen for the strips. The document goes to the default printer instead.
    exec("update danwei set xpdyj=?", {QStringLiteral("TM-T58")});
    const ReceiptData r = memberReceipt();
    struct Sent {
        QSizeF paper;
        QString printer;
        double left = -1;
        double right = -1;
    };
    QList<Sent> sent;
    // Replaces real printing. It records the paper, the printer name and, for strip reports only,
    // the margins; anything else keeps -1.
    ReceiptPrinter::setOutput([&sent](const ReportDocument &document, const QString &printer) {
        Sent s{document.paperSizeMm(), printer};
        if (const auto *strip = dynamic_cast<const ConsumptionStripReport *>(&document)) {
            s.left = strip->leftMargin();
            s.right = strip->rightMargin();
        }
        sent.append(s);
        return ReceiptResult::success();
    });
    struct Case {
        QString mode;
        bool toPort;
        bool toPrinter;
        QSizeF paper;
        double left;
        double right;
    };
    // The first three modes, an empty one included, print nothing but still succeed. The port mode
    // writes only the device. Each remaining mode hands exactly one report to the output: 57 x 70
    // with margins 5/4 or 0/0, or 241 x 93.
    const Case cases[] = {
        {QStringLiteral("不打印"), false, false, {}, -1, -1},
        {QString(), false, false, {}, -1, -1},
        {QStringLiteral("针式打印"), false, false, {}, -1, -1},
        {QStringLiteral("并口小票"), true, false, {}, -1, -1},
        {QStringLiteral("USB口小票1"), false, true, {57, 70}, 5, 4},
        {QStringLiteral("USB口小票2"), false, true, {57, 70}, 0, 0},
        {QStringLiteral("普通单据"), false, true, {241, 93}, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        sent.clear();
        // Empties the device file so that each mode's port output is judged on its own.
        QFile(devicePath).resize(0);
        EXPECT_TRUE(printReceipt(r, c.mode).ok);
        EXPECT_EQ(!deviceBytes().isEmpty(), c.toPort);
        ASSERT_EQ(sent.size(), c.toPrinter ? 1 : 0);
        if (c.toPrinter) {
            EXPECT_NEAR(sent[0].paper.width(), c.paper.width(), 0.01);
            EXPECT_NEAR(sent[0].paper.height(), c.paper.height(), 0.01);
            EXPECT_EQ(sent[0].left, c.left);
            // The strips on the printer chosen for them, the document on the default one.
            EXPECT_EQ(sent[0].printer, c.paper.width() < 80 ? QStringLiteral("TM-T58") : QString());
            EXPECT_EQ(sent[0].right, c.right);
        }
    }

    // A printer that fails makes the receipt fail, so that checkout saves nothing.
    ReceiptPrinter::setOutput([](const ReportDocument &, const QString &) {
        return ReceiptResult::failure(ReceiptPrinter::PrintFailed);
    });
    const ReceiptResult failed = printReceipt(r, QStringLiteral("普通单据"));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.message, QStringLiteral("打印失败！"));
}

TEST_F(Receipts, WithoutAPrinterDirectPrintingFailsClearly)
{
    // The expected warning only makes sense when no printer is installed, so the test does not run
    // on machines that have one.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    const ReceiptResult result = printReceipt(memberReceipt(), QStringLiteral("USB口小票1"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.kind, ReceiptResult::Kind::Warning);
    EXPECT_EQ(result.message, QStringLiteral("找不到打印机，请安装打印机！"));
}

TEST_F(Receipts, PreviewShowsTheDocumentWhateverTheSetting)
{
    const ReceiptData r = memberReceipt();
    bool sentToPrinter = false;
    // Any report that reached the printer would set this flag. Previewing must not send one.
    ReceiptPrinter::setOutput([&](const ReportDocument &, const QString &) {
        sentToPrinter = true;
        return ReceiptResult::success();
    });
    int pages = 0;
    QString caption;
    // Closes the preview as soon as it opens, so the modal call returns, after reading its page
    // count and caption.
    onNextModal([&](QWidget *w) {
        if (auto *preview = qobject_cast<FdyPreview1 *>(w)) {
            pages = preview->pageCount();
            caption = preview->windowTitle();
        }
        w->close();
    });
    EXPECT_TRUE(printReceipt(r, QStringLiteral("预览大单")).ok);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(caption, QStringLiteral("打印预览"));
    EXPECT_FALSE(sentToPrinter);
    EXPECT_EQ(deviceBytes(), QByteArray());
}

// ---- the 57 mm strip reports -------------------------------------------------------------------

TEST_F(Receipts, StripReportsAre57mmWideAndKeepTheirMargins)
{
    const ReceiptData member = memberReceipt();
    const Fdyxsd2 usb1(member);
    const Fdyxsd3 usb2(member);
    QStringList textsOfFirst;
    for (const ConsumptionStripReport *report : {static_cast<const ConsumptionStripReport *>(&usb1),
                                                 static_cast<const ConsumptionStripReport *>(&usb2)}) {
        // Both layouts use the same 57 x 70 mm page. Only the margins differ.
        EXPECT_NEAR(report->paperSizeMm().width(), 57, 0.01);
        EXPECT_NEAR(report->paperSizeMm().height(), 70, 0.01);
        const QList<ReportRecorder::Page> pages = ReportRecorder::record(*report);
        ASSERT_EQ(pages.size(), 1);
        for (const ReportRecorder::Text &text : pages[0].texts) {
            SCOPED_TRACE(text.text.toStdString());
            // The 0.05 mm slack absorbs rounding in the measured widths, so no text crosses the
            // margins.
            EXPECT_GE(text.baselineMm.x(), report->leftMargin() - 0.05);
            EXPECT_LE(text.baselineMm.x() + text.widthMm, 57 - report->rightMargin() + 0.05);
            EXPECT_LE(text.baselineMm.y(), 70 - ConsumptionStripReport::BottomMargin);
        }
        // The loops below pin down the content of both layouts. The comparison after them then
        // requires the same order as well.
        const QStringList texts = allTexts(pages);
        for (const char *expected : {"丽人美容美发", "单号：XS202401150001", "日期：2024-01-15  14:30:05",
                                     "消费项目", "数量", "金额", "洗剪吹", "2", "136", "护发素", "35.5",
                                     "应付：人民币", "171.5", "付款：人民币", "找零：人民币", "0.0",
                                     "会员：1001 张三", "余额：328.5", "积分：171.5 总分：291.5",
                                     "谢谢惠顾", "欢迎再次光临"}) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
        }
        // The same fields in the same order on both layouts.
        if (textsOfFirst.isEmpty())
            textsOfFirst = texts;
        else
            EXPECT_EQ(texts, textsOfFirst);
    }
    // Quantities and amounts stand right-aligned under their titles.
    const QList<Piece> page = pieces(ReportRecorder::record(usb1).first());
    // Gives -1 for a text that is missing, so a lost label fails the comparison instead of
    // crashing.
    const auto rightEdge = [&](const char *text) {
        const Piece *p = findPiece(page, QString::fromUtf8(text));
        return p ? p->right : -1.0;
    };
    EXPECT_NEAR(rightEdge("2"), rightEdge("数量"), 0.1);
    EXPECT_NEAR(rightEdge("136"), rightEdge("金额"), 0.1);
    // The total ends at the paper width minus the right margin.
    EXPECT_NEAR(rightEdge("171.5"), 57 - Fdyxsd2::RightMargin, 0.1);
}

TEST_F(Receipts, WalkInStripReportSaysSoInsteadOfMemberValues)
{
    // For a walk-in, the member, balance and points lines show fixed words in place of card
    // values.
    const QStringList texts = allTexts(ReportRecorder::record(Fdyxsd2(walkInReceipt("50", "0", "100"))));
    EXPECT_TRUE(texts.contains(QStringLiteral("会员：无卡顾客")));
    EXPECT_TRUE(texts.contains(QStringLiteral("余额：0")));
    EXPECT_TRUE(texts.contains(QStringLiteral("积分：无积分")));
}

TEST_F(Receipts, LongStripReportGoesOnOverPagesWithoutSplittingABand)
{
    // Twelve lines are more than one 70 mm strip page holds, which forces further pages.
    for (int i = 1; i <= 12; ++i)
        addLine(Dh, QStringLiteral("dz"), QStringLiteral("项目%1").arg(i), "1", "10", "10", "10");
    const Fdyxsd3 report(loadReceipt(t.db(), ticket(QStringLiteral("1001"), QStringLiteral("张三")),
                                     {dec("120"), dec("120"), dec("0")}));
    const QList<ReportRecorder::Page> pages = ReportRecorder::record(report);
    ASSERT_GT(pages.size(), 1);
    EXPECT_TRUE(has(pages.first(), QStringLiteral("单号：XS202401150001")));
    EXPECT_TRUE(has(pages.last(), QStringLiteral("应付：人民币")));
    // The heading with the ticket number appears only on the first page.
    for (int p = 1; p < pages.size(); ++p)
        EXPECT_FALSE(has(pages[p], QStringLiteral("单号：XS202401150001")));
    // The totals appear only on the last page.
    for (int p = 0; p + 1 < pages.size(); ++p)
        EXPECT_FALSE(has(pages[p], QStringLiteral("应付：人民币")));
    const QStringList texts = allTexts(pages);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(texts.count(QStringLiteral("项目%1").arg(i)), 1);
    for (const ReportRecorder::Page &page : pages) {
        for (const ReportRecorder::Text &text : page.texts)
            EXPECT_LE(text.baselineMm.y(), 70 - ConsumptionStripReport::BottomMargin);
    }
}

// ---- the 241 mm document -----------------------------------------------------------------------

TEST_F(Receipts, DocumentCarriesTheTicketAndItsTotalInCapitals)
{
    const Fdyxsd1 document(memberReceipt());
    EXPECT_NEAR(document.paperSizeMm().width(), 241, 0.01);
    EXPECT_NEAR(document.paperSizeMm().height(), 93, 0.01);
    const QList<ReportRecorder::Page> pages = ReportRecorder::record(document);
    ASSERT_EQ(pages.size(), 1);
    const ReportRecorder::Page &page = pages[0];
    // The document labels use half-width colons, unlike the full-width ones on the strips, and
    // prices have two decimals.
    for (const char *expected :
         {"丽人美容美发消费单", "顾客:张三", "备注:老顾客", "单号:XS202401150001", "日期:2024-01-15",
          "商品名称", "单位", "数  量", "单  价", "金  额", "洗剪吹", "次", "2", "68.00", "136.00",
          "护发素", "瓶", "1", "35.50", "合计:", "(大写)壹佰柒拾壹圆伍角整", "3", "￥171.50",
          "业务:李四", "制单:系统管理员", "地址：幸福路8号", "电话：12345678"}) {
        EXPECT_TRUE(has(page, QString::fromUtf8(expected))) << expected;
    }
    // Everything inside the 40 mm left margin and the paper, in the Song face.
    for (const ReportRecorder::Text &text : page.texts) {
        SCOPED_TRACE(text.text.toStdString());
        EXPECT_GE(text.baselineMm.x(), Fdyxsd1::LeftMargin);
        EXPECT_LE(text.baselineMm.x() + text.widthMm, 241 - Fdyxsd1::RightMargin + 0.05);
        EXPECT_LE(text.baselineMm.y(), 93 - Fdyxsd1::BottomMargin);
        EXPECT_EQ(text.font.family(), ReportFonts::receiptFamily());
    }
    // The total's words, quantity and amount share the summary row.
    const QList<Piece> list = pieces(page);
    // Pieces are looked up by their whole merged text, so each of these labels has to be a
    // separate run on the row.
    const Piece *label = findPiece(list, QStringLiteral("合计:"));
    const Piece *words = findPiece(list, QStringLiteral("(大写)壹佰柒拾壹圆伍角整"));
    const Piece *amount = findPiece(list, QStringLiteral("￥171.50"));
    ASSERT_TRUE(label && words && amount);
    // The same baseline within 0.1 mm means the three texts share one printed row.
    EXPECT_NEAR(words->y, label->y, 0.1);
    EXPECT_NEAR(amount->y, label->y, 0.1);
}

TEST_F(Receipts, RefundDocumentWritesTheCapitalsOfTheAbsoluteTotalAndRefund)
{
    addLine(Dh, QStringLiteral("dz"), QStringLiteral("洗剪吹"), "-2", "68", "-136", "-136");
    const Fdyxsd1 document(loadReceipt(t.db(), ticket(QStringLiteral("1001"), QStringLiteral("张三")),
                                       {dec("-136"), dec("-136"), dec("0")}));
    // The capitals spell the absolute value 136 and add the refund mark. The figure keeps its
    // minus sign.
    EXPECT_EQ(document.amountInWords(), QStringLiteral("(大写)壹佰叁拾陆圆整(退)"));
    const ReportRecorder::Page page = ReportRecorder::record(document).first();
    EXPECT_TRUE(has(page, QStringLiteral("(大写)壹佰叁拾陆圆整(退)")));
    EXPECT_TRUE(has(page, QStringLiteral("￥-136.00")));
}

TEST_F(Receipts, LongDocumentRepeatsItsHeadOnEveryPageAndTotalsOnTheLast)
{
    // 25 lines spread the document over at least three pages.
    for (int i = 1; i <= 25; ++i)
        addLine(Dh, QStringLiteral("dz"), QStringLiteral("项目%1").arg(i), "1", "10", "10", "10");
    const Fdyxsd1 document(loadReceipt(t.db(), ticket(QStringLiteral("1001"), QStringLiteral("张三")),
                                       {dec("250"), dec("250"), dec("0")}));
    const QList<ReportRecorder::Page> pages = ReportRecorder::record(document);
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(has(pages[p], QStringLiteral("丽人美容美发消费单")));
        EXPECT_TRUE(has(pages[p], QStringLiteral("商品名称")));
        EXPECT_TRUE(has(pages[p], 
            QStringLiteral("第 %1 页 共 %2 页").arg(p + 1).arg(pages.size())));
        // The capitals for 250 appear on the last page only.
        EXPECT_EQ(has(pages[p], QStringLiteral("(大写)贰佰伍拾圆整")), p + 1 == pages.size());
        EXPECT_GT(document.linesOn(p + 1), 0);  // the totals never stand alone
        for (const ReportRecorder::Text &text : pages[p].texts)
            EXPECT_LE(text.baselineMm.y(), 93 - Fdyxsd1::BottomMargin);
    }
    const QStringList texts = allTexts(pages);
    // Each line is printed once across all the pages.
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(texts.count(QStringLiteral("项目%1").arg(i)), 1);
}

}  // namespace

// Picks the paper for a 57 x 70 strip from the sizes a printer offers. Sheets are refused. A roll
// at least as wide and as long is preferred, and among those the shortest length: 100 wins over
// 297, while 30 is too short. A wider roll is taken over a sheet, the narrowest first (76 before
// 80). An exact 57 x 70 is used only when custom sizes are allowed and no roll fits.
TEST(ReceiptPaper, StripsGoOnPaperOfTheirWidthNeverOnASheet)
{
    auto mm = [](double w, double h) {
        // ExactMatch keeps the custom size from being snapped to a nearby standard size.
        return QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    const QPageSize a4(QPageSize::A4);
    const QPageSize letter(QPageSize::Letter);
    struct Case {
        const char *what;
        QList<QPageSize> offered;
        bool anySize;
        QSizeF expected;  // empty: refused
    };
    const Case cases[] = {
        {"sheets only", {a4, letter}, false, {}},
        {"a 58 mm roll", {a4, mm(58, 210)}, false, {58, 210}},
        {"the shortest roll long enough", {a4, mm(57, 30), mm(57, 297), mm(57, 100)}, false, {57, 100}},
        {"any size", {a4}, true, {57, 70}},
        {"the roll beats any size", {a4, mm(58, 3276)}, true, {58, 3276}},
        {"a wider roll rather than a sheet", {a4, mm(80, 297)}, false, {80, 297}},
        {"the narrowest wider roll", {mm(80, 297), mm(76, 297)}, false, {76, 297}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QPageSize> paper = ReceiptPrinter::stripPaper(QSizeF(57, 70), c.offered, c.anySize);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(paper);
            continue;
        }
        ASSERT_TRUE(paper);
        // A 0.5 mm tolerance covers the rounding when QPageSize converts between units.
        EXPECT_NEAR(paper->size(QPageSize::Millimeter).width(), c.expected.width(), 0.5);
        EXPECT_NEAR(paper->size(QPageSize::Millimeter).height(), c.expected.height(), 0.5);
    }
}

TEST(ReceiptPaper, TestStripGoesToTheChosenPrinter)
{
    QString printer;
    QSizeF paper;
    QStringList lines;
    // Records the printer name, the paper width and the lines of the test strip instead of
    // printing.
    ReceiptPrinter::setOutput([&](const ReportDocument &document, const QString &name) {
        printer = name;
        paper = document.paperSizeMm();
        if (auto *strip = dynamic_cast<const PrinterTestStrip *>(&document))
            lines = strip->lines();
        return ReceiptResult::success();
    });
    EXPECT_TRUE(ReceiptPrinter::printTestStrip(QStringLiteral("丽人美容美发"), QStringLiteral("TM-T58")).ok);
    // This test has no fixture TearDown, so it restores the output itself before the next checks.
    ReceiptPrinter::setOutput({});
    EXPECT_EQ(printer, QStringLiteral("TM-T58"));
    EXPECT_NEAR(paper.width(), 57, 0.01);
    // Five lines: the heading first and the printer's name on the third.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("丽人美容美发"));
    EXPECT_EQ(lines[2], QStringLiteral("打印机：TM-T58"));
    // The named printer is gone: said so, nothing printed.
    if (QPrinterInfo::printerInfo(QStringLiteral("没有这台打印机")).isNull()) {
        const ReceiptResult r = ReceiptPrinter::printTestStrip(QString(), QStringLiteral("没有这台打印机"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QStringLiteral("找不到打印机“没有这台打印机”，请在店铺信息中重新选择！"));
    }
}
