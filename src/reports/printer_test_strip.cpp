/*
 * Paints a one-page test strip with the heading, a title, the printer's name and the time. It uses
 * the receipt strip's 5 and 4 mm margins, so it covers the same width a real receipt would.
 */
#include "reports/printer_test_strip.h"

#include "reports/Udyxsd2.h"
#include "reports/receipt_font.h"

#include <QPainter>

namespace {
constexpr double Top = 3;
constexpr double LineHeight = 4.2;
}

PrinterTestStrip::PrinterTestStrip(QString heading, QString printerName, QDateTime at)
    : heading_(std::move(heading)), printer_(std::move(printerName)), at_(std::move(at))
{
}

QPageLayout PrinterTestStrip::pageLayout() const
{
    const QPageSize size(QSizeF(PaperWidth, PaperHeight), QPageSize::Millimeter,
                         QStringLiteral("57 x 40 mm"), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait,
                       QMarginsF(Fdyxsd2::LeftMargin, Top, Fdyxsd2::RightMargin, Top),
                       QPageLayout::Millimeter);
}

QStringList PrinterTestStrip::lines() const
{
    return {heading_, QStringLiteral("小票打印测试"), QStringLiteral("打印机：") + printer_,
            QStringLiteral("时间：") + at_.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
            QStringLiteral("看到本小票即可正常打印")};
}

void PrinterTestStrip::paintPage(QPainter &painter, int page) const
{
    // Only page 1 exists; any other number paints nothing.
    if (page != 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    ReportCanvas canvas(painter);
    const double left = Fdyxsd2::LeftMargin;
    const double width = PaperWidth - Fdyxsd2::LeftMargin - Fdyxsd2::RightMargin;
    const QStringList texts = lines();
    double y = Top;
    // The first two lines are centred, the heading bold at 11 points in a 5.5 mm row, and a rule
    // follows the second. From Top 3 the strip ends at 3 + 5.5 + 4.2 + 1.6 + 3×4.2 = 26.9 mm,
    // inside the 40 mm paper.
    for (int i = 0; i < texts.size(); ++i) {
        const bool centred = i < 2;
        canvas.setFont(receiptFont(i == 0 ? 11 : 9, i == 0));
        const double h = i == 0 ? 5.5 : LineHeight;
        canvas.text(QRectF(left, y, width, h), (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                    texts[i]);
        y += h;
        if (i == 1) {
            canvas.line(left, y + 0.6, left + width, y + 0.6);
            y += 1.6;
        }
    }
    painter.restore();
}
