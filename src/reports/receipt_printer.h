#pragma once
// Printing the consumption receipt the way the shop chose in its print settings (danwei.dy).
// Checkout calls it after the payment checks and before it saves anything:
//
//     ReceiptResult r = printReceipt(data, data.dy, this);
//     if (!r.ok) { show r.message; save nothing; keep the dialog open; }
//
// "并口小票" writes the text strip to the ticket printer's port; "USB口小票1", "USB口小票2" and
// "普通单据" send the strip report or the document straight to the default printer, without a
// preview; "不打印", an empty or any other setting prints nothing and succeeds. "预览大单" is no
// print setting but checkout's own button: it shows the document in the preview window.
#include "logic/receipts/receipt_data.h"

struct TopUpReceipt;

#include <QString>
#include <functional>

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

// Where the strip reports and the document go. The default sends them to the system's default
// printer and fails with "找不到打印机，请安装打印机！" when there is none, or "打印失败！" when
// the printer refuses the job. Tests replace it; an empty function restores the default.
using Output = std::function<ReceiptResult(const ReportDocument &document)>;
void setOutput(Output output);

// The default output itself.
ReceiptResult printOnDefaultPrinter(const ReportDocument &document);

inline const QString NoPrinter = QStringLiteral("找不到打印机，请安装打印机！");
inline const QString PrintFailed = QStringLiteral("打印失败！");

}  // namespace ReceiptPrinter
