#include "widgets/Udc1.h"

#include "data/Desktop.h"
#include "data/Messages.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryFile>
#include <QThread>

#include <xlsxwriter.h>

#include <memory>

namespace Udc1 {
namespace {

// What one spreadsheet cell holds, in UTF-16 code units.
constexpr qsizetype kCellMax = 32767;

QString failText(const char *what, lxw_error code)
{
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(lxw_strerror(code)));
}

// Converts to NUL-terminated UTF-8 in a buffer reused for every cell: a long export writes
// millions of cells, and one allocation each would dominate the time.
class Utf8Buffer {
public:
    const char *convert(QStringView text)
    {
        if (text.size() > kCellMax) {
            text = text.first(kCellMax);
            if (text.back().isHighSurrogate())
                text.chop(1);
        }
        const qsizetype need = encoder_.requiredSpace(text.size()) + 1;
        if (buffer_.size() < need)
            buffer_.resize(need);
        char *end = encoder_.appendToBuffer(buffer_.data(), text);
        *end = '\0';
        return buffer_.constData();
    }

private:
    QStringEncoder encoder_{QStringEncoder::Utf8};
    QByteArray buffer_;
};

// A new, empty file with a unique name in the temporary folder; the caller removes it when the
// export fails. Empty when the folder cannot take it.
QString reserveExportPath()
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("导出数据_XXXXXX.xlsx")));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QString path = file.fileName();
    file.close();
    return path;
}

}  // namespace

QList<ExportColumn> columnsOf(const QTableView *view)
{
    QList<ExportColumn> columns;
    const QAbstractItemModel *model = view->model();
    if (!model)
        return columns;
    const QHeaderView *header = view->horizontalHeader();
    const int count = model->columnCount();
    for (int visual = 0; visual < count; ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0)
            continue;
        columns.append({model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(),
                        logical, !view->isColumnHidden(logical)});
    }
    return columns;
}

namespace {

Snapshot snapshotRows(const QAbstractItemModel *model, const QList<ExportColumn> &columns,
                      const QTableView *view)
{
    Snapshot snap;
    QList<int> modelColumns;
    for (qsizetype pos = 0; pos < columns.size(); ++pos) {
        const ExportColumn &c = columns.at(pos);
        if (!c.visible)
            continue;
        snap.positions.append(int(pos));
        snap.titles.append(c.title);
        modelColumns.append(c.modelColumn);
    }
    if (!model)
        return snap;
    const int rows = model->rowCount();
    snap.cells.reserve(qsizetype(rows) * modelColumns.size());
    for (int r = 0; r < rows; ++r) {
        if (view && view->isRowHidden(r))
            continue;
        for (int c : modelColumns)
            snap.cells.append(model->data(model->index(r, c), Qt::DisplayRole).toString());
        ++snap.rowCount;
    }
    return snap;
}

}  // namespace

Snapshot takeSnapshot(const QAbstractItemModel *model, const QList<ExportColumn> &columns)
{
    // A list still being read is written whole.
    if (model) {
        auto *m = const_cast<QAbstractItemModel *>(model);
        while (m->canFetchMore(QModelIndex()))
            m->fetchMore(QModelIndex());
    }
    return snapshotRows(model, columns, nullptr);
}

Snapshot takeSnapshot(QTableView *view)
{
    QAbstractItemModel *model = view->model();
    if (model) {
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
    }
    return snapshotRows(model, columnsOf(view), view);
}

