/*
 * Paginates and paints the consumption document: the constructor splits the receipt lines into
 * pageLines_, firstLineOn() and linesOn() turn a page number into a slice of data_.lines, and
 * paintPage() draws the heading, the customer block and that slice as a ruled table. Only the last
 * page adds the totals row, the signatures and the two footers, which the pagination reserves room
 * for.
 */
#include "reports/Udyxsd1.h"

#include "reports/receipt_font.h"

#include "logic/finance/capitals.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Band heights in millimetres.
constexpr double TitleHeight = 7.5;
constexpr double InfoHeight = 4.4;
constexpr double HeadHeight = 6;
constexpr double RowHeight = 5;
constexpr double SummaryHeight = 6;
constexpr double SignGap = 1;
constexpr double SignHeight = 4.4;
constexpr double FooterHeight = 4;

constexpr double TitlePoints = 14;
constexpr double BodyPoints = 10;
constexpr double SmallPoints = 9;

constexpr double Pad = 1.5;  // between a column's rule and its text
constexpr double ThinRule = 0.15;
constexpr double FrameRule = 0.3;

// Column widths on the 191 mm line between the margins.
constexpr std::array<double, 5> ColumnWidths{78, 20, 28, 31, 34};

// Title, two info rows and the column heads: 22.3 mm repeated on every page.
constexpr double HeaderBlock = TitleHeight + 2 * InfoHeight + HeadHeight;
// Totals, gap, signatures and two footers: 19.4 mm, on the last page only.
constexpr double TailBlock = SummaryHeight + SignGap + SignHeight + 2 * FooterHeight;

// With the 93 mm page and 10 mm top and bottom margins this is 73 mm.
double bodyHeight()
{
    return Fdyxsd1::PaperHeight - Fdyxsd1::TopMargin - Fdyxsd1::BottomMargin;
}

int fits(double room)
{
    // The small epsilon keeps a quotient that should be whole from flooring one short through
    // rounding error; negative room gives 0 rows.
    return std::max(0, int(std::floor(room / RowHeight + 1e-9)));
}

}  // namespace

Fdyxsd1::Fdyxsd1(ReceiptData data) : data_(std::move(data))
{
    // Rows per page: floor(50.7 / 5) = 10 on a full page and floor(31.3 / 5) = 6 on the last; each
    // is at least 1, so the loop below always progresses.
    const int full = std::max(1, fits(bodyHeight() - HeaderBlock));
    const int last = std::max(1, fits(bodyHeight() - HeaderBlock - TailBlock));
    int remaining = int(data_.lines.size());
    // Lines run over full pages until the rest fits above the totals; the totals never stand on
    // a page of their own.
    while (remaining > last) {
        // Taking at most remaining − 1 leaves at least one line for the totals page: 11 lines
        // become 10 and 1, 7 become 6 and 1, 15 become 10 and 5.
        const int take = std::min(full, remaining - 1);
        pageLines_.append(take);
        remaining -= take;
    }
    // The rest, at most `last`, goes onto the page with the totals; with no lines this is a single
    // page with an empty table.
    pageLines_.append(remaining);
}

QPageLayout Fdyxsd1::pageLayout() const
{
    const QPageSize size(QSizeF(PaperWidth, PaperHeight), QPageSize::Millimeter,
                         QStringLiteral("241 x 93 mm"), QPageSize::ExactMatch);
    // Wider than long: the size is given as it lies, so the page is portrait to the printer.
    return QPageLayout(size, QPageLayout::Portrait,
                       QMarginsF(LeftMargin, TopMargin, RightMargin, BottomMargin),
                       QPageLayout::Millimeter);
}

QString Fdyxsd1::title() const
{
    // The heading followed by the ticket number dh.
    return heading() + data_.dh;
}

int Fdyxsd1::pageCount() const
{
    return int(pageLines_.size());
}

QString Fdyxsd1::heading() const
{
    return data_.mcdy + QStringLiteral("消费单");
}

QString Fdyxsd1::amountInWords() const
{
    const Decimal total = data_.hjje;
    // Capitals are made from the absolute amount, and a refund is marked by the suffix rather than
    // by a sign.
    QString words = QStringLiteral("(大写)") + AmountToCapitals(total.isNegative() ? -total : total);
    if (total.isNegative())
        words += QStringLiteral("(退)");
    return words;
}

int Fdyxsd1::firstLineOn(int page) const
{
    int first = 0;
    for (int p = 1; p < page && p <= pageCount(); ++p)
        first += pageLines_.at(p - 1);
    return first;
}

int Fdyxsd1::linesOn(int page) const
{
    // Out-of-range pages yield 0, so paintPage() would loop over nothing.
    return page >= 1 && page <= pageCount() ? pageLines_.at(page - 1) : 0;
}

