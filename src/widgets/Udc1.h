#pragma once
// Export of a grid to a spreadsheet: the 导出 command of every list screen and of the statistics
// screens. The grid's visible columns go into a new .xlsx workbook in the system's temporary
// folder, which is then handed to the desktop's spreadsheet application.
//
// Row 1 holds the titles of the visible columns, each following row the trimmed texts of one
// record. Spreadsheet columns keep the grid positions: a hidden grid column leaves its
// spreadsheet column empty, so a column hidden from the operator (stock prices) never reaches the
// workbook. Every exported column is formatted as text ("@"), so codes with leading zeros and long
// numbers keep their form.
//
// The texts are copied from the model first, on the caller's thread; the workbook is then written
// on a worker thread while the window keeps processing events. Nothing touches the model after the
// copy, so the list may be rebuilt or its screen closed while the export runs.
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace Udc1 {

// One grid column in grid order: its title, the model column it shows, and whether the operator
// sees it.
struct ExportColumn {
    QString title;
    int modelColumn = 0;
    bool visible = true;
};

// The texts to write, taken from the model. Spreadsheet columns are numbered from 0 by grid
// position; only visible columns carry titles and cells.
struct Snapshot {
    QList<int> positions;      // spreadsheet column of each visible grid column, ascending
    QStringList titles;        // their titles, parallel to positions
    qsizetype rowCount = 0;    // records below the title row
    QList<QString> cells;      // rowCount * positions.size() texts, row after row, untrimmed

    const QString &cell(qsizetype row, qsizetype visibleColumn) const
    {
        return cells.at(row * positions.size() + visibleColumn);
    }
};

enum class ExportResult {
    Opened,         // written and handed to the spreadsheet application
    NoApplication,  // written, but no application would open it ("电脑没有安装Microsoft Excel，不可导出！")
    WriteFailed,    // the workbook could not be written ("数据导出失败！")
    Cancelled,      // the application quit while the workbook was being written; nothing shown
};

// The columns of a table view in visual order, titled by its header, with its column visibility.
QList<ExportColumn> columnsOf(const QTableView *view);

// Copies the display texts of every row of `model` for the given columns. Cheap: the texts are
// implicitly shared with the model's own. The caller fetches the rows of a lazily filling model.
Snapshot takeSnapshot(const QAbstractItemModel *model, const QList<ExportColumn> &columns);

// The rows a table view shows (hidden rows left out), in the columns of columnsOf(view). Rows a
// lazily filling model has not fetched yet are fetched first, so the whole list is exported.
Snapshot takeSnapshot(QTableView *view);

// Writes the workbook synchronously: one sheet "Sheet1", the title row, one row per record.
// Returns false and describes the failure in *error when the file cannot be written or the rows
// do not fit into a sheet. Stops early, returning false, when *cancel becomes true. Texts longer
// than a spreadsheet cell holds (32767 characters) are cut to that length.
bool writeWorkbook(const Snapshot &snapshot, const QString &path, QString *error = nullptr,
                   const std::atomic<bool> *cancel = nullptr);

// Writes the snapshot to a new workbook in the temporary folder on a worker thread, keeping the
// user interface responsive with a busy cursor meanwhile, then opens it with the desktop's
// spreadsheet application. Shows the failure messages (parented to `parent` while it exists).
ExportResult exportSnapshot(const Snapshot &snapshot, QWidget *parent = nullptr);

// The export command of a grid: takes the snapshot, then exportSnapshot().
ExportResult ExportGrid(const QAbstractItemModel *model, const QList<ExportColumn> &columns,
                        QWidget *parent = nullptr);
ExportResult ExportGrid(QTableView *view);

}  // namespace Udc1
