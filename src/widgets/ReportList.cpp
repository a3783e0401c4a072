/*
 * Lays out a ListReport on pages and paints them. bind attaches the model and resolves each
 * column's field to a model column. The layout splits the model's rows into pages of equal
 * capacity and reserves room for the summary line on the last page. It divides the paint width
 * among the columns and formats each cell as the grid would. paintPage draws one page: the title,
 * the framed header, that page's rows, the summary on the last page, the column rules and the
 * footer.
 */
#include "widgets/ReportList.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace {

constexpr double CellPadding = 1.5;  // between a column's rule and its text, in millimetres
// Rule widths in millimetres: thin between rows and inner columns, frame for the outer edges, the
// header lines and the last line.
constexpr double ThinRule = 0.2;
constexpr double FrameRule = 0.3;

// A SQL model is first searched by record field name. Other models, or a field the record lacks,
// are matched against the horizontal header, first by its UserRole value and then by its displayed
// text. -1 means no match, and that column's cells print blank.
int defaultFieldIndex(const QAbstractItemModel *model, const QString &field)
{
    if (const auto *sql = qobject_cast<const QSqlQueryModel *>(model)) {
        const int index = sql->record().indexOf(field);
        if (index >= 0)
            return index;
    }
    for (int role : {int(Qt::UserRole), int(Qt::DisplayRole)}) {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal, role).toString() == field)
                return c;
        }
    }
    return -1;
}

}  // namespace

bool ListReport::hasSummary() const
{
    // A single column with a total is enough for the report to get a summary line.
    return std::any_of(columns.begin(), columns.end(),
                       [](const ReportColumn &c) { return c.total; });
}

int ListReport::columnIndex(const QString &field) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].field == field)
            return i;
    }
    return -1;
}

ReportColumn *ListReport::column(const QString &field)
{
    const int i = columnIndex(field);
    return i < 0 ? nullptr : &columns[i];
}

void ListReport::setTotal(const QString &field, const QString &text)
{
    // totals is keyed by column position; an unknown field is ignored.
    const int i = columnIndex(field);
    if (i >= 0)
        totals[i] = text;
}

void ListReport::bind(const QAbstractItemModel *m, const ReportFieldIndex &fieldIndex)
{
    // The model is stored even when null, so a null model clears the binding.
    model = m;
    if (!model)
        return;
    for (ReportColumn &c : columns) {
        if (c.field.isEmpty())
            continue;
        // A supplied fieldIndex replaces the default lookup. Columns without a field keep their
        // modelColumn.
        c.modelColumn = fieldIndex ? fieldIndex(c.field) : defaultFieldIndex(model, c.field);
    }
}

ListReportLayout::ListReportLayout(ListReport report) : report_(std::move(report)) {}

int ListReportLayout::rowCount() const
{
    return report_.model ? report_.model->rowCount() : 0;
}

int ListReportLayout::rowsPerPage() const
{
    // The body is what the paint area leaves after the title, header and footer bands. The 1e-9
    // keeps a body that is an exact multiple of RowHeight from losing a row to rounding. At least
    // one row fits per page.
    const QRectF area = report_.page.paintRect(QPageLayout::Millimeter);
    const double body = area.height() - TitleBand - HeaderBand - FooterBand;
    return std::max(1, int(std::floor(body / RowHeight + 1e-9)));
}

int ListReportLayout::pageCount() const
{
    // Rows are rounded up to pages, with at least one page so an empty report still prints its
    // headings. For example, 85 rows at 40 per page give 3 pages, the last holding 5 rows.
    const int rows = rowCount();
    const int perPage = rowsPerPage();
    int pages = std::max(1, (rows + perPage - 1) / perPage);
    if (report_.hasSummary()) {
        // The summary goes on a page of its own when the last rows leave no room for it.
        const QRectF area = report_.page.paintRect(QPageLayout::Millimeter);
        const double body = area.height() - TitleBand - HeaderBand - FooterBand;
        const int lastRows = rows - (pages - 1) * perPage;
        // If those 5 rows plus the summary band overrun the body, a fourth page carries the
        // summary alone.
        if (lastRows * RowHeight + SummaryBand > body + 1e-9)
            ++pages;
    }
    return pages;
}

int ListReportLayout::firstRowOn(int page) const
{
    // Clamped to rowCount, so a summary-only page starts past the last row and rowsOn gives it no
    // rows.
    return std::min(rowCount(), (page - 1) * rowsPerPage());
}

int ListReportLayout::rowsOn(int page) const
{
    if (page < 1 || page > pageCount())
        return 0;
    return std::clamp(rowCount() - firstRowOn(page), 0, rowsPerPage());
}

QString ListReportLayout::footerText(int page)
{
    return QStringLiteral("（") + QString::number(page);
}

