/*
 * Records what a ReportDocument paints by giving a QPainter a paint device whose engine draws
 * nothing and instead stores each text item, with its baseline and width converted to millimetres,
 * its font and pen colour, plus a running count of lines where a rectangle counts as four.
 * record() builds a fresh device for each page, paints that page through document.paintPage and
 * copies the engine's Page once the painter has ended. Page::rows() then rebuilds readable lines
 * from the scattered texts by grouping baselines that lie within 0.3 mm of each other and ordering
 * each group's pieces from left to right.
 */
#include "widgets/ReportRecorder.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <algorithm>
#include <cmath>

namespace {

// At 254 dpi one device unit is exactly a tenth of a millimetre, so UnitsPerMm is 10 and a
// coordinate of 475 units maps back to 47.5 mm.
constexpr int Dpi = 254;  // ten device units a millimetre
constexpr double UnitsPerMm = Dpi / 25.4;

// A paint engine that only records: begin and end always succeed, pixmaps and polygons are
// dropped, and record() reads the Page it fills after the painter ends.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    ReportRecorder::Page page;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // The painter passes its pen and transform here before drawing; they supply the colour and the
    // device position of the text items that follow.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            pen_ = state.pen();
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        ReportRecorder::Text t;
        t.text = item.text();
        // Maps the painter's logical point through its transform into device units, then divides
        // by 10 units a millimetre: a point landing at 300 device units becomes 30 mm.
        t.baselineMm = transform_.map(p) / UnitsPerMm;
        // The width is scaled only by the transform's horizontal factor m11.
        t.widthMm = item.width() * transform_.m11() / UnitsPerMm;
        t.font = item.font();
        t.color = pen_.color();
        page.texts.append(t);
    }

    void drawLines(const QLineF *, int count) override { page.lines += count; }
    void drawLines(const QLine *, int count) override { page.lines += count; }
    // Each rectangle counts as four lines, so a frame drawn as a rect and one drawn as four
    // separate lines give the same count.
    void drawRects(const QRectF *, int count) override { page.lines += 4 * count; }
    void drawRects(const QRect *, int count) override { page.lines += 4 * count; }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}

private:
    QPen pen_;
    QTransform transform_;
};

// A paper-sized device at 254 dpi, so the painter's coordinates are in tenths of a millimetre; the
// engine is mutable because paintEngine() is const.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSizeF paperMm) : paperMm_(paperMm) {}
    ~RecordingDevice() override = default;

    QPaintEngine *paintEngine() const override { return &engine_; }
    RecordingEngine &engine() const { return engine_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        // A 210 mm wide sheet reports 2100 device units.
        case PdmWidth: return int(std::lround(paperMm_.width() * UnitsPerMm));
        case PdmHeight: return int(std::lround(paperMm_.height() * UnitsPerMm));
        case PdmWidthMM: return int(std::lround(paperMm_.width()));
        case PdmHeightMM: return int(std::lround(paperMm_.height()));
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return Dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSizeF paperMm_;
    mutable RecordingEngine engine_;
};

}  // namespace

bool ReportRecorder::Page::contains(const QString &text) const
{
    return find(text) != nullptr;
}

const ReportRecorder::Text *ReportRecorder::Page::find(const QString &text) const
{
    for (const Text &t : texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

QStringList ReportRecorder::Page::rows() const
{
    QList<Text> sorted = texts;
    // Sorts top to bottom, treating baselines less than 0.3 mm apart as one line ordered by x;
    // stable_sort keeps the drawing order of pieces at the same place.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Text &a, const Text &b) {
        if (std::abs(a.baselineMm.y() - b.baselineMm.y()) > 0.3)
            return a.baselineMm.y() < b.baselineMm.y();
        return a.baselineMm.x() < b.baselineMm.x();
    });
    QStringList rows;
    // Starts far above any baseline; the isEmpty test opens the first row regardless.
    double rowY = -1000;
    double lastEnd = 0;
    for (const Text &t : sorted) {
        if (rows.isEmpty() || std::abs(t.baselineMm.y() - rowY) > 0.3) {
            rows.append(t.text);
            rowY = t.baselineMm.y();
        } else {
            // A gap of more than 0.5 mm after the previous piece inserts " | ": a cell at x 30
            // after one ending at 25 is separated, one starting at 25.2 is joined.
            rows.last() += (t.baselineMm.x() - lastEnd > 0.5 ? QStringLiteral(" | ") : QString())
                           + t.text;
        }
        lastEnd = t.baselineMm.x() + t.widthMm;
    }
    return rows;
}

QList<ReportRecorder::Page> ReportRecorder::record(const ReportDocument &document)
{
    QList<Page> pages;
    const int count = document.pageCount();
    for (int page = 1; page <= count; ++page) {
        // A new device for each page, so each Page starts with no texts and a line count of zero.
        RecordingDevice device(document.paperSizeMm());
        {
            // The inner scope ends the painter before the page is copied, so all of the drawing
            // has reached the engine.
            QPainter painter(&device);
            document.paintPage(painter, page);
        }
        pages.append(device.engine().page);
    }
    return pages;
}
