/*
 * Lays out and paints the consumption receipt strip on 57 mm paper. The constructor cuts the
 * ticket into bands: one title band, one band per line and one summary band. paginate then packs
 * those bands onto pages by the fixed heights from heightOf. paintPage walks one page's bands, and
 * each paintBand call returns the y where the next band starts. heightOf and paintBand must
 * advance by the same amounts, or bands would overlap or run past the bottom margin.
 */
#include "reports/Udyxsd2.h"

#include "reports/receipt_font.h"

#include <QPainter>
#include <QPen>

namespace {

// Heights are in millimetres, and the band heights follow from them: the title is 5.5 + 3×3.8 +
// 1.7 = 18.6, a line is 7.6 and the summary is 1.7 + 8×3.8 = 32.1.
constexpr double LineHeight = 3.8;      // one row of 9 point text
constexpr double HeadingHeight = 5.5;   // the print heading, 11 point
constexpr double RuleHeight = 1.7;      // a dashed rule with its spacing
// With 5 and 4 mm margins the line is 48 mm wide, so 数量 ends at 5 + 48×0.62 = 34.76 mm and the
// amount column runs from there to 53 mm.
constexpr double QuantityColumn = 0.62;  // right edge of "数量", as a share of the line
constexpr double BodyPoints = 9;
constexpr double HeadingPoints = 11;

// The pen width is converted to device units, and flat caps keep each dash at its set length
// instead of lengthening it by the pen's width.
void dashedRule(ReportCanvas &canvas, double x1, double x2, double y)
{
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * canvas.unitsPerMmX());
    pen.setDashPattern({5, 3});  // in pen widths: 1 mm dashes, 0.6 mm gaps
    pen.setCapStyle(Qt::FlatCap);
    canvas.painter().setPen(pen);
    canvas.painter().drawLine(canvas.point(x1, y), canvas.point(x2, y));
}

}  // namespace

ConsumptionStripReport::ConsumptionStripReport(ReceiptData data, double leftMarginMm,
                                               double rightMarginMm)
    : data_(std::move(data)), left_(leftMarginMm), right_(rightMarginMm)
{
    // Pages are cut here, so pageCount and paintPage work from the first call.
    paginate();
}

QPageLayout ConsumptionStripReport::pageLayout() const
{
    const QPageSize size(QSizeF(PaperWidth, PaperHeight), QPageSize::Millimeter,
                         QStringLiteral("57 x 70 mm"), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait,
                       QMarginsF(left_, TopMargin, right_, BottomMargin), QPageLayout::Millimeter);
}

QString ConsumptionStripReport::title() const
{
    return QStringLiteral("消费小票") + data_.dh;
}

int ConsumptionStripReport::pageCount() const
{
    return int(pages_.size());
}

double ConsumptionStripReport::heightOf(BandKind kind)
{
    switch (kind) {
    case BandKind::Title: return HeadingHeight + 3 * LineHeight + RuleHeight;
    case BandKind::Line: return 2 * LineHeight;
    case BandKind::Summary: return RuleHeight + 8 * LineHeight;
    }
    return 0;
}

void ConsumptionStripReport::paginate()
{
    QList<Band> bands{{BandKind::Title}};
    for (int i = 0; i < data_.lines.size(); ++i)
        bands.append(Band{BandKind::Line, i});
    bands.append(Band{BandKind::Summary});

    // Each page has 66 mm of room. A ticket with 2 lines fills 18.6 + 2×7.6 + 32.1 = 65.9 and
    // prints on one page; with 3 lines the summary would reach 73.5, so it starts page 2.
    const double room = PaperHeight - TopMargin - BottomMargin;
    pages_ = {QList<Band>()};
    double used = 0;
    for (const Band &band : bands) {
        const double h = heightOf(band.kind);
        // A band moves on only when the current page already holds something, so no page is left
        // empty even for a band taller than the room. The 1e-9 lets a sum that lands on the room
        // after rounding still fit.
        if (!pages_.last().isEmpty() && used + h > room + 1e-9) {
            pages_.append(QList<Band>());
            used = 0;
        }
        pages_.last().append(band);
        used += h;
    }
}

