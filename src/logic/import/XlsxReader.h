#pragma once
// Reads the sheet "Sheet1" of an Excel 2007 and later workbook (.xlsx): a zip file of XML parts
// (ZipReader) read with Qt's XML stream reader. The cells come back as XlsReader gives those of
// an .xls sheet: text as written, numbers in plain notation, date cells as "yyyy-mm-dd" (times
// "hh:mm:ss", date-times "yyyy-mm-dd hh:mm:ss"), empty cells null; headings from row 1, wholly
// empty rows left out, each row with its number in the sheet. A sheet may hold up to 1,048,576
// rows; only the columns up to the last heading are kept.
#include "logic/import/XlsReader.h"

namespace XlsxReader {

constexpr int maxRows = 1048576;
constexpr int maxColumns = 16384;

// True when the file starts as a zip file does (an .xlsx whatever its name).
bool looksLikeXlsx(const QString &path);

// Fails (nullopt, with the reason in *error) when the file is not a readable .xlsx, has no sheet
// named "Sheet1" (in any letter case), or that sheet has no headings.
std::optional<XlsSheet> readSheet1(const QString &path, QString *error = nullptr);

// The text of a date serial number as the sheet shows a date cell; `date1904` for workbooks
// that count from 1904.
QString dateText(double serial, bool date1904 = false);
// Whether a number format (its id and, for custom ones, its code) shows a date or a time.
bool isDateFormat(int numFmtId, const QString &formatCode);

}  // namespace XlsxReader