void Fdyxsd1::paintPage(QPainter &painter, int page) const
{
    if (page < 1 || page > pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    ReportCanvas canvas(painter);
    const double x0 = LeftMargin;
    const double x1 = PaperWidth - RightMargin;
    const double width = x1 - x0;
    const Qt::Alignment leftAlign = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment rightAlign = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centreAlign = Qt::AlignCenter;

    // Cumulative column edges from the left margin; the last is pinned to the right margin so the
    // table ends there whatever the widths sum to.
    QList<double> edges{x0};
    for (double w : ColumnWidths)
        edges.append(edges.last() + w);
    edges.last() = x1;
    auto cell = [&](int column, double y, double height) {
        // Each cell is inset by Pad on both sides within its column.
        return QRectF(edges[column] + Pad, y, edges[column + 1] - edges[column] - 2 * Pad, height);
    };

    // Title, underlined twice as forms are.
    double y = TopMargin;
    canvas.setFont(receiptFont(TitlePoints, true));
    canvas.text(QRectF(x0, y, width, TitleHeight - 1.2), centreAlign, heading());
    // The double underline spans the heading's measured width plus 6 mm, centred and never wider
    // than the line.
    const double titleWidth = std::min(width, canvas.textWidthMm(heading()) + 6);
    const double underlineLeft = x0 + (width - titleWidth) / 2;
    canvas.line(underlineLeft, y + TitleHeight - 1.1, underlineLeft + titleWidth,
                y + TitleHeight - 1.1, 0.25);
    canvas.line(underlineLeft, y + TitleHeight - 0.5, underlineLeft + titleWidth,
                y + TitleHeight - 0.5, 0.25);
    // Page numbers appear only on multi-page documents, right-aligned in the title band.
    if (pageCount() > 1) {
        canvas.setFont(receiptFont(SmallPoints));
        canvas.text(QRectF(x0, y, width, TitleHeight - 1.2), rightAlign,
                    QStringLiteral("第 %1 页 共 %2 页").arg(page).arg(pageCount()));
    }
    y += TitleHeight;

    // Who and which ticket.
    canvas.setFont(receiptFont(BodyPoints));
    // The right-hand info column starts at the third column's edge, 98 mm in from the left margin.
    const double rightBlock = edges[2];
    canvas.text(QRectF(x0, y, rightBlock - x0 - Pad, InfoHeight), leftAlign,
                QStringLiteral("顾客:") + data_.hymc);
    canvas.text(QRectF(rightBlock, y, x1 - rightBlock, InfoHeight), leftAlign,
                QStringLiteral("单号:") + data_.dh);
    y += InfoHeight;
    canvas.text(QRectF(x0, y, rightBlock - x0 - Pad, InfoHeight), leftAlign,
                QStringLiteral("备注:") + data_.bz);
    canvas.text(QRectF(rightBlock, y, x1 - rightBlock, InfoHeight), leftAlign,
                QStringLiteral("日期:") + data_.rq);
    y += InfoHeight;

    // The table.
    const double tableTop = y;
    const QString titles[] = {QStringLiteral("商品名称"), QStringLiteral("单位"),
                              QStringLiteral("数  量"), QStringLiteral("单  价"),
                              QStringLiteral("金  额")};
    for (int c = 0; c < 5; ++c)
        canvas.text(cell(c, y, HeadHeight), centreAlign, titles[c]);
    y += HeadHeight;
    canvas.line(x0, y, x1, y, FrameRule);

    const int first = firstLineOn(page);
    const int count = linesOn(page);
    // Only this page's slice of lines is drawn; a thin rule separates rows but none follows the
    // last, where the frame rule or the frame closes the table.
    for (int i = first; i < first + count; ++i) {
        const ReceiptLine &line = data_.lines.at(i);
        canvas.text(cell(0, y, RowHeight), leftAlign, line.ppgg);
        canvas.text(cell(1, y, RowHeight), centreAlign, line.dw);
        canvas.text(cell(2, y, RowHeight), rightAlign, line.sl.plain());
        canvas.text(cell(3, y, RowHeight), rightAlign, line.jg.format2());
        canvas.text(cell(4, y, RowHeight), rightAlign, line.je.format2());
        y += RowHeight;
        if (i < first + count - 1)
            canvas.line(x0, y, x1, y, ThinRule);
    }

    const bool lastPage = page == pageCount();
    // Only the last page carries the totals; earlier pages end at their last row.
    if (lastPage) {
        canvas.line(x0, y, x1, y, FrameRule);
        const double labelWidth = canvas.textWidthMm(QStringLiteral("合计:"));
        canvas.text(QRectF(x0 + Pad, y, labelWidth + 0.5, SummaryHeight), leftAlign,
                    QStringLiteral("合计:"));
        // The capitals start just past the measured label and run to the start of the quantity
        // column.
        canvas.text(QRectF(x0 + Pad + labelWidth + 1, y, edges[2] - x0 - 2 * Pad - labelWidth - 1,
                           SummaryHeight),
                    leftAlign, amountInWords());
        canvas.text(cell(2, y, SummaryHeight), rightAlign, data_.hjsl.plain());
        canvas.text(cell(4, y, SummaryHeight), rightAlign,
                    QStringLiteral("￥") + data_.hjje.format2());
        y += SummaryHeight;
    }

    // Frame and column rules; the capitals run across the first two columns of the totals.
    canvas.frame(QRectF(x0, tableTop, width, y - tableTop), FrameRule);
    // The first column rule stops above the totals row so the capitals can cross it; the other
    // rules go down through the totals.
    const double rowsBottom = lastPage ? y - SummaryHeight : y;
    for (int c = 1; c < 5; ++c)
        canvas.line(edges[c], tableTop, edges[c], c == 1 ? rowsBottom : y, ThinRule);

    // Signatures and footers sit below the framed table, after SignGap.
    if (lastPage) {
        y += SignGap;
        canvas.setFont(receiptFont(BodyPoints));
        canvas.text(QRectF(x0, y, edges[2] - x0, SignHeight), leftAlign,
                    QStringLiteral("业务:") + data_.jsr);
        canvas.text(QRectF(edges[2], y, x1 - edges[2], SignHeight), leftAlign,
                    QStringLiteral("制单:") + data_.zhidan);
        y += SignHeight;
        canvas.setFont(receiptFont(SmallPoints));
        canvas.text(QRectF(x0, y, width, FooterHeight), leftAlign, data_.dybz1);
        y += FooterHeight;
        canvas.text(QRectF(x0, y, width, FooterHeight), leftAlign, data_.dybz2);
    }
    painter.restore();
}
