// Export of a long list to a workbook: the time the worker needs to write 300,000 rows of twelve
// columns (what the user waits for behind the progress dialog), and beside it the limit: a plain
// C loop handing the same texts, already in UTF-8, straight to the spreadsheet library with the
// same options (streamed rows, one text format, frozen title row).
//
//   bench_export [--rows=N]
#include "bench_support.h"
#include "widgets/Udc1.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kColumns = 12;

// Builds the export input in memory: twelve columns titled 列1 to 列12, each 90 wide, and rows × 12
// cells stored row by row, so cell (r, c) sits at index r*12 + c. For example, with r = 7 the
// quantity is 1 + 7 % 5 = 3 and the amount is "106.5".
Udc1::Snapshot makeSnapshot(int rows)
{
    static const char16_t *const names[] = {u"王芳", u"李娜", u"张敏", u"刘静", u"陈丽",
                                            u"杨强", u"黄磊", u"赵洋", u"吴艳", u"周勇"};
    Udc1::Snapshot snap;
    for (int c = 0; c < kColumns; ++c) {
        snap.positions.append(c);
        snap.titles.append(QStringLiteral("列%1").arg(c + 1));
        snap.widths.append(90);
    }
    snap.rowCount = rows;
    // Reserving every cell at once (3,600,000 for 300,000 rows) keeps the appends from
    // reallocating.
    snap.cells.reserve(qsizetype(rows) * kColumns);
    for (int r = 0; r < rows; ++r) {
        snap.cells.append(QStringLiteral("2024-01-%1").arg(1 + r % 28, 2, 10, QLatin1Char('0')));
        snap.cells.append(QStringLiteral("XS%1").arg(20240000 + r));
        snap.cells.append(QStringLiteral("%1").arg(100000 + r % 5000));
        snap.cells.append(QString::fromUtf16(names[r % 10]));
        snap.cells.append(QStringLiteral("洗护类"));
        snap.cells.append(QStringLiteral("00%1").arg(r % 900 + 100));
        snap.cells.append(QStringLiteral("洗发水 500ml 去屑型"));
        snap.cells.append(QStringLiteral("瓶"));
        snap.cells.append(QString::number(1 + r % 5));
        snap.cells.append(QStringLiteral("35.5"));
        snap.cells.append(QString::number((1 + r % 5) * 35.5, 'f', 1));
        snap.cells.append(QStringLiteral("北京市朝阳区建国路88号"));
    }
    return snap;
}

// The limit: the library alone, fed UTF-8 it does not have to convert.
bool plainLoop(const std::vector<QByteArray> &utf8, const QByteArray &titles, int rows,
               const QString &path)
{
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    // In constant-memory mode the library streams each row to a temporary file once it has been
    // written, so rows must be written in rising order, as the loops below do.
    options.constant_memory = LXW_TRUE;
    // options only holds a pointer into tmp, which stays alive until the workbook is closed at the
    // end of the function.
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format *text = workbook_add_format(wb);
    format_set_num_format(text, "@");
    for (int c = 0; c < kColumns; ++c) {
        worksheet_set_column_pixels(ws, lxw_col_t(c), lxw_col_t(c), 90, text);
        // Every column gets the same title text, so row 0 holds twelve copies of whatever main
        // passes in.
        worksheet_write_string(ws, 0, lxw_col_t(c), titles.constData(), text);
    }
    worksheet_freeze_panes(ws, 1, 0);
    // Data rows start at sheet row 1, below the frozen title row. The index follows makeSnapshot's
    // order: r = 2, c = 3 reads utf8[27].
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c)
            worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c),
                                   utf8[size_t(r) * kColumns + size_t(c)].constData(), text);
    // The workbook is written out at close, so its result is the only success check.
    return workbook_close(wb) == LXW_NO_ERROR;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rows = 300000;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--rows="))
            rows = QByteArray(argv[i]).mid(7).toInt();
    // Both workbooks live in this directory and are removed with it when main returns.
    QTemporaryDir dir;
    const Udc1::Snapshot snap = makeSnapshot(rows);
    // The cells are converted to UTF-8 before any timer starts, so the limit never pays for that
    // conversion while writeWorkbook does its own.
    std::vector<QByteArray> utf8;
    utf8.reserve(snap.cells.size());
    for (const QString &cell : snap.cells)
        utf8.push_back(cell.toUtf8());

    QElapsedTimer t;
    // The CPU reading is taken just before t.start() and again just after the wall reading, so
    // both figures cover the same call.
    double cpu = cpuMs();
    t.start();
    QString error;
    const bool ok = Udc1::writeWorkbook(snap, dir.filePath("ours.xlsx"), &error);
    const double oursMs = double(t.nsecsElapsed()) / 1e6, oursCpu = cpuMs() - cpu;

    cpu = cpuMs();
    t.restart();
    const bool plainOk = plainLoop(utf8, QByteArrayLiteral("列"), rows, dir.filePath("plain.xlsx"));
    const double plainMs = double(t.nsecsElapsed()) / 1e6, plainCpu = cpuMs() - cpu;

    std::printf("export of %d rows x %d columns\n", rows, kColumns);
    std::printf("  program (writeWorkbook)    %8.0f ms wall %8.0f ms cpu  %s\n", oursMs, oursCpu,
                ok ? "ok" : qPrintable(error));
    std::printf("  limit (plain C loop)       %8.0f ms wall %8.0f ms cpu  %s\n", plainMs, plainCpu,
                plainOk ? "ok" : "failed");
    // Above 1.0 means writeWorkbook takes longer than the plain loop.
    std::printf("  ratio                      %8.2f wall      %8.2f cpu\n", oursMs / plainMs,
                oursCpu / plainCpu);
    std::printf("  file sizes                 %lld / %lld bytes\n",
                qint64(QFileInfo(dir.filePath("ours.xlsx")).size()),
                qint64(QFileInfo(dir.filePath("plain.xlsx")).size()));
    // The exit status is 1 if either workbook failed to be written.
    return ok && plainOk ? 0 : 1;
}
