/*
 * Reads the first sheet of an .xls or .xlsx workbook into an XlsSheet and carries it across a
 * process boundary. helperMain runs in the separate helper program. It caps its own address space,
 * calls readFirstSheet (xlsx goes to XlsxReader, xls is read through FreeXL) and writes either the
 * sheet or an error to stdout as one line of compact JSON. readIsolated starts that helper, polls
 * it until it exits, times out or is cancelled, and rebuilds the XlsSheet through decodeAnswer, so
 * a crash or runaway allocation in the library ends only the helper. encodeSheet and decodeAnswer
 * must agree on the keys name, headings, rows, rowNumbers and error.
 */
#include "logic/import/XlsReader.h"

#include "logic/import/XlsxReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>

#include <cstdio>
#include <sys/resource.h>

#include <freexl.h>

#include <cmath>

// Matches the trimmed heading exactly against the headings, which readFirstSheet trims too. The
// first match wins, and -1 means there is no such column.
int XlsSheet::column(const QString &heading) const
{
    const QString wanted = heading.trimmed();
    for (qsizetype i = 0; i < headings.size(); ++i) {
        if (headings.at(i) == wanted)
            return int(i);
    }
    return -1;
}

// Gives a null QString when the heading is missing; row must be a valid index into rows.
QString XlsSheet::value(qsizetype row, const QString &heading) const
{
    const int c = column(heading);
    return c < 0 ? QString() : rows.at(row).at(c);
}

namespace XlsReader {
namespace {

// Integers up to 2^53 are exact in a double.
constexpr double kExactLimit = 9007199254740992.0;

// Closes the FreeXL handle when readFirstSheet returns, whichever return it takes.
struct Handle {
    const void *h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

// Turns a freexl_open code into the operator's message; an unlisted code is shown with its number.
QString openFailure(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("文件不存在");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("内存不足");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return QStringLiteral("不是Excel 97-2003工作簿(*.xls)");
    default: return QStringLiteral("Excel文件已损坏或无法读取（错误%1）").arg(code);
    }
}

// The text of one cell; false when the file is damaged there.
bool cellText(const void *h, unsigned row, unsigned short col, QString *text)
{
    FreeXL_CellValue cell;
    if (freexl_get_cell_value(h, row, col, &cell) != FREEXL_OK)
        return false;
    switch (cell.type) {
    // Integers are written as plain digits and doubles through numberText. Date and time cells
    // keep the library's text, and any other cell type, such as an empty cell, becomes a null
    // QString.
    case FREEXL_CELL_INT: *text = QString::number(cell.value.int_value); break;
    case FREEXL_CELL_DOUBLE: *text = numberText(cell.value.double_value); break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        *text = cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
        break;
    default: *text = QString(); break;
    }
    return true;
}

}  // namespace

// Rounds to the 15 significant digits a sheet shows, then prints. A whole value below 2^53 is
// printed as an integer (3.0 gives "3"), and any other value in the shortest decimal form of the
// rounded number. For example 0.30000000000000004 gives "0.3", and -0.0 gives "0". NaN and
// infinities skip the rounding.
QString numberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // A sheet shows 15 significant digits: 0.1 + 0.2 is "0.3" there, so it is "0.3" here.
    const double shown = QString::number(value, 'g', 15).toDouble();
    if (shown == 0)
        return QStringLiteral("0");
    if (std::fabs(shown) < kExactLimit && shown == std::trunc(shown))
        return QString::number(qint64(shown));
    return QString::number(shown, 'f', QLocale::FloatingPointShortest);
}