QString ConsumptionStripReport::memberText() const
{
    return QStringLiteral("会员：")
           + (data_.isMember() ? data_.hybm + QLatin1Char(' ') + data_.hymc
                               : QStringLiteral("无卡顾客"));
}

QString ConsumptionStripReport::balanceText() const
{
    return QStringLiteral("余额：")
           + (data_.isMember() ? data_.yeAfter().format1() : QStringLiteral("0"));
}

QString ConsumptionStripReport::pointsText() const
{
    return QStringLiteral("积分：")
           + (data_.isMember()
                  ? data_.bcjf.plain() + QStringLiteral(" 总分：") + data_.zjf.plain()
                  : QStringLiteral("无积分"));
}

double ConsumptionStripReport::paintBand(ReportCanvas &canvas, const Band &band, double top) const
{
    const double x = left_;
    const double width = PaperWidth - left_ - right_;
    const double quantityRight = x + width * QuantityColumn;
    // One row rectangle takes both a left- and a right-aligned text, which puts a label and its
    // value on the same row.
    auto row = [&](double y) { return QRectF(x, y, width, LineHeight); };
    const Qt::Alignment leftAlign = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment rightAlign = Qt::AlignRight | Qt::AlignVCenter;

    double y = top;
    switch (band.kind) {
    case BandKind::Title: {
        canvas.setFont(receiptFont(HeadingPoints, true));
        canvas.text(QRectF(x, y, width, HeadingHeight), Qt::AlignCenter, data_.mcdy);
        y += HeadingHeight;
        canvas.setFont(receiptFont(BodyPoints));
        canvas.text(row(y), leftAlign, QStringLiteral("单号：") + data_.dh);
        y += LineHeight;
        canvas.text(row(y), leftAlign, QStringLiteral("日期：") + data_.printedAtText());
        y += LineHeight;
        canvas.text(row(y), leftAlign, QStringLiteral("消费项目"));
        // 数量 is right-aligned to end at quantityRight, so it sits over the quantities of the line
        // bands.
        canvas.text(QRectF(x, y, quantityRight - x, LineHeight), rightAlign, QStringLiteral("数量"));
        canvas.text(row(y), rightAlign, QStringLiteral("金额"));
        y += LineHeight;
        dashedRule(canvas, x, x + width, y + RuleHeight / 2);
        y += RuleHeight;
        break;
    }
    case BandKind::Line: {
        const ReceiptLine &line = data_.lines.at(band.line);
        canvas.setFont(receiptFont(BodyPoints));
        canvas.text(row(y), leftAlign, line.ppgg);
        y += LineHeight;
        canvas.text(QRectF(x, y, quantityRight - x, LineHeight), rightAlign, line.sl.plain());
        canvas.text(QRectF(quantityRight, y, x + width - quantityRight, LineHeight), rightAlign,
                    line.je.plain());
        y += LineHeight;
        break;
    }
    case BandKind::Summary: {
        dashedRule(canvas, x, x + width, y + RuleHeight / 2);
        y += RuleHeight;
        canvas.setFont(receiptFont(BodyPoints));
        // These three amount rows and the five texts below make the eight rows that heightOf
        // counts for the summary.
        const std::pair<QString, Decimal> amounts[] = {
            {QStringLiteral("应付：人民币"), data_.yse},
            {QStringLiteral("付款：人民币"), data_.kfk},
            {QStringLiteral("找零：人民币"), data_.zhaoling()},
        };
        for (const auto &[label, amount] : amounts) {
            canvas.text(row(y), leftAlign, label);
            canvas.text(row(y), rightAlign, amount.format1());
            y += LineHeight;
        }
        for (const QString &text : {memberText(), balanceText(), pointsText(), data_.dybz3,
                                    data_.dybz4}) {
            canvas.text(row(y), leftAlign, text);
            y += LineHeight;
        }
        break;
    }
    }
    return y;
}

void ConsumptionStripReport::paintPage(QPainter &painter, int page) const
{
    // page is 1-based; a page outside 1..pageCount paints nothing.
    if (page < 1 || page > pageCount())
        return;
    // save and restore hand the painter back to the caller unchanged, since the fonts and
    // dashedRule's pen alter it.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    ReportCanvas canvas(painter);
    double y = TopMargin;
    for (const Band &band : pages_.at(page - 1))
        y = paintBand(canvas, band, y);
    painter.restore();
}
