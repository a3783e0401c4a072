/*
 * Routes a receipt to its output by the shop's mode text. The text strip goes through
 * ReceiptStrip. The strip reports and the document go through send, which uses a replaced output
 * when one is set and printOn otherwise. printOn picks the printer, fits a strip onto roll paper
 * through stripPaper and prints. Each spooling path holds a wait cursor while it runs, and
 * failures come back as a ReceiptResult for showReceiptFailure.
 */
#include "reports/receipt_printer.h"

#include "logic/receipts/receipt_strip.h"
#include "logic/receipts/ticket_printer.h"
#include "data/Messages.h"
#include "widgets/ReportEngine.h"
#include "widgets/UPreview1.h"
#include "reports/Udyxsd1.h"
#include "reports/Udyxsd2.h"
#include "reports/Udyxsd3.h"
#include "reports/Udycz1.h"
#include "reports/Udycz3.h"
#include "logic/accounts/top_up_receipt.h"
#include "reports/printer_test_strip.h"
#include "data/Clock.h"

#include <cmath>

#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

ReceiptPrinter::Output &configuredOutput()
{
    // A function-local static, created on first use; setOutput replaces it, send reads it, and an
    // empty function falls back to printOn.
    static ReceiptPrinter::Output output;
    return output;
}

ReceiptResult send(const ReportDocument &document, const QString &printer = {})
{
    const ReceiptPrinter::Output &output = configuredOutput();
    return output ? output(document, printer) : ReceiptPrinter::printOn(document, printer);
}

// Up to this width a document is a strip for a roll printer.
constexpr double WidestRoll = 80;
// How far a paper's width may differ from the strip's and still count as its width: a 58 mm roll
// takes a 57 mm strip.
constexpr double WidthSlack = 1.5;

// Keeps the wait cursor up while a job is spooled; the counter cannot do anything meanwhile.
class WaitCursor {
public:
    WaitCursor()
    {
        // qobject_cast gives null under a plain QCoreApplication. In that case no cursor is set,
        // and the destructor restores none, so the override stack stays balanced.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            active_ = false;
    }
    ~WaitCursor()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool active_ = true;
};

}  // namespace

ReceiptMode receiptModeOf(const QString &dy)
{
    // Comparisons are exact, so any other text, including 不打印 and an empty one, gives None.
    if (dy == QStringLiteral("并口小票"))
        return ReceiptMode::ParallelStrip;
    if (dy == QStringLiteral("USB口小票1"))
        return ReceiptMode::UsbStrip1;
    if (dy == QStringLiteral("USB口小票2"))
        return ReceiptMode::UsbStrip2;
    if (dy == QStringLiteral("普通单据"))
        return ReceiptMode::Document;
    if (dy == QStringLiteral("预览大单"))
        return ReceiptMode::Preview;
    return ReceiptMode::None;
}

ReceiptResult printReceipt(const ReceiptData &data, const QString &mode, QWidget *parent)
{
    return printReceipt(data, receiptModeOf(mode), parent);
}

ReceiptResult printReceipt(const ReceiptData &data, ReceiptMode mode, QWidget *parent)
{
    switch (mode) {
    case ReceiptMode::None: return ReceiptResult::success();
    case ReceiptMode::ParallelStrip: {
        WaitCursor wait;
        return ReceiptStrip::printConsumption(data);
    }
    case ReceiptMode::UsbStrip1: {
        WaitCursor wait;
        return send(Fdyxsd2(data), data.xpdyj);
    }
    case ReceiptMode::UsbStrip2: {
        WaitCursor wait;
        return send(Fdyxsd3(data), data.xpdyj);
    }
    case ReceiptMode::Document: {
        WaitCursor wait;
        // No printer name is passed, so the document goes to the system's default printer.
        return send(Fdyxsd1(data));
    }
    case ReceiptMode::Preview: previewReceiptDocument(data, parent); return ReceiptResult::success();
    }
    return ReceiptResult::success();
}

ReceiptResult printTopUpReceipt(const TopUpReceipt &data, const QString &mode)
{
    switch (receiptModeOf(mode)) {
    case ReceiptMode::ParallelStrip: {
        WaitCursor wait;
        return ReceiptStrip::printTopUp(data);
    }
    case ReceiptMode::UsbStrip1: {
        WaitCursor wait;
        return send(Fdycz2(data), data.xpdyj);
    }
    case ReceiptMode::UsbStrip2: {
        WaitCursor wait;
        return send(Fdycz3(data), data.xpdyj);
    }
    case ReceiptMode::Document: {
        WaitCursor wait;
        return send(Fdycz1(data));
    }
    case ReceiptMode::None:
    // A top-up has no preview, so Preview succeeds without printing, like None.
    case ReceiptMode::Preview: return ReceiptResult::success();
    }
    return ReceiptResult::success();
}