std::optional<XlsSheet> readFirstSheet(const QString &path, QString *error)
{
    auto fail = [&](const QString &why) -> std::optional<XlsSheet> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return fail(QStringLiteral("文件不存在"));
    // The xlsx reader fills error itself and returns its own result.
    if (XlsxReader::looksLikeXlsx(path))
        return XlsxReader::readSheet1(path, error);

    Handle xls;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &xls.h);
    if (rc != FREEXL_OK)
        return fail(openFailure(rc));

    unsigned int info = 0;
    // Refuses a password-protected workbook before any cell is read; the refusal happens only when
    // the library answers the query.
    if (freexl_get_info(xls.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return fail(QStringLiteral("工作簿有密码保护"));
    // FreeXL reports an empty workbook rather than an error when it stops at a record it cannot
    // read, so a workbook without sheets is taken as unreadable.
    unsigned int sheets = 0;
    if (freexl_get_info(xls.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return fail(QStringLiteral("Excel文件已损坏或无法读取"));

    const char *name = nullptr;
    if (freexl_get_worksheet_name(xls.h, 0, &name) != FREEXL_OK || !name)
        return fail(QStringLiteral("Excel文件已损坏或无法读取"));
    XlsSheet sheet;
    sheet.name = QString::fromUtf8(name);
    // Compared without case, so "sheet1" is accepted.
    if (sheet.name.compare(QLatin1String("Sheet1"), Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("第一个工作表名称不是Sheet1"));

    unsigned int rowCount = 0;
    unsigned short colCount = 0;
    if (freexl_select_active_worksheet(xls.h, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(xls.h, &rowCount, &colCount) != FREEXL_OK)
        return fail(QStringLiteral("Excel文件已损坏或无法读取"));
    // The dimensions come from the file as written: a damaged or crafted sheet can declare
    // hundreds of millions of rows, which would be walked one by one.
    if (rowCount > maxRows || colCount > maxColumns) {
        // The message gives both the size the sheet declares and the limit it exceeds.
        return fail(QStringLiteral("Excel文件已损坏：工作表声明了%1行%2列，超出Excel文件(*.xls)的上限"
                                   "（%3行%4列）")
                        .arg(rowCount)
                        .arg(colCount)
                        .arg(maxRows)
                        .arg(maxColumns));
    }
    // A sheet without rows or columns has no heading row to map columns from.
    if (colCount == 0 || rowCount == 0)
        return fail(QStringLiteral("工作表Sheet1是空的，没有列标题"));

    // Row 0 becomes the trimmed headings. Later rows whose cells are all empty are dropped, and
    // rowNumbers keeps the 1-based sheet row: if row 3 is blank, the data in row 4 still reports
    // 4.
    for (unsigned r = 0; r < rowCount; ++r) {
        QStringList row;
        row.reserve(colCount);
        bool blank = true;
        for (unsigned short c = 0; c < colCount; ++c) {
            QString text;
            // One unreadable cell fails the whole sheet, reported with 1-based row and column.
            if (!cellText(xls.h, r, c, &text))
                return fail(QStringLiteral("Excel文件已损坏：第%1行第%2列无法读取").arg(r + 1).arg(c + 1));
            blank = blank && text.isEmpty();
            row.append(text);
        }
        if (r == 0) {
            for (QString &h : row)
                h = h.trimmed();
            sheet.headings = row;
        } else if (!blank) {
            sheet.rows.append(row);
            sheet.rowNumbers.append(int(r + 1));
        }
    }
    return sheet;
}

namespace {

// A function-local static that holds the path set by setHelperProgram; while it is empty, the
// program next to the application is used.
QString &helperOverride()
{
    static QString path;
    return path;
}
// Zero means the 20-second default applies.
int helperTimeout = 0;
constexpr int defaultTimeout = 20000;

// A null cell travels as JSON null, and cellFromJson turns it back into a null QString, so the
// round trip keeps null apart from "".
QJsonValue cellJson(const QString &cell)
{
    return cell.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(cell);
}

QString cellFromJson(const QJsonValue &v) { return v.isString() ? v.toString() : QString(); }

}  // namespace

void setHelperProgram(const QString &path) { helperOverride() = path; }
void setHelperTimeout(int milliseconds) { helperTimeout = milliseconds; }

// An override set by setHelperProgram wins; otherwise the helper is expected in the application's
// own folder.
QString helperProgram()
{
    if (!helperOverride().isEmpty())
        return helperOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ykt-xls-reader");
}

// Compact JSON keeps the whole answer on one line, which helperMain ends with a newline.
QByteArray encodeSheet(const XlsSheet &sheet)
{
    QJsonArray headings;
    for (const QString &h : sheet.headings)
        headings.append(h);
    QJsonArray rows;
    for (const QStringList &row : sheet.rows) {
        QJsonArray cells;
        for (const QString &cell : row)
            cells.append(cellJson(cell));
        rows.append(cells);
    }
    QJsonArray numbers;
    for (int n : sheet.rowNumbers)
        numbers.append(n);
    QJsonObject o;
    o.insert(QStringLiteral("name"), sheet.name);
    o.insert(QStringLiteral("headings"), headings);
    o.insert(QStringLiteral("rows"), rows);
    o.insert(QStringLiteral("rowNumbers"), numbers);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray encodeError(const QString &error)
{
    QJsonObject o;
    o.insert(QStringLiteral("error"), error);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// An "error" key from the helper is passed on as the message. A row whose width differs from the
// headings, or a count of row numbers different from the count of rows, marks the answer as
// incomplete.
std::optional<XlsSheet> decodeAnswer(const QByteArray &answer, QString *error)
{
    auto fail = [&](const QString &why) -> std::optional<XlsSheet> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject())
        return fail(QStringLiteral("读取Excel文件的结果不完整"));
    const QJsonObject o = doc.object();
    if (o.contains(QStringLiteral("error")))
        return fail(o.value(QStringLiteral("error")).toString());
    XlsSheet sheet;
    sheet.name = o.value(QStringLiteral("name")).toString();
    for (const QJsonValue &h : o.value(QStringLiteral("headings")).toArray())
        sheet.headings.append(h.toString());
    const QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
    sheet.rows.reserve(rows.size());
    for (const QJsonValue &r : rows) {
        const QJsonArray cells = r.toArray();
        // Every row as wide as the headings, as the sheet promises its users.
        if (cells.size() != sheet.headings.size())
            return fail(QStringLiteral("读取Excel文件的结果不完整"));
        QStringList row;
        row.reserve(cells.size());
        for (const QJsonValue &c : cells)
            row.append(cellFromJson(c));
        sheet.rows.append(row);
    }
    for (const QJsonValue &n : o.value(QStringLiteral("rowNumbers")).toArray())
        sheet.rowNumbers.append(n.toInt());
    if (sheet.rowNumbers.size() != sheet.rows.size())
        return fail(QStringLiteral("读取Excel文件的结果不完整"));
    return sheet;
}

std::optional<XlsSheet> readIsolated(const QString &path, QString *error,
                                     const std::function<bool()> &keepGoing)
{
    auto fail = [&](const QString &why) -> std::optional<XlsSheet> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // What can be told without the library is told here, without a process.
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return fail(QStringLiteral("文件不存在"));
    // Checked before starting, so a missing helper gets its own message naming the path.
    const QString program = helperProgram();
    if (!QFileInfo(program).isExecutable())
        return fail(QStringLiteral("找不到读取Excel文件的程序%1，请重新安装本软件").arg(program));

    QProcess helper;
    helper.setProgram(program);
    helper.setArguments({path});
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    // stdin reads from the null device and stdout is kept apart from stderr, so only the JSON
    // answer is parsed.
    helper.setStandardInputFile(QProcess::nullDevice());
    helper.start();
    if (!helper.waitForStarted(5000))
        return fail(QStringLiteral("无法启动读取Excel文件的程序：%1").arg(helper.errorString()));
    const int limit = helperTimeout > 0 ? helperTimeout : defaultTimeout;
    QElapsedTimer elapsed;
    elapsed.start();
    // Waits in 100 ms steps. After each step it asks keepGoing and checks the time limit; on
    // either it kills the helper and allows it 2 s to end. With the default limit of 20000 ms the
    // message says 20 seconds.
    while (helper.state() != QProcess::NotRunning) {
        // Waiting also drains the helper's answer, so a long sheet never fills the pipe.
        helper.waitForFinished(100);
        if (helper.state() == QProcess::NotRunning)
            break;
        const bool cancelled = keepGoing && !keepGoing();
        if (cancelled || elapsed.elapsed() > limit) {
            helper.kill();
            helper.waitForFinished(2000);
            if (cancelled)
                return fail(QStringLiteral("已取消"));
            return fail(QStringLiteral("读取Excel文件超过%1秒仍未完成，文件可能已损坏").arg(limit / 1000.0));
        }
    }
    const QByteArray answer = helper.readAllStandardOutput();
    // A helper that crashed or was killed, for example by its memory ceiling, has no usable
    // answer.
    if (helper.exitStatus() != QProcess::NormalExit)
        return fail(QStringLiteral("Excel文件已损坏：读取时出错中止"));
    // A sheet decoded from a helper that still exited non-zero is not trusted. An error answer
    // comes with exit code 1, and decodeAnswer has already put its text into error.
    std::optional<XlsSheet> sheet = decodeAnswer(answer, error);
    if (sheet && helper.exitCode() != 0)
        return fail(QStringLiteral("读取Excel文件的结果不完整"));
    return sheet;
}

int helperMain(int argc, char **argv)
{
    // A damaged file can make the library ask for memory without end; the helper is given a
    // ceiling well above what the largest real sheet needs.
    const rlim_t ceiling = rlim_t(2) << 30;
    // 2 << 30 bytes (2 GiB) as both soft and hard limit, so a runaway allocation fails inside the
    // helper instead of growing further.
    const rlimit memory{ceiling, ceiling};
    setrlimit(RLIMIT_AS, &memory);

    QByteArray answer;
    int code = 0;
    // Exit codes: 0 for a sheet, 1 for a read failure with an error answer, 2 for wrong arguments,
    // and 3 when the answer could not be written out in full.
    if (argc != 2) {
        answer = encodeError(QStringLiteral("用法：ykt-xls-reader 文件.xls|文件.xlsx"));
        code = 2;
    } else {
        QString error;
        const std::optional<XlsSheet> sheet = readFirstSheet(QString::fromLocal8Bit(argv[1]), &error);
        answer = sheet ? encodeSheet(*sheet) : encodeError(error);
        code = sheet ? 0 : 1;
    }
    // Ends the single-line JSON answer with a newline.
    answer.append('\n');
    const bool written = std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout)
                             == size_t(answer.size())
                         && std::fflush(stdout) == 0;
    return written ? code : 3;
}

}  // namespace XlsReader
