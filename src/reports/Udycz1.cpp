/*
 * Paints the one-page top-up document on the consumption document's paper and margins, taken from
 * Fdyxsd1 through the Document alias. heading() and lines() supply the texts and paintPage() lays
 * them out top to bottom: a centred bold heading, a rule, the body lines, a thinner rule and the
 * two footer lines dybz1 and dybz2.
 */
#include "reports/Udycz1.h"

#include "reports/Udyxsd1.h"
#include "reports/receipt_font.h"

#include <QPainter>

namespace {

constexpr double TitleHeight = 9;
constexpr double LineHeight = 6.5;
constexpr double FooterHeight = 4.5;
constexpr double TitlePoints = 14;
constexpr double BodyPoints = 11;
constexpr double SmallPoints = 9;
// On the 191 mm line this puts the right-hand texts 118.42 mm from the left margin.
constexpr double RightColumn = 0.62;  // where the right-hand texts start, as a share of the line

using Document = Fdyxsd1;

}  // namespace

Fdycz1::Fdycz1(TopUpReceipt data) : data_(std::move(data)) {}

QPageLayout Fdycz1::pageLayout() const
{
    const QPageSize size(QSizeF(Document::PaperWidth, Document::PaperHeight), QPageSize::Millimeter,
                         QStringLiteral("241 x 93 mm"), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait,
                       QMarginsF(Document::LeftMargin, Document::TopMargin, Document::RightMargin,
                                 Document::BottomMargin),
                       QPageLayout::Millimeter);
}

QString Fdycz1::title() const
{
    // Unlike Fdyxsd1::title(), no ticket number is appended.
    return heading();
}

QString Fdycz1::heading() const
{
    return data_.mcdy + QStringLiteral("充款单");
}

QList<std::pair<QString, QString>> Fdycz1::lines() const
{
    return {
        {QStringLiteral("会员信息:") + data_.memberText(), QStringLiteral("日期:") + data_.rq},
        {QStringLiteral("本次充款:") + data_.amountInWords(), {}},
        {QStringLiteral("卡内余额:") + data_.yeAfter().format1(), {}},
        {QStringLiteral("业务:") + data_.jsr, {}},
        {QStringLiteral("备注说明:") + data_.bz, {}},
    };
}

void Fdycz1::paintPage(QPainter &painter, int page) const
{
    // Any page other than 1 paints nothing, matching pageCount() of 1.
    if (page != 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    ReportCanvas canvas(painter);
    const double x0 = Document::LeftMargin;
    const double width = Document::PaperWidth - Document::RightMargin - x0;
    const double split = x0 + width * RightColumn;
    const Qt::Alignment leftAlign = Qt::AlignLeft | Qt::AlignVCenter;
    double y = Document::TopMargin;

    canvas.setFont(receiptFont(TitlePoints, true));
    canvas.text(QRectF(x0, y, width, TitleHeight), Qt::AlignCenter, heading());
    y += TitleHeight;
    canvas.line(x0, y, x0 + width, y, 0.3);
    y += 1;
    canvas.setFont(receiptFont(BodyPoints));
    for (const auto &[left, right] : lines()) {
        // A line with no right-hand text gets the full width, so a long note may run past the
        // split.
        canvas.text(QRectF(x0, y, (right.isEmpty() ? x0 + width : split) - x0, LineHeight),
                    leftAlign, left);
        if (!right.isEmpty())
            canvas.text(QRectF(split, y, x0 + width - split, LineHeight), leftAlign, right);
        y += LineHeight;
    }
    // Half the heading rule's thickness, separating the body from the footers.
    canvas.line(x0, y, x0 + width, y, 0.15);
    y += 1;
    canvas.setFont(receiptFont(SmallPoints));
    for (const QString &footer : {data_.dybz1, data_.dybz2}) {
        canvas.text(QRectF(x0, y, width, FooterHeight), leftAlign, footer);
        y += FooterHeight;
    }
    painter.restore();
}