// Returns one more edge than there are columns, from the paint area's left to its right.
QList<double> ListReportLayout::columnEdgesMm() const
{
    const QRectF area = report_.page.paintRect(QPageLayout::Millimeter);
    const auto &columns = report_.columns;
    QList<double> edges{area.left()};
    if (columns.isEmpty()) {
        edges.append(area.right());
        return edges;
    }
    // Example on a 190 mm line with widths 50 and 60 and two unsized columns: each unsized column
    // gets (190 − 110) / 2 = 40. If the given widths already reach the line, unsized columns get
    // 190 / column count, and everything is then scaled down to fit.
    double given = 0;
    int unsized = 0;
    for (const ReportColumn &c : columns) {
        if (c.widthMm > 0)
            given += c.widthMm;
        else
            ++unsized;
    }
    // Columns without a width share what the others leave of the line (or an equal part).
    const double share = unsized == 0 ? 0
                         : given < area.width() ? (area.width() - given) / unsized
                                                : area.width() / columns.size();
    const double sum = given + share * unsized;
    // Scaling fits the sum to the line. Widths of 100 and 140 on 190 mm give a scale of 190/240,
    // that is 79.17 and 110.83 mm.
    const double scale = area.width() / sum;
    double x = area.left();
    for (const ReportColumn &c : columns) {
        x += (c.widthMm > 0 ? c.widthMm : share) * scale;
        edges.append(x);
    }
    // Pinning the last edge to the right side keeps rounding in the running sum from leaving a gap
    // or an overhang.
    edges.last() = area.right();
    return edges;
}

QString ListReportLayout::cellText(int row, const ReportColumn &column) const
{
    // A missing model, an unmatched field or hidden values all print an empty cell.
    if (!report_.model || column.modelColumn < 0 || !column.valuesVisible)
        return {};
    const QString text =
        report_.model->data(report_.model->index(row, column.modelColumn), Qt::DisplayRole)
            .toString()
            .trimmed();
    if (column.format == GridColumn::Format::Text || text.isEmpty())
        return text;
    const std::optional<Decimal> value = Decimal::parse(text);
    // A value that does not parse as a Decimal is printed as it stands.
    if (!value)
        return text;
    switch (column.format) {
    case GridColumn::Format::Money2: return value->format2();
    case GridColumn::Format::Money1: return value->format1();
    case GridColumn::Format::Plain: return value->plain();
    case GridColumn::Format::Text: break;
    }
    return text;
}

void ListReportLayout::paintPage(QPainter &painter, int page) const
{
    const int pages = pageCount();
    // Pages outside 1..pageCount draw nothing.
    if (page < 1 || page > pages)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    ReportCanvas canvas(painter);
    const QRectF area = report_.page.paintRect(QPageLayout::Millimeter);
    const auto &columns = report_.columns;
    const QList<double> edges = columnEdgesMm();
    const QString family = ReportFonts::listFamily();

    // Page header: the title.
    canvas.setFont(ReportFonts::font(family, 14, true));
    canvas.text(QRectF(area.left(), area.top(), area.width(), TitleBand), Qt::AlignCenter,
                report_.title());

    // Column header, framed.
    const double headTop = area.top() + TitleBand;
    canvas.setFont(ReportFonts::font(family, 10));
    for (int i = 0; i < columns.size(); ++i) {
        // Each cell is inset by CellPadding on both sides, so text never touches a column rule.
        canvas.text(QRectF(edges[i] + CellPadding, headTop, edges[i + 1] - edges[i] - 2 * CellPadding,
                           HeaderBand),
                    Qt::AlignCenter, columns[i].title);
    }
    canvas.line(edges.first(), headTop, edges.last(), headTop, FrameRule);
    canvas.line(edges.first(), headTop + HeaderBand, edges.last(), headTop + HeaderBand, FrameRule);

    // Detail lines.
    const int first = firstRowOn(page);
    const int count = rowsOn(page);
    double y = headTop + HeaderBand;
    for (int r = 0; r < count; ++r) {
        for (int i = 0; i < columns.size(); ++i) {
            const ReportColumn &c = columns[i];
            // Only the horizontal part of a column's alignment is kept; row text is always centred
            // vertically.
            canvas.text(QRectF(edges[i] + CellPadding, y, edges[i + 1] - edges[i] - 2 * CellPadding,
                               RowHeight),
                        (c.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                        cellText(first + r, c));
        }
        y += RowHeight;
        // The rule under a page's last row uses the frame width, which closes the table when no
        // summary follows.
        canvas.line(edges.first(), y, edges.last(), y, r + 1 == count ? FrameRule : ThinRule);
    }

    // Summary line on the last page.
    if (page == pages && report_.hasSummary()) {
        canvas.setFont(ReportFonts::font(family, 10, true));
        for (int i = 0; i < columns.size(); ++i) {
            const QRectF cell(edges[i] + CellPadding, y, edges[i + 1] - edges[i] - 2 * CellPadding,
                              SummaryBand);
            // Column 0 always shows the summary label, so totals print only from the second column
            // on; a missing total prints nothing.
            if (i == 0)
                canvas.text(cell, Qt::AlignCenter, report_.summaryLabel);
            else if (columns[i].total)
                canvas.text(cell, Qt::AlignRight | Qt::AlignVCenter, report_.totals.value(i));
        }
        y += SummaryBand;
        canvas.line(edges.first(), y, edges.last(), y, FrameRule);
    }

    // The column rules run from the heading down to the last line drawn.
    for (int i = 0; i < edges.size(); ++i) {
        // The first and last edges form the outer frame.
        const bool outer = i == 0 || i + 1 == edges.size();
        canvas.line(edges[i], headTop, edges[i], y, outer ? FrameRule : ThinRule);
    }

    // Page footer.
    canvas.setFont(ReportFonts::font(family, 9));
    // The footer sits at the bottom of the paint area, right-aligned.
    canvas.text(QRectF(area.left(), area.bottom() - FooterBand, area.width(), FooterBand),
                Qt::AlignRight | Qt::AlignVCenter, footerText(page));
    // Restores the state saved on entry, so render hints and fonts set here do not stay on the
    // caller's painter.
    painter.restore();
}
