#pragma once
// Copies the rows of an import workbook into a master table (suppliers, members, goods, gifts).
//
// Every column is found by its heading in row 1 of the workbook's first sheet "Sheet1". Texts are
// stored as the sheet holds them; money and quantity columns are parsed as decimals, an empty
// cell being 0. Suppliers whose name and members whose card number already exist (in the table
// or further up in the same sheet) are skipped; goods and gifts are always added. The whole
// workbook goes in within one transaction: a bad cell, a missing heading or a database error
// leaves the table as it was.
#include <QList>
#include <QString>
#include <functional>

class Db;

namespace MasterImport {

struct Column {
    QString field;    // the table's column
    QString heading;  // the sheet's heading
    bool number = false;  // a money or quantity column (DEC4)
};

struct Target {
    QString mark;          // "ghs", "kh", "sp", "zp"
    QString table;
    QString caption;       // the import dialog's caption
    QString templateName;  // the template workbook in the templates folder
    QList<Column> columns;
    QString keyField;      // rows whose key is already taken are skipped; empty: none skipped

    // The template workbook: the program's templates folder followed by templateName.
    QString templatePath() const;
};

// The four import targets, in the order ghs, kh, sp, zp.
const QList<Target> &targets();
// The target of a mark, or nullptr for an unknown mark.
const Target *target(const QString &mark);

enum class Status {
    Imported,          // rows inserted (maybe none) and committed
    NoConnection,      // the database could not be opened ("连接ACCESS失败!")
    UnreadableSource,  // missing file, not an .xls or .xlsx, damaged, or no sheet "Sheet1"
    MissingHeading,    // a heading of the target is not in row 1
    BadNumber,         // a money or quantity cell that is not a number
    DatabaseError,     // an insert failed; nothing was kept
    Cancelled,         // the progress callback said stop; nothing was kept
};

struct Result {
    Status status = Status::Imported;
    int inserted = 0;
    int skipped = 0;
    QString detail;  // what went wrong (with the sheet's row number where a row is to blame),
                     // shown to the operator below the fixed message

    bool ok() const { return status == Status::Imported; }
};

// Imports the first sheet of the workbook at sourcePath into the target's table. The workbook is
// read by the helper program (XlsReader::readIsolated), never inside the program.
// `progress`, when given, is called while the workbook is read (done -1: not known yet) and
// every few hundred rows written, with the rows written so far and the rows to write; it answers
// false to stop, and the import then ends as Cancelled with the table as it was.
using Progress = std::function<bool(int done, int total)>;
Result importWorkbook(Db &db, const Target &target, const QString &sourcePath,
                      const Progress &progress = {});

}  // namespace MasterImport
