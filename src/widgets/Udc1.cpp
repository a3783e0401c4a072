#include "widgets/Udc1.h"

#include "data/Clock.h"
#include "data/Desktop.h"
#include "data/Messages.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <xlsxwriter.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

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

FileChooser &chooser()
{
    static FileChooser c;
    return c;
}

// The folder the save dialog starts in: the user's documents, else the home folder.
QString exportFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QString chooseFile(QWidget *parent, const QString &suggested)
{
    if (chooser())
        return chooser()(parent, suggested);
    QFileDialog dialog(parent, QStringLiteral("导出到Excel文件"), suggested,
                       QStringLiteral("Excel工作簿 (*.xlsx)"));
    dialog.setObjectName(QStringLiteral("ExportFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// A name beside the target that nothing holds yet. The workbook is written there and renamed to
// the target only when complete, so the target never holds half a workbook.
QString stagingPath(const QString &target)
{
    const QFileInfo info(target);
    for (;;) {
        const QString name = QStringLiteral(".~%1.%2.xlsx")
                                 .arg(info.completeBaseName(),
                                      QString::number(QRandomGenerator::global()->generate(), 36));
        const QString path = info.dir().filePath(name);
        if (!QFileInfo::exists(path))
            return path;
    }
}

// Keeps the busy cursor up while a short list is written.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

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
        const bool visible = !view->isColumnHidden(logical);
        columns.append({model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(),
                        logical, visible, visible ? header->sectionSize(logical) : 0});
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
        snap.widths.append(c.width);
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
QString writeSheet(lxw_workbook *wb, const Snapshot &snap, const std::atomic<bool> *cancel,
                   std::atomic<qsizetype> *rowsDone)
{
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format *text = workbook_add_format(wb);
    if (!ws || !text)
        return QStringLiteral("cannot create the sheet");
    format_set_num_format(text, "@");

    Utf8Buffer utf8;
    for (qsizetype i = 0; i < snap.positions.size(); ++i) {
        const auto col = lxw_col_t(snap.positions.at(i));
        // The whole column is text, so what the user types into it later stays text too; it is
        // as wide as the grid showed it, so addresses and names are not cut.
        const int pixels = snap.widths.value(i);
        lxw_error rc = pixels > 0 ? worksheet_set_column_pixels(ws, col, col, uint32_t(pixels), text)
                                  : worksheet_set_column(ws, col, col, LXW_DEF_COL_WIDTH, text);
        if (rc == LXW_NO_ERROR)
            rc = worksheet_write_string(ws, 0, col, utf8.convert(snap.titles.at(i).trimmed()), text);
        if (rc != LXW_NO_ERROR)
            return failText("title", rc);
    }
    // The titles stay in view while the rows scroll.
    worksheet_freeze_panes(ws, 1, 0);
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
        if (rowsDone)
            rowsDone->store(r + 1, std::memory_order_relaxed);
    }
    return {};
}

}  // namespace

bool writeWorkbook(const Snapshot &snap, const QString &path, QString *error,
                   const std::atomic<bool> *cancel, std::atomic<qsizetype> *rowsDone)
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
    const QString why = writeSheet(wb, snap, cancel, rowsDone);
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

QString suggestedFileName(const QString &caption)
{
    QString name = caption.trimmed();
    // Characters no desktop's file system takes in a name.
    static const QRegularExpression unsafe(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])"));
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("导出数据"));
    return QStringLiteral("%1_%2.xlsx").arg(name, Clock::today().toString(QStringLiteral("yyyyMMdd")));
}

void setFileChooser(FileChooser c) { chooser() = std::move(c); }

ExportResult exportSnapshot(const Snapshot &snapshot, QWidget *parent, const QString &caption)
{
    const QPointer<QWidget> owner(parent);
    QString name = caption;
    if (name.trimmed().isEmpty() && parent)
        name = parent->windowTitle().isEmpty() ? parent->window()->windowTitle() : parent->windowTitle();
    QString path = chooseFile(parent, QDir(exportFolder()).filePath(suggestedFileName(name)));
    if (path.isEmpty())
        return ExportResult::Cancelled;
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    path = QFileInfo(path).absoluteFilePath();
    const QString staging = stagingPath(path);
    const QString shown = QDir::toNativeSeparators(path);
    auto failed = [&](const QString &why) {
        QFile::remove(staging);
        Messages::info(QStringLiteral("数据导出失败！") + QStringLiteral("\n\n") + why, owner.data());
        return ExportResult::WriteFailed;
    };
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return failed(QStringLiteral("不能在文件夹“%1”中保存文件，请另选一个文件夹。")
                          .arg(QDir::toNativeSeparators(folder.filePath())));

    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::atomic<qsizetype> rowsDone{0};
    bool written = false;
    QString error;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        written = writeWorkbook(snapshot, staging, &error, &cancel, &rowsDone);
        done.store(true);
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);

    // A long list shows how far it has come and can be stopped; a short one only a busy cursor.
    QPointer<QProgressDialog> progress;
    std::optional<BusyCursor> busy;
    QTimer tick;
    if (snapshot.rowCount > kProgressRows) {
        progress = new QProgressDialog(QStringLiteral("正在导出数据……"), QStringLiteral("取消"), 0,
                                       int(std::min<qsizetype>(snapshot.rowCount, INT_MAX)),
                                       owner.data());
        progress->setObjectName(QStringLiteral("ExportProgress"));
        progress->setWindowTitle(QStringLiteral("导出"));
        // Not modal: the window stays usable, as it always was during an export, and the dialog
        // never runs the event loop itself (a screen closed meanwhile takes the dialog with it).
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setMinimumDuration(0);
        progress->show();
        QObject::connect(progress.data(), &QProgressDialog::canceled, &loop, [&] {
            cancel.store(true);
        });
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (!progress)
                return;
            if (progress->wasCanceled())
                cancel.store(true);
            const qsizetype n = rowsDone.load(std::memory_order_relaxed);
            progress->setValue(int(std::min<qsizetype>(n, progress->maximum())));
            // The last rows are in; the workbook is being packed into its file.
            if (n >= snapshot.rowCount)
                progress->setLabelText(QStringLiteral("正在保存文件……"));
        });
        tick.start(100);
    } else {
        busy.emplace();
    }
    worker->start();
    // The window stays usable meanwhile; the loop also ends when the application quits, and then
    // the worker is told to stop instead of finishing a workbook nobody will see.
    loop.exec();
    if (!done.load())
        cancel.store(true);
    worker->wait();
    tick.stop();
    busy.reset();
    delete progress.data();

    if (cancel.load()) {
        QFile::remove(staging);
        return ExportResult::Cancelled;
    }
    if (!written)
        return failed(QStringLiteral("写入文件“%1”时出错（%2）").arg(shown, error));
    // Into place in one step: an older file of the name is replaced only by a complete workbook.
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(path).constData()) != 0)
        return failed(QStringLiteral("写入文件“%1”时出错（%2）")
                          .arg(shown, QString::fromLocal8Bit(std::strerror(errno))));

    if (!Messages::ask(QStringLiteral("数据已导出到：\n%1\n\n现在打开这个文件吗？").arg(shown),
                       Messages::Buttons::YesNo, owner.data()))
        return ExportResult::Saved;
    if (!Desktop::openFile(path)) {
        Messages::warning(QStringLiteral("电脑没有安装可以打开Excel文件的程序（如Microsoft Excel、WPS表格），"
                                         "文件未能打开。\n文件已保存在：\n%1")
                              .arg(shown),
                          owner.data());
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
