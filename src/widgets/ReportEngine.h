#pragma once
// Printed reports: a document of pages drawn in millimetres with QPainter, the same code painting
// the preview on screen, the printer, a PDF file and the recording device of the tests.
//
// A document paints every page from the paper's top-left corner; the margins it keeps are part of
// its own drawing, so a strip receipt without side margins and an A4 list with 10 mm all round are
// handled alike. Millimetres are turned into device units with the painter's device resolution,
// and fonts are given in points, so a page comes out the same on every device.
#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace ReportFonts {
QString listFamily();     // "WenQuanYi Micro Hei": list reports
QString receiptFamily();  // "AR PL UMing": receipts and documents
QFont font(const QString &family, double pointSize, bool bold = false);
}  // namespace ReportFonts

class ReportDocument {
public:
    virtual ~ReportDocument() = default;

    // Paper size and orientation; the margins are those the document keeps in its drawing.
    virtual QPageLayout pageLayout() const = 0;
    // The print job's name.
    virtual QString jobName() const { return QStringLiteral("打印预览"); }
    // What the document is called where a name is wanted (the proposed name of a PDF file).
    virtual QString title() const { return jobName(); }
    // At least 1: a report prints its headings even without rows.
    virtual int pageCount() const = 0;
    // Paints page `page` (from 1). The painter's origin is the paper's top-left corner and its
    // device's logical resolution sets the size of a millimetre; a transform already on the
    // painter (the preview's zoom) is kept and applies on top.
    virtual void paintPage(QPainter &painter, int page) const = 0;

    QSizeF paperSizeMm() const;
};

// Millimetre drawing on a painter.
class ReportCanvas {
public:
    explicit ReportCanvas(QPainter &painter);

    QPainter &painter() const { return painter_; }
    double unitsPerMmX() const { return perMmX_; }
    double unitsPerMmY() const { return perMmY_; }
    QPointF point(double xMm, double yMm) const;
    QRectF rect(const QRectF &mm) const;

    void setFont(const QFont &font);
    void setColor(const QColor &color);
    // One line of text in a box. A text longer than its box ends in an ellipsis instead of
    // running over its neighbour.
    void text(const QRectF &boxMm, Qt::Alignment align, const QString &text);
    double textWidthMm(const QString &text) const;
    void line(double x1Mm, double y1Mm, double x2Mm, double y2Mm, double widthMm = 0.2);
    void frame(const QRectF &boxMm, double widthMm = 0.2);

private:
    QPainter &painter_;
    double perMmX_;
    double perMmY_;
    QColor color_ = Qt::black;
};

// Called after each page with the pages done and the total; returning false stops printing.
using ReportProgress = std::function<bool(int done, int total)>;

// Paints every page of `document` on `device` (a QPrinter or a QPdfWriter), one page a sheet,
// in the document's paper size. False if the device could not be painted on or was stopped.
bool printReport(const ReportDocument &document, QPagedPaintDevice &device,
                 const ReportProgress &progress = {});
// Writes `document` to a PDF file.
bool writeReportPdf(const ReportDocument &document, const QString &fileName);
