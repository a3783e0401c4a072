#pragma once
// Reads the source workbook of a master-data import: an Excel 97-2003 (.xls) file whose first
// sheet is "Sheet1", with the column headings in row 1 and the data below. Columns are found by
// heading, so their order in the sheet does not matter.
//
// Cells come back as the texts the sheet shows: text as written, numbers in plain notation
// ("12", "35.5", "6901234567890", never "1.2e+07" or "12.0", at most the 15 significant digits
// a spreadsheet keeps), dates as "yyyy-mm-dd", times as "hh:mm:ss", date-times as
// "yyyy-mm-dd hh:mm:ss". An empty cell is a null QString.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct XlsSheet {
    QString name;
    QStringList headings;      // row 1, trimmed; an empty heading for a column without one
    QList<QStringList> rows;   // rows 2..n, each as wide as `headings`; wholly empty rows left out

    // The index of the column with this heading (compared trimmed), or -1.
    int column(const QString &heading) const;
    // The cell of `row` under `heading`; a null QString when the heading is missing.
    QString value(qsizetype row, const QString &heading) const;
};

namespace XlsReader {

// Reads the first sheet of the workbook at `path`. Fails (nullopt, with a description in *error)
// when the file is missing or unreadable, is not an .xls workbook, is password-protected, or its
// first sheet is not named "Sheet1" (in any letter case, as the spreadsheet link names sheets).
std::optional<XlsSheet> readFirstSheet(const QString &path, QString *error = nullptr);

// The text of a number cell, as described above.
QString numberText(double value);

}  // namespace XlsReader
