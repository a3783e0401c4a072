// Import of a long .xlsx goods workbook (more rows than an .xls sheet holds): how long the
// helper takes to read it, how long the whole import takes, and the helper's peak memory; beside
// it the limit, a plain C loop inserting the same rows through one prepared statement in one
// transaction.
//
//   bench_import [--rows=N]
#include "bench_support.h"
#include "data/DataModule.h"
#include "logic/import/MasterImport.h"
#include "logic/import/XlsReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <xlsxwriter.h>

#include <cstdio>

namespace {

// The cells of row r, in the column order of the goods target.
QStringList goodsRow(int r)
{
    // Returns the 15 cells of one row; the seventh cell is r % 50 and the ninth is twenty times
    // it, so r = 7 gives "7" and "140". The fourteenth cell is always empty.
    return {QStringLiteral("洗护类"), QStringLiteral("69%1").arg(10000000 + r),
            QStringLiteral("洗发水 %1ml").arg(100 + r % 900), QStringLiteral("瓶"),
            QStringLiteral("20"), QStringLiteral("35.5"), QString::number(r % 50),
            QStringLiteral("20"), QString::number((r % 50) * 20), QStringLiteral("0.5"),
            QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("去屑"), QString(),
            QStringLiteral("打折")};
}

bool writeWorkbook(const QString &path, const MasterImport::Target &target, int rows)
{
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    // constant_memory makes libxlsxwriter flush each row to temporary files in tmpdir, so rows
    // must be written in ascending order, as the loops below do; tmp stays alive until the
    // workbook is closed.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    // Row 0 holds the headings of the target's columns; data rows start at row 1.
    for (int c = 0; c < target.columns.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), target.columns.at(c).heading.toUtf8().constData(), nullptr);
    for (int r = 0; r < rows; ++r) {
        const QStringList cells = goodsRow(r);
        for (int c = 0; c < cells.size(); ++c) {
            // Empty cells are not written, so they stay blank in the sheet.
            if (cells.at(c).isEmpty())
                continue;
            // Columns the target marks as numbers get numeric cells, so the reader sees numbers
            // rather than text for them.
            if (target.columns.at(c).number)
                worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), cells.at(c).toDouble(), nullptr);
            else
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), cells.at(c).toUtf8().constData(), nullptr);
        }
    }
    // Closing writes the file and frees the workbook; only a clean close counts as success.
    return workbook_close(wb) == LXW_NO_ERROR;
}

// The limit: the same rows into a fresh database through one statement, one transaction.
double plainInsert(const QString &dbPath, const MasterImport::Target &target, int rows)
{
    sqlite3 *h = createBenchDatabase(dbPath);
    if (!h)
        return -1;
    QStringList fields;
    for (const MasterImport::Column &c : target.columns)
        fields.append(c.field);
    // With fields a, b, c this becomes "INSERT INTO sp (a,b,c) VALUES (?,?,?)".
    const QByteArray sql = QStringLiteral("INSERT INTO sp (%1) VALUES (%2)")
                               .arg(fields.join(','), QStringList(fields.size(), "?").join(','))
                               .toUtf8();
    // The clock starts after the database is created and the SQL is built, so only the
    // transaction, preparing and the row loop are timed.
    QElapsedTimer t;
    t.start();
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    for (int r = 0; r < rows; ++r) {
        const QStringList cells = goodsRow(r);
        for (int c = 0; c < cells.size(); ++c) {
            if (target.columns.at(c).number) {
                // Numbers are stored as integers scaled by 10,000: "35.5" binds as 355000, and any
                // digits beyond four decimals are cut off by the cast.
                sqlite3_bind_int64(st, c + 1, qint64(cells.at(c).toDouble() * 10000));
            } else {
                const QByteArray text = cells.at(c).toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text, since the buffer is destroyed at
                // the end of this iteration.
                sqlite3_bind_text(st, c + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        sqlite3_step(st);
        // Reset lets the same statement step again; the old bindings stay until the next row
        // overwrites them.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(h);
    return ms;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rows = 300000;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--rows="))
            rows = QByteArray(argv[i]).mid(7).toInt();
    // The helper is found next to the build's bin folder, and its timeout is 600,000 ms (ten
    // minutes) for the large sheet.
    XlsReader::setHelperProgram(QCoreApplication::applicationDirPath() + "/../bin/ykt-xls-reader");
    XlsReader::setHelperTimeout(600000);
    const MasterImport::Target &target = *MasterImport::target(QStringLiteral("sp"));
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("goods.xlsx");
    if (!writeWorkbook(xlsx, target, rows))
        return 1;

    QElapsedTimer t;
    t.start();
    QString error;
    // Only whether the in-process parse succeeds is kept; the sheet itself is discarded.
    const bool parsed = XlsReader::readFirstSheet(xlsx, &error).has_value();
    const double parseMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    const std::optional<XlsSheet> sheet = XlsReader::readIsolated(xlsx, &error);
    const double readMs = double(t.nsecsElapsed()) / 1e6;
    // RUSAGE_CHILDREN covers children already waited for, so this reads after the helper has
    // finished; ru_maxrss is in KiB on Linux, hence the division by 1024 below.
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    if (!sheet) {
        std::fprintf(stderr, "read failed: %s\n", qPrintable(error));
        return 1;
    }

    const QString dbPath = dir.filePath("ours.mdb");
    // Creates the schema and closes the handle, so DataModule opens an existing file.
    sqlite3_close(createBenchDatabase(dbPath));
    DataModule dm(dbPath);
    if (!dm.open(&error))
        return 1;
    t.restart();
    // The import reads the workbook again itself, so its time includes a second read.
    const MasterImport::Result result = MasterImport::importWorkbook(dm.ADOC1, target, xlsx);
    const double importMs = double(t.nsecsElapsed()) / 1e6;
    // A separate file keeps the limit's inserts from landing on rows the import already added.
    const double plainMs = plainInsert(dir.filePath("plain.mdb"), target, rows);

    std::printf("import of %d goods rows from a %lld-byte .xlsx\n", rows,
                qint64(QFileInfo(xlsx).size()));
    std::printf("  sheet parsed in this process %8.0f ms  %s\n", parseMs, parsed ? "ok" : "failed");
    std::printf("  helper reads the sheet       %8.0f ms  (peak memory %ld MiB)\n", readMs,
                children.ru_maxrss / 1024);
    std::printf("  whole import (read + insert) %8.0f ms  %s, %d rows added\n", importMs,
                result.ok() ? "ok" : qPrintable(result.detail), result.inserted);
    std::printf("  limit: plain C insert loop   %8.0f ms\n", plainMs);
    std::printf("  ratio (whole import / limit) %8.2f\n", importMs / plainMs);
    // The exit status follows the import result alone.
    return result.ok() ? 0 : 1;
}
