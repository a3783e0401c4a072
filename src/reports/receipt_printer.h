#pragma once
// Printing the consumption receipt the way the shop chose in its print settings (danwei.dy).
// Checkout calls it after the payment checks and before it saves anything:
//
//     ReceiptResult r = printReceipt(data, data.dy, this);
//     if (!r.ok) { show r.message; save nothing; keep the dialog open; }
//
// "并口小票" sends the text strip to the shop's ticket printer (danwei.xpdk: a parallel or USB
// device or a network printer, ticket_printer.h); "USB口小票1" and "USB口小票2" send the strip
// report to the printer chosen for the 57 mm strips (danwei.xpdyj, else the default printer) on
// paper of the strip's width; "普通单据" sends the document to the default printer; all without
// a preview. "不打印", an empty or any other setting prints nothing and succeeds. "预览大单" is no
// print setting but checkout's own button: it shows the document in the preview window.
#include "logic/receipts/receipt_data.h"

struct TopUpReceipt;

#include <QPageSize>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class ReportDocument;

enum class ReceiptMode { None, ParallelStrip, UsbStrip1, UsbStrip2, Document, Preview };

// The mode a danwei.dy text stands for: "并口小票", "USB口小票1", "USB口小票2", "普通单据", and
// "预览大单" for the preview; anything else is None.
ReceiptMode receiptModeOf(const QString &dy);

// Prints the receipt in the given mode (a danwei.dy text). The preview returns once the preview
// window is closed.
ReceiptResult printReceipt(const ReceiptData &data, const QString &mode, QWidget *parent = nullptr);
ReceiptResult printReceipt(const ReceiptData &data, ReceiptMode mode, QWidget *parent = nullptr);

// The top-up receipt in the same modes: the text strip, Fdycz2, Fdycz3 or the document Fdycz1,
// straight to the printer; "预览大单" and anything else print nothing.
ReceiptResult printTopUpReceipt(const TopUpReceipt &data, const QString &mode);

// Shows a failed result's message: caption "警告" with the warning icon, or "错误" with the error
// icon for the port's own error. Nothing for a success.
void showReceiptFailure(const ReceiptResult &result, QWidget *parent = nullptr);

// "预览大单": the document in the preview window ("打印预览"), whatever the print setting.
void previewReceiptDocument(const ReceiptData &data, QWidget *parent = nullptr);

namespace ReceiptPrinter {

// Where the strip reports and the document go: the printer named (empty: the system's
// default). The default output prints there (printOn); tests replace it; an empty function
// restores the default.
using Output = std::function<ReceiptResult(const ReportDocument &document, const QString &printer)>;
void setOutput(Output output);

// Prints the document on the printer named, or on the system's default printer (any installed
// one when none is marked) when the name is empty. Fails with "找不到打印机，请安装打印机！" when
// there is none, "找不到打印机“X”，请在店铺信息中重新选择！" when the named one is gone, and
// "打印失败！" when the printer refuses the job. A strip (a document at most 80 mm wide) goes on
// paper of its width (stripPaper); a printer that has none fails with a message naming it rather
// than printing the strip on a sheet.
ReceiptResult printOn(const ReportDocument &document, const QString &printer);

// The paper for a strip of stripMm on a printer that offers `offered` and maybe any size: an
// offered paper of the strip's width (within 1.5 mm) at least as long as the strip, the shortest
// of them; else the strip's own size when the printer takes any size; else the narrowest offered
// roll up to 80 mm wide that is long enough. Nothing when none of these exists.
std::optional<QPageSize> stripPaper(const QSizeF &stripMm, const QList<QPageSize> &offered,
                                    bool anySize);

// "测试打印" for the 57 mm strips: a short strip (PrinterTestStrip) on the printer named.
ReceiptResult printTestStrip(const QString &heading, const QString &printer);

// "测试打印" for the ticket printer of the text strip: a short text strip to the setting given
// (ticket_printer.h).
ReceiptResult printTestTicket(const QString &heading, const QString &setting);

// The printers installed, by name, the default first.
QStringList printerNames();

inline const QString NoPrinter = QStringLiteral("找不到打印机，请安装打印机！");
inline const QString PrintFailed = QStringLiteral("打印失败！");

}  // namespace ReceiptPrinter
