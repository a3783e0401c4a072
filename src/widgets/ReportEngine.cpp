/*
 * Implements the millimetre canvas and the printing loop. ReportCanvas converts millimetres to
 * device units with the painter's device resolution and draws text, lines and frames in those
 * units. printReport sets the device to the document's paper with no margins, then paints each
 * page between begin and end, asking the progress callback after every page whether to go on.
 * writeReportPdf runs printReport on a 600 dpi PDF writer.
 */
#include "widgets/ReportEngine.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>

namespace ReportFonts {

QString listFamily() { return QStringLiteral("WenQuanYi Micro Hei"); }
// fontconfig knows AR PL UMing only by its regional names; CN is the Simplified Chinese one.
QString receiptFamily() { return QStringLiteral("AR PL UMing CN"); }

QFont font(const QString &family, double pointSize, bool bold)
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    // Print the same glyph shapes on every device; hinting would fit them to the screen grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

}  // namespace ReportFonts

QSizeF ReportDocument::paperSizeMm() const
{
    // fullRect includes the margins, so this is the size of the whole sheet.
    return pageLayout().fullRect(QPageLayout::Millimeter).size();
}

// Without a device, 96 dpi is assumed. At 600 dpi one millimetre is 600 / 25.4 ≈ 23.62 units.
ReportCanvas::ReportCanvas(QPainter &painter)
    : painter_(painter),
      perMmX_(painter.device() ? painter.device()->logicalDpiX() / 25.4 : 96 / 25.4),
      perMmY_(painter.device() ? painter.device()->logicalDpiY() / 25.4 : 96 / 25.4)
{
}

QPointF ReportCanvas::point(double xMm, double yMm) const
{
    return {xMm * perMmX_, yMm * perMmY_};
}

QRectF ReportCanvas::rect(const QRectF &mm) const
{
    return {mm.x() * perMmX_, mm.y() * perMmY_, mm.width() * perMmX_, mm.height() * perMmY_};
}

void ReportCanvas::setFont(const QFont &font)
{
    painter_.setFont(font);
}

void ReportCanvas::setColor(const QColor &color)
{
    color_ = color;
}

void ReportCanvas::text(const QRectF &boxMm, Qt::Alignment align, const QString &text)
{
    if (text.isEmpty())
        return;
    // Width is measured with the device's metrics in device units, the same units as the box, so
    // the elided cut matches what is drawn.
    const QRectF box = rect(boxMm);
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    const QString shown = metrics.horizontalAdvance(text) > box.width()
                              ? metrics.elidedText(text, Qt::ElideRight, box.width())
                              : text;
    // The pen is set on every call because line and frame leave their own black pen on the
    // painter.
    painter_.setPen(color_);
    painter_.drawText(box, int(align) | Qt::TextSingleLine, shown);
}

double ReportCanvas::textWidthMm(const QString &text) const
{
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    return metrics.horizontalAdvance(text) / perMmX_;
}

void ReportCanvas::line(double x1Mm, double y1Mm, double x2Mm, double y2Mm, double widthMm)
{
    QPen pen(Qt::black);
    // Pen width uses the horizontal units per millimetre whatever the line's direction.
    pen.setWidthF(widthMm * perMmX_);
    pen.setCapStyle(Qt::SquareCap);
    painter_.setPen(pen);
    painter_.drawLine(point(x1Mm, y1Mm), point(x2Mm, y2Mm));
}

void ReportCanvas::frame(const QRectF &boxMm, double widthMm)
{
    QPen pen(Qt::black);
    pen.setWidthF(widthMm * perMmX_);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(rect(boxMm));
}

bool printReport(const ReportDocument &document, QPagedPaintDevice &device,
                 const ReportProgress &progress)
{
    // The document draws its own margins; the device paints from the paper's corner.
    QPageLayout layout = document.pageLayout();
    // Clearing the minimum margins as well as the margins lets the layout accept zero margins.
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
        printer->setFullPage(true);
        printer->setDocName(document.jobName());
    } else if (auto *pdf = dynamic_cast<QPdfWriter *>(&device)) {
        pdf->setTitle(document.jobName());
    }
    // If the device refuses the whole layout, the size, orientation and zero margins are set one
    // at a time.
    if (!device.setPageLayout(layout)) {
        device.setPageSize(layout.pageSize());
        device.setPageOrientation(layout.orientation());
        device.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    }

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const int count = document.pageCount();
    for (int page = 1; page <= count; ++page) {
        if (page > 1 && !device.newPage()) {
            painter.end();
            return false;
        }
        // save and restore around each page keep a page's pen, font or transform from reaching the
        // next one.
        painter.save();
        document.paintPage(painter, page);
        painter.restore();
        // Progress is asked after each page is painted. On a stop, a printer's job is aborted
        // before the painter ends.
        if (progress && !progress(page, count)) {
            if (auto *printer = dynamic_cast<QPrinter *>(&device))
                printer->abort();
            painter.end();
            return false;
        }
    }
    // The result of end() tells whether the device finished the output.
    return painter.end();
}

bool writeReportPdf(const ReportDocument &document, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("悦客通"));
    return printReport(document, writer);
}
