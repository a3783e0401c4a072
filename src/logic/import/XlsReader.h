#pragma once
// Reads the source workbook of a master-data import: an Excel 97-2003 (.xls) file whose first
// sheet is "Sheet1", or an Excel 2007 and later (.xlsx) file with a sheet "Sheet1" (XlsxReader),
// with the column headings in row 1 and the data below. Columns are found by heading, so their
// order in the sheet does not matter. Which of the two a file is, its content tells.
//
// Cells come back as the texts the sheet shows: text as written, numbers in plain notation
// ("12", "35.5", "6901234567890", never "1.2e+07" or "12.0", at most the 15 significant digits
// a spreadsheet keeps), dates as "yyyy-mm-dd", times as "hh:mm:ss", date-times as
// "yyyy-mm-dd hh:mm:ss". An empty cell is a null QString.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct XlsSheet {
    QString name;
    QStringList headings;      // row 1, trimmed; an empty heading for a column without one
    QList<QStringList> rows;   // rows 2..n, each as wide as `headings`; wholly empty rows left out
    QList<int> rowNumbers;     // the sheet's number of each of `rows` (row 1 holds the headings)

    // The index of the column with this heading (compared trimmed), or -1.
    int column(const QString &heading) const;
    // The cell of `row` under `heading`; a null QString when the heading is missing.
    QString value(qsizetype row, const QString &heading) const;
};

namespace XlsReader {

// What an .xls sheet can hold at most. A file that declares more is damaged or made to harm.
constexpr unsigned maxRows = 65536;
constexpr unsigned maxColumns = 256;

// Reads the sheet of the workbook at `path` (an .xlsx: see XlsxReader). Fails (nullopt, with a description in *error)
// when the file is missing or unreadable, is not an .xls workbook, is password-protected, its
// first sheet is not named "Sheet1" (in any letter case, as the spreadsheet link names sheets),
// has no columns, or declares more rows or columns than the format allows.
//
// The spreadsheet library reads past its buffers on some malformed files, so the program never
// calls this on a file the user picked: it uses readIsolated(), which runs this in a helper.
std::optional<XlsSheet> readFirstSheet(const QString &path, QString *error = nullptr);

// Reads the first sheet as readFirstSheet does, in the short-lived helper program
// "ykt-xls-reader" beside the executable, so that a fault of the library on a damaged file ends
// only the helper. A helper that crashes, runs past the time limit or answers with anything but
// a sheet is a failure with its reason in *error.
// `keepGoing` is asked about ten times a second while the helper reads; when it answers false the
// helper is stopped and the read fails with the reason "已取消".
std::optional<XlsSheet> readIsolated(const QString &path, QString *error = nullptr,
                                     const std::function<bool()> &keepGoing = {});
// The helper program to run (tests point it elsewhere; empty: "ykt-xls-reader" beside the
// executable) and how long it may take (20 s unless told otherwise; 0 or less: the default).
void setHelperProgram(const QString &path);
void setHelperTimeout(int milliseconds);
QString helperProgram();

// The helper's answer on standard output: a sheet or an error, as one JSON object.
QByteArray encodeSheet(const XlsSheet &sheet);
QByteArray encodeError(const QString &error);
// Reads an answer back; nullopt with the reason for an error answer or anything unreadable.
std::optional<XlsSheet> decodeAnswer(const QByteArray &answer, QString *error);
// The helper program's main(): reads the workbook named by its one argument.
int helperMain(int argc, char **argv);

// The text of a number cell, as described above.
QString numberText(double value);

}  // namespace XlsReader
