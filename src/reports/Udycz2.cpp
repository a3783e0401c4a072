/*
 * Lays out the top-up receipt strip on the consumption strip's paper size, with left and right
 * margins chosen per instance, so Fdycz2 and Fdycz3 differ only in the margins they pass. rows()
 * lists the label and value pairs, and paintPage() draws them one fixed-height row at a time below
 * the bold heading.
 */
#include "reports/Udycz2.h"

#include "reports/receipt_font.h"

#include <QPainter>

namespace {

constexpr double LineHeight = 3.8;     // one row of 9 point text, as on the consumption strip
constexpr double HeadingHeight = 5.5;  // the print heading, 11 point
constexpr double BodyPoints = 9;
constexpr double HeadingPoints = 11;

using Strip = ConsumptionStripReport;

}  // namespace

TopUpStripReport::TopUpStripReport(TopUpReceipt data, double leftMarginMm, double rightMarginMm)
    : data_(std::move(data)), left_(leftMarginMm), right_(rightMarginMm)
{
}

QPageLayout TopUpStripReport::pageLayout() const
{
    const QPageSize size(QSizeF(Strip::PaperWidth, Strip::PaperHeight), QPageSize::Millimeter,
                         QStringLiteral("57 x 70 mm"), QPageSize::ExactMatch);
    // Top and bottom margins follow the strip; only left and right come from the constructor.
    return QPageLayout(size, QPageLayout::Portrait,
                       QMarginsF(left_, Strip::TopMargin, right_, Strip::BottomMargin),
                       QPageLayout::Millimeter);
}

QString TopUpStripReport::title() const
{
    return QStringLiteral("充款小票");
}

QList<std::pair<QString, QString>> TopUpStripReport::rows() const
{
    return {
        {QStringLiteral("日期：") + data_.printedAtText(), {}},
        {QStringLiteral("会员：") + data_.memberText(), {}},
        {QStringLiteral("本次充款："), data_.je.format1()},
        {QStringLiteral("卡内余额："), data_.yeAfter().format1()},
        {QStringLiteral("经办人："), data_.jsr},
        {data_.dybz3, {}},
        {data_.dybz4, {}},
    };
}

void TopUpStripReport::paintPage(QPainter &painter, int page) const
{
    if (page != 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    ReportCanvas canvas(painter);
    const double x = left_;
    // The text width is what the margins leave of the paper: 5 and 4 mm on 57 mm leave 48 mm, no
    // margins the full 57.
    const double width = Strip::PaperWidth - left_ - right_;
    double y = Strip::TopMargin;
    canvas.setFont(receiptFont(HeadingPoints, true));
    canvas.text(QRectF(x, y, width, HeadingHeight), Qt::AlignCenter, data_.mcdy);
    y += HeadingHeight;
    canvas.setFont(receiptFont(BodyPoints));
    for (const auto &[label, value] : rows()) {
        const QRectF row(x, y, width, LineHeight);
        // Label and value share one rectangle, aligned left and right; the footer rows have no
        // value and use only the left.
        canvas.text(row, Qt::AlignLeft | Qt::AlignVCenter, label);
        if (!value.isEmpty())
            canvas.text(row, Qt::AlignRight | Qt::AlignVCenter, value);
        y += LineHeight;
    }
    painter.restore();
}
