#pragma once
// Export of a grid to a spreadsheet: the 导出 command of every list screen and of the statistics
// screens. The user picks where the .xlsx workbook goes (a save dialog in the documents folder,
// named after the screen and the day); afterwards the program says where it went and offers to
// open it with the desktop's spreadsheet application.
//
// Row 1 holds the titles of the visible columns, each following row the trimmed texts of one
// record. Spreadsheet columns keep the grid positions: a hidden grid column leaves its
// spreadsheet column empty, so a column hidden from the operator (stock prices) never reaches the
// workbook. Every exported column is formatted as text ("@"), so codes with leading zeros and long
// numbers keep their form; it is as wide as the grid column, and the title row stays in view
// while the rows scroll.
//
// The texts are copied from the model first, on the caller's thread; the workbook is then written
// on a worker thread while the window keeps processing events, with a progress dialog and its
// cancel button for a long list. Nothing touches the model after the copy, so the list may be
// rebuilt or its screen closed while the export runs. The workbook is written beside the chosen
// file and put in its place only when complete: a failed or cancelled export leaves no partial
// file and an older file of that name as it was.
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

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
    int width = 0;  // in screen pixels as the grid shows it; 0: the spreadsheet's default
};

// The texts to write, taken from the model. Spreadsheet columns are numbered from 0 by grid
// position; only visible columns carry titles and cells.
struct Snapshot {
    QList<int> positions;      // spreadsheet column of each visible grid column, ascending
    QStringList titles;        // their titles, parallel to positions
    QList<int> widths;         // their widths in pixels (0: default), parallel to positions
    qsizetype rowCount = 0;    // records below the title row
    QList<QString> cells;      // rowCount * positions.size() texts, row after row, untrimmed

    const QString &cell(qsizetype row, qsizetype visibleColumn) const
    {
        return cells.at(row * positions.size() + visibleColumn);
    }
};

enum class ExportResult {
    Saved,          // written where the user chose; not opened
    Opened,         // written and handed to the spreadsheet application
    NoApplication,  // written, but no application would open it (said so)
    WriteFailed,    // the workbook could not be written ("数据导出失败！" and why)
    Cancelled,      // no file chosen, the progress dialog's cancel, or the application quit
};

// Lists longer than this show a progress dialog with a cancel button while they are written.
constexpr qsizetype kProgressRows = 5000;

// The columns of a table view in visual order, titled by its header, with its column visibility.
QList<ExportColumn> columnsOf(const QTableView *view);

// Copies the display texts of every row of `model` for the given columns. Cheap: the texts are
// implicitly shared with the model's own. The caller fetches the rows of a lazily filling model.
Snapshot takeSnapshot(const QAbstractItemModel *model, const QList<ExportColumn> &columns);

// The rows a table view shows (hidden rows left out), in the columns of columnsOf(view). Rows a
// lazily filling model has not fetched yet are fetched first, so the whole list is exported.
Snapshot takeSnapshot(QTableView *view);

// Writes the workbook synchronously: one sheet "Sheet1", the title row (frozen), one row per
// record. Returns false and describes the failure in *error when the file cannot be written or
// the rows do not fit into a sheet. Stops early, returning false, when *cancel becomes true;
// counts the rows written so far in *rowsDone. Texts longer than a spreadsheet cell holds (32767
// characters) are cut to that length. Writes `path` itself: see exportSnapshot for the safe way.
bool writeWorkbook(const Snapshot &snapshot, const QString &path, QString *error = nullptr,
                   const std::atomic<bool> *cancel = nullptr,
                   std::atomic<qsizetype> *rowsDone = nullptr);

// The file name offered in the save dialog: the screen's caption and the day ("商品资料_20240115.xlsx").
QString suggestedFileName(const QString &caption);

// The save dialog; tests replace it. Gets the suggested path, returns the chosen one or "" when
// the user cancels.
using FileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
void setFileChooser(FileChooser chooser);

// Asks where the workbook goes, writes it there on a worker thread (busy cursor, or a progress
// dialog for more than kProgressRows rows), then says where it went and offers to open it.
// `caption` names the file offered (empty: the window title of `parent`). Shows the failure
// messages (parented to `parent` while it exists).
ExportResult exportSnapshot(const Snapshot &snapshot, QWidget *parent = nullptr,
                            const QString &caption = {});

// The export command of a grid: takes the snapshot, then exportSnapshot().
ExportResult ExportGrid(const QAbstractItemModel *model, const QList<ExportColumn> &columns,
                        QWidget *parent = nullptr);
ExportResult ExportGrid(QTableView *view);

}  // namespace Udc1
