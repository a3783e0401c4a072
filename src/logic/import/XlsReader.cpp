#include "logic/import/XlsReader.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <freexl.h>

#include <cmath>

int XlsSheet::column(const QString &heading) const
{
    const QString wanted = heading.trimmed();
    for (qsizetype i = 0; i < headings.size(); ++i) {
        if (headings.at(i) == wanted)
            return int(i);
    }
    return -1;
}

QString XlsSheet::value(qsizetype row, const QString &heading) const
{
    const int c = column(heading);
    return c < 0 ? QString() : rows.at(row).at(c);
}

namespace XlsReader {
namespace {

// Integers up to 2^53 are exact in a double.
constexpr double kExactLimit = 9007199254740992.0;

struct Handle {
    const void *h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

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

    Handle xls;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &xls.h);
    if (rc != FREEXL_OK)
        return fail(openFailure(rc));

    unsigned int info = 0;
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
    if (sheet.name.compare(QLatin1String("Sheet1"), Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("第一个工作表名称不是Sheet1"));

    unsigned int rowCount = 0;
    unsigned short colCount = 0;
    if (freexl_select_active_worksheet(xls.h, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(xls.h, &rowCount, &colCount) != FREEXL_OK)
        return fail(QStringLiteral("Excel文件已损坏或无法读取"));

    for (unsigned r = 0; r < rowCount; ++r) {
        QStringList row;
        row.reserve(colCount);
        bool blank = true;
        for (unsigned short c = 0; c < colCount; ++c) {
            QString text;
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
        }
    }
    return sheet;
}

}  // namespace XlsReader