namespace {

// Fills the sheet; an empty return means every cell went in.
QString writeSheet(lxw_workbook *wb, const Snapshot &snap, const std::atomic<bool> *cancel)
{
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format *text = workbook_add_format(wb);
    if (!ws || !text)
        return QStringLiteral("cannot create the sheet");
    format_set_num_format(text, "@");

    Utf8Buffer utf8;
    for (qsizetype i = 0; i < snap.positions.size(); ++i) {
        const auto col = lxw_col_t(snap.positions.at(i));
        // The whole column is text, so what the user types into it later stays text too.
        lxw_error rc = worksheet_set_column(ws, col, col, LXW_DEF_COL_WIDTH, text);
        if (rc == LXW_NO_ERROR)
            rc = worksheet_write_string(ws, 0, col, utf8.convert(snap.titles.at(i).trimmed()), text);
        if (rc != LXW_NO_ERROR)
            return failText("title", rc);
    }
    const qsizetype width = snap.positions.size();
    for (qsizetype r = 0; r < snap.rowCount; ++r) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return QStringLiteral("cancelled");
        for (qsizetype i = 0; i < width; ++i) {
            const QString trimmed = snap.cells.at(r * width + i).trimmed();
            if (trimmed.isEmpty())
                continue;  // the cell stays blank, in a text column
            const lxw_error rc = worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(snap.positions.at(i)),
                                                        utf8.convert(trimmed), text);
            if (rc != LXW_NO_ERROR)
                return failText("cell", rc);
        }
    }
    return {};
}

}  // namespace

bool writeWorkbook(const Snapshot &snap, const QString &path, QString *error,
                   const std::atomic<bool> *cancel)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The title row takes one of the sheet's rows.
    if (snap.rowCount > LXW_ROW_MAX - 1)
        return fail(QStringLiteral("%1 rows do not fit into one sheet").arg(snap.rowCount));
    if (!snap.positions.isEmpty() && snap.positions.last() >= LXW_COL_MAX)
        return fail(QStringLiteral("too many columns for one sheet"));

    const QByteArray fileName = QFile::encodeName(path);
    // Constant-memory mode streams each row to a temporary file, so a million rows do not sit in
    // memory a second time; its temporary files go where ours go (tmpfile() ignores TMPDIR).
    QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpDir.data();
    lxw_workbook *wb = workbook_new_opt(fileName.constData(), &options);
    if (!wb)
        return fail(QStringLiteral("cannot create the workbook"));
    const QString why = writeSheet(wb, snap, cancel);
    if (!why.isEmpty()) {
        // Dropped without assembling the package: nothing is written for a failed export.
        lxw_workbook_free(wb);
        return fail(why);
    }
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(path);
        return fail(failText("saving", rc));
    }
    return true;
}

ExportResult exportSnapshot(const Snapshot &snapshot, QWidget *parent)
{
    const QPointer<QWidget> owner(parent);
    const QString path = reserveExportPath();
    if (path.isEmpty()) {
        Messages::info(QStringLiteral("数据导出失败！"), owner.data());
        return ExportResult::WriteFailed;
    }

    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    bool written = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        written = writeWorkbook(snapshot, path, nullptr, &cancel);
        done.store(true);
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    worker->start();
    // The window stays usable meanwhile; the loop also ends when the application quits, and then
    // the worker is told to stop instead of finishing a workbook nobody will see.
    loop.exec();
    if (!done.load())
        cancel.store(true);
    worker->wait();
    QApplication::restoreOverrideCursor();

    if (cancel.load()) {
        QFile::remove(path);
        return ExportResult::Cancelled;
    }
    if (!written) {
        QFile::remove(path);
        Messages::info(QStringLiteral("数据导出失败！"), owner.data());
        return ExportResult::WriteFailed;
    }
    if (!Desktop::openFile(path)) {
        QFile::remove(path);
        Messages::warning(QStringLiteral("电脑没有安装Microsoft Excel，不可导出！"), owner.data());
        return ExportResult::NoApplication;
    }
    return ExportResult::Opened;
}

ExportResult ExportGrid(const QAbstractItemModel *model, const QList<ExportColumn> &columns,
                        QWidget *parent)
{
    return exportSnapshot(takeSnapshot(model, columns), parent);
}

ExportResult ExportGrid(QTableView *view)
{
    return exportSnapshot(takeSnapshot(view), view);
}

}  // namespace Udc1
