#include "reports/receipt_printer.h"

#include "logic/receipts/receipt_strip.h"
#include "data/Messages.h"
#include "widgets/ReportEngine.h"
#include "widgets/UPreview1.h"
#include "reports/Udyxsd1.h"
#include "reports/Udyxsd2.h"
#include "reports/Udyxsd3.h"
#include "reports/Udycz1.h"
#include "reports/Udycz3.h"
#include "logic/accounts/top_up_receipt.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

ReceiptPrinter::Output &configuredOutput()
{
    static ReceiptPrinter::Output output;
    return output;
}

ReceiptResult send(const ReportDocument &document)
{
    const ReceiptPrinter::Output &output = configuredOutput();
    return output ? output(document) : ReceiptPrinter::printOnDefaultPrinter(document);
}

// Keeps the wait cursor up while a job is spooled; the counter cannot do anything meanwhile.
class WaitCursor {
public:
    WaitCursor()
    {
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
        return send(Fdyxsd2(data));
    }
    case ReceiptMode::UsbStrip2: {
        WaitCursor wait;
        return send(Fdyxsd3(data));
    }
    case ReceiptMode::Document: {
        WaitCursor wait;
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
        return send(Fdycz2(data));
    }
    case ReceiptMode::UsbStrip2: {
        WaitCursor wait;
        return send(Fdycz3(data));
    }
    case ReceiptMode::Document: {
        WaitCursor wait;
        return send(Fdycz1(data));
    }
    case ReceiptMode::None:
    case ReceiptMode::Preview: return ReceiptResult::success();
    }
    return ReceiptResult::success();
}

void showReceiptFailure(const ReceiptResult &result, QWidget *parent)
{
    if (result.ok)
        return;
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

ReceiptResult printOnDefaultPrinter(const ReportDocument &document)
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        // No printer marked as the default: any installed one will do rather than none.
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (printers.isEmpty())
            return ReceiptResult::failure(NoPrinter);
        info = printers.first();
    }
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        return ReceiptResult::failure(NoPrinter);
    if (!printReport(document, printer))
        return ReceiptResult::failure(PrintFailed);
    return ReceiptResult::success();
}

}  // namespace ReceiptPrinter
