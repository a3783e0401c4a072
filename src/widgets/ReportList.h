#pragma once
// The list report every list screen prints: the shop's print heading and the report's name as
// title, framed and ruled columns with headings, one line per row of the screen's grid model in
// its current order (a sorted grid prints sorted), the page number at the foot of each page and,
// on the last page, a summary line "总计" with the totals the screen shows in its status bar.
//
// A screen takes the layout of its report from listReport() (ReportCatalog.h), sets the heading,
// binds its model, copies its status-bar totals as texts and opens the preview:
//
//     ListReport report = listReport("Fdysp1");
//     report.heading = shop.mcdy;
//     report.bind(&dataset);  // a Dataset's column headers are its field names
//     report.setTotal("sl", panelText);  // reports with totals
//     FdyPreview1::preview(ListReportLayout(report), this);
#include "widgets/GridModel.h"
#include "widgets/ReportEngine.h"

#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <functional>

class QAbstractItemModel;

struct ReportColumn {
    QString title;            // column heading
    QString field;            // the dataset's column name ("txm", "ppgg" ...)
    int modelColumn = -1;     // model column; -1: found from `field` when bound
    double widthMm = 0;       // on the 190 mm line of A4; scaled to the printable width (0: equal share)
    Qt::Alignment align = Qt::AlignLeft;
    bool total = false;       // carries a total in the summary line
    bool valuesVisible = true;  // false prints the column empty (a statistics grouping not shown)
    // Numbers print as the grid shows them (money "88.00"); a value that is not a number prints
    // as it is.
    GridColumn::Format format = GridColumn::Format::Text;
};

// Model column of a dataset field, -1 when there is none.
using ReportFieldIndex = std::function<int(const QString &field)>;

struct ListReport {
    QString module;           // the report's module name ("Fdysp1")
    QString name;             // the report's name ("消费项目表")
    QString heading;          // the shop's print heading danwei.mcdy
    QList<ReportColumn> columns;
    const QAbstractItemModel *model = nullptr;
    QMap<int, QString> totals;  // by index into `columns`: texts as the screen shows them
    QString summaryLabel = QStringLiteral("总计");
    QString jobName = QStringLiteral("打印预览");
    QPageLayout page{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                     QPageLayout::Millimeter};

    // The printed title: the heading directly followed by the name.
    QString title() const { return heading + name; }
    // Reports with totals print the summary line.
    bool hasSummary() const;
    int columnIndex(const QString &field) const;  // -1 when absent
    ReportColumn *column(const QString &field);   // nullptr when absent
    void setTotal(const QString &field, const QString &text);

    // Binds the report to `model` and finds each column's model column from its field name:
    // through `fieldIndex` when given, otherwise from a QSqlQueryModel's record or a horizontal
    // header whose Qt::UserRole or display text is the field name.
    void bind(const QAbstractItemModel *model, const ReportFieldIndex &fieldIndex = {});
};

class ListReportLayout : public ReportDocument {
public:
    // Band heights in millimetres.
    static constexpr double TitleBand = 14;
    static constexpr double HeaderBand = 8;
    static constexpr double RowHeight = 7;
    static constexpr double SummaryBand = 8;
    static constexpr double FooterBand = 7;

    explicit ListReportLayout(ListReport report);

    const ListReport &report() const { return report_; }
    QPageLayout pageLayout() const override { return report_.page; }
    QString jobName() const override { return report_.jobName; }
    QString title() const override { return report_.title(); }
    int pageCount() const override;
    void paintPage(QPainter &painter, int page) const override;

    int rowCount() const;
    int rowsPerPage() const;
    // Model rows printed on `page`: first row and count.
    int firstRowOn(int page) const;
    int rowsOn(int page) const;
    // The footer text of a page: "（" and the page number.
    static QString footerText(int page);

private:
    QList<double> columnEdgesMm() const;  // left edge of each column and the right edge
    QString cellText(int row, const ReportColumn &column) const;

    ListReport report_;
};