void showReceiptFailure(const ReceiptResult &result, QWidget *parent)
{
    if (result.ok)
        return;
    // Any kind other than Error is shown as a warning.
    if (result.kind == ReceiptResult::Kind::Error)
        Messages::error(result.message, parent);
    else
        Messages::warning(result.message, parent);
}

void previewReceiptDocument(const ReceiptData &data, QWidget *parent)
{
    const Fdyxsd1 document(data);
    FdyPreview1::preview(document, parent);
}

namespace ReceiptPrinter {

void setOutput(Output output)
{
    configuredOutput() = std::move(output);
}

ReceiptResult printOn(const ReportDocument &document, const QString &name)
{
    QPrinterInfo info;
    if (name.isEmpty()) {
        info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            // No printer marked as the default: any installed one will do rather than none.
            const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
            if (printers.isEmpty())
                return ReceiptResult::failure(NoPrinter);
            info = printers.first();
        }
    } else {
        info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return ReceiptResult::failure(
                QStringLiteral("找不到打印机“%1”，请在店铺信息中重新选择！").arg(name));
    }
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        return ReceiptResult::failure(NoPrinter);

    const QSizeF paper = document.paperSizeMm();
    // Only strips up to 80 mm wide get their paper chosen; the 241 mm document prints on the
    // printer's own paper.
    if (paper.width() <= WidestRoll) {
        // A printer set up for sheets would otherwise print the strip on its default sheet.
        const std::optional<QPageSize> roll =
            stripPaper(paper, info.supportedPageSizes(), info.supportsCustomPageSizes());
        const QString noRoll = QStringLiteral("打印机“%1”没有%2毫米宽的小票纸，请在店铺信息中选择小票打印机！")
                                   .arg(info.printerName())
                                   .arg(paper.width());
        if (!roll)
            return ReceiptResult::failure(noRoll);
        printer.setPageSize(*roll);
        // The printer may map the chosen size to another paper. If the width it then reports is
        // past 81.5 mm, the strip would land on a sheet, so this fails too.
        if (printer.pageLayout().pageSize().size(QPageSize::Millimeter).width()
            > WidestRoll + WidthSlack)
            return ReceiptResult::failure(noRoll);
    }
    if (!printReport(document, printer))
        return ReceiptResult::failure(PrintFailed);
    return ReceiptResult::success();
}

std::optional<QPageSize> stripPaper(const QSizeF &stripMm, const QList<QPageSize> &offered,
                                    bool anySize)
{
    auto mm = [](const QPageSize &p) { return p.size(QPageSize::Millimeter); };
    auto longEnough = [&](const QPageSize &p) {
        const QSizeF s = mm(p);
        return std::max(s.width(), s.height()) >= stripMm.height() - WidthSlack;
    };
    // Take a 57 × 70 mm strip. A 58 × 210 mm roll matches, being 1 mm off in width and 210 ≥ 68.5
    // long, and a shorter matching roll would win over it; A4 does not match. longEnough takes the
    // longer side, so a paper listed landscape still counts.
    std::optional<QPageSize> best;
    for (const QPageSize &p : offered) {
        if (std::abs(mm(p).width() - stripMm.width()) <= WidthSlack && longEnough(p)
            && (!best || mm(p).height() < mm(*best).height()))
            best = p;
    }
    if (best)
        return best;
    if (anySize)
        return QPageSize(stripMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // As a last resort, a wider roll up to 81.5 mm is taken, narrowest first and then shortest, so
    // a 57 mm strip goes on an 80 mm roll rather than failing.
    for (const QPageSize &p : offered) {
        const double w = mm(p).width();
        if (w >= stripMm.width() - WidthSlack && w <= WidestRoll + WidthSlack && longEnough(p)
            && (!best || w < mm(*best).width()
                || (w == mm(*best).width() && mm(p).height() < mm(*best).height())))
            best = p;
    }
    return best;
}

ReceiptResult printTestStrip(const QString &heading, const QString &printer)
{
    WaitCursor wait;
    // The strip names the default printer in words, but the job is still sent with the empty name
    // so printOn picks that default.
    const QString shown = printer.isEmpty() ? QStringLiteral("系统默认打印机") : printer;
    return send(PrinterTestStrip(heading, shown, Clock::now()), printer);
}

ReceiptResult printTestTicket(const QString &heading, const QString &setting)
{
    WaitCursor wait;
    const std::optional<TicketPrinter::Destination> to = TicketPrinter::parse(setting);
    // The strip shows the parsed destination's text when the setting parses, and the raw setting
    // otherwise; either way it is sent to the setting.
    return TicketPrinter::send(setting, TicketPrinter::testStrip(heading, to ? to->text() : setting));
}

QStringList printerNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    const QString preferred = QPrinterInfo::defaultPrinterName();
    // The default moves to the front only when it is among the installed names; removeAll also
    // drops any repeats of it.
    if (names.removeAll(preferred) > 0)
        names.prepend(preferred);
    return names;
}

}  // namespace ReceiptPrinter
