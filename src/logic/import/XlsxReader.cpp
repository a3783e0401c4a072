/*
 * Opens the workbook through ZipReader, follows the package relationships from the root to the
 * workbook part, finds the sheet named Sheet1 there and the sheet part its relationship points to,
 * then reads the shared strings and the cell styles that show dates before streaming the sheet XML
 * once. Each cell's text is chosen by its type attribute: a shared-string index, inline or formula
 * text, a boolean, an ISO date, or a number shown as a date or in plain notation. Row 1 sets the
 * headings and the width that later rows are cut to. Rows must rise strictly, and each cell must
 * sit in its own row.
 */
#include "logic/import/XlsxReader.h"

#include "logic/import/ZipReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <cmath>

namespace XlsxReader {
namespace {

// Used for every structural fault found here; ZipReader reports the same text for its own damaged
// files.
const QString kDamaged = QStringLiteral("文件已损坏或不是Excel工作簿(*.xlsx)");

// A part's path from a relationship target: relative to the folder of the part that names it,
// or absolute within the package.
QString resolve(const QString &baseFolder, const QString &target)
{
    // A leading slash means the package root, which zip entry names do not carry; otherwise the
    // target is joined to the naming part's folder, e.g. base "xl/" and target
    // "worksheets/sheet1.xml" give "xl/worksheets/sheet1.xml", and "../media/a.png" from
    // "xl/worksheets/" cleans to "xl/media/a.png".
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : baseFolder + target;
    path = QDir::cleanPath(path);
    // A leftover "./" is stripped so the name matches a zip entry exactly.
    return path.startsWith(QLatin1String("./")) ? path.mid(2) : path;
}

// The folder with its trailing slash, e.g. "xl/workbook.xml" gives "xl/"; a part at the root, or
// the empty name that stands for the package itself, gives an empty folder.
QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// E.g. "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty name gives "_rels/.rels",
// the package's root relationships.
QString relsOf(const QString &part)
{
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(folderOf(part).size())
           + QStringLiteral(".rels");
}

struct Relationship {
    QString type;
    QString target;
};

// The relationships of a part, by id; empty when it has none.
QHash<QString, Relationship> relationships(ZipReader &zip, const QString &part)
{
    // External targets are left out because they name nothing inside the package; a repeated Id
    // keeps the last one read.
    QHash<QString, Relationship> rels;
    const QString relsPart = relsOf(part);
    if (!zip.contains(relsPart))
        return rels;
    const std::optional<QByteArray> xml = zip.read(relsPart);
    if (!xml)
        return rels;
    QXmlStreamReader r(*xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship") {
            const auto a = r.attributes();
            if (a.value("TargetMode") != u"External")
                rels.insert(a.value("Id").toString(),
                            {a.value("Type").toString(),
                             resolve(folderOf(part), a.value("Target").toString())});
        }
    }
    return rels;
}

// Matching only the tail of the type accepts it under any namespace prefix. With several matches,
// the one returned follows hash order.
QString targetOfType(const QHash<QString, Relationship> &rels, QStringView typeEnd)
{
    for (const Relationship &rel : rels)
        if (rel.type.endsWith(typeEnd))
            return rel.target;
    return {};
}

// The text of a string item (<si> or <is>): its runs, without the phonetic guide (<rPh>) that
// East Asian spreadsheets keep above names.
QString itemText(QXmlStreamReader &r)
{
    QString text;
    // The reader stands on the item's start element; reading stops at that element's end, so the
    // <t> texts of all runs are joined in order.
    const QString endName = r.name().toString();
    // A counter rather than a flag: <t> text is kept only while no <rPh> is open.
    int phonetic = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"rPh")
                ++phonetic;
            else if (r.name() == u"t" && phonetic == 0)
                text += r.readElementText();
        } else if (r.isEndElement()) {
            if (r.name() == u"rPh")
                --phonetic;
            else if (r.name() == endName)
                break;
        }
    }
    return text;
}

// Each <si> is appended in document order, so a cell's shared-string index is its position in
// *strings.
bool readSharedStrings(ZipReader &zip, const QString &part, QStringList *strings, QString *error)
{
    const std::optional<QByteArray> xml = zip.read(part, error);
    if (!xml)
        return false;
    QXmlStreamReader r(*xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"si")
            strings->append(itemText(r));
    }
    if (r.hasError()) {
        *error = kDamaged;
        return false;
    }
    return true;
}

// For each cell style (the s attribute of a cell), whether it shows a date or time.
bool readDateStyles(ZipReader &zip, const QString &part, QList<bool> *dateStyles, QString *error)
{
    const std::optional<QByteArray> xml = zip.read(part, error);
    if (!xml)
        return false;
    QXmlStreamReader r(*xml);
    // Custom format codes by id; <numFmts> comes before <cellXfs> in a styles part, so each xf's
    // code is known when the xf is met.
    QHash<int, QString> codes;
    // Only the <xf> elements inside <cellXfs> are cell styles; those in <cellStyleXfs> must not
    // shift the indexes.
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"numFmt") {
                codes.insert(r.attributes().value("numFmtId").toInt(),
                             r.attributes().value("formatCode").toString());
            } else if (r.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (inCellXfs && r.name() == u"xf") {
                const int id = r.attributes().value("numFmtId").toInt();
                // Appended in order, so a cell's s attribute is its index here.
                dateStyles->append(isDateFormat(id, codes.value(id)));
                // Passes over the xf's children so nothing inside it is taken for another element.
                r.skipCurrentElement();
            }
        } else if (r.isEndElement() && r.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    if (r.hasError()) {
        *error = kDamaged;
        return false;
    }
    return true;
}

// "AB12" -> column 27 (0-based) and row 12; false when the reference is malformed.
bool parseReference(QStringView ref, int *column, int *row)
{
    int c = 0;
    qsizetype i = 0;
    // Example "AB12": A gives c = 1, B gives 1 * 26 + 2 = 28, and the column is 28 - 1 = 27. At
    // most three letters are allowed, and non-Latin letters are refused.
    for (; i < ref.size() && ref.at(i).isLetter(); ++i) {
        const char16_t ch = ref.at(i).toUpper().unicode();
        if (ch < u'A' || ch > u'Z' || i >= 3)
            return false;
        c = c * 26 + (ch - u'A' + 1);
    }
    if (i == 0)
        return false;
    bool ok = false;
    // The rest must be a whole number of at least 1; a reference with no letters, no digits or row
    // 0 is refused.
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1)
        return false;
    *column = c - 1;
    *row = r;
    return true;
}

// An integer of at most 15 digits without leading zeros: its text is what a number cell shows.
bool isPlainInteger(QStringView v)
{
    qsizetype i = v.startsWith(u'-') ? 1 : 0;
    const qsizetype digits = v.size() - i;
    // "12" and "-7" pass; "012", "-0", "1.5", "1E+20" and numbers of sixteen digits or more are
    // converted through a double instead.
    if (digits < 1 || digits > 15 || (digits > 1 && v.at(i) == u'0') || (i == 1 && v == u"-0"))
        return false;
    for (; i < v.size(); ++i)
        if (v.at(i) < u'0' || v.at(i) > u'9')
            return false;
    return true;
}

// For t="d" cells, which hold ISO 8601 text: a time of exactly midnight is dropped and only the
// date is kept. Text that Qt cannot parse is returned unchanged.
QString isoDateText(const QString &iso)
{
    const QDateTime dt = QDateTime::fromString(iso, Qt::ISODate);
    if (!dt.isValid())
        return iso;
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

}  // namespace

bool looksLikeXlsx(const QString &path)
{
    QFile f(path);
    // Only the four-byte local file header signature is checked; a missing, empty or unreadable
    // file gives false.
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArrayView("PK\x03\x04", 4);
}

bool isDateFormat(int id, const QString &code)
{
    // The built-in date and time formats, with those East Asian spreadsheets number 27-36 and
    // 50-58.
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47)
        || (id >= 50 && id <= 58))
        return true;
    // Built-in ids carry no code in the styles part, so they are judged by id alone. Custom
    // formats start at 164, and a lower id outside the date ranges is a number.
    if (id < 164 || code.isEmpty())
        return false;
    // A custom format is a date when a date or time letter stands outside quoted text,
    // brackets ([Red], [$-804]) and escaped characters.
    bool quoted = false;
    // E.g. "yyyy-mm-dd" returns true at its first y; "0.00" meets no date letter; in "\"d\"0" the
    // quoted d is passed over; "[Red]0" skips the bracket; "[h]:mm" returns true inside it.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            quoted = c != u'"';
            continue;
        }
        switch (c.unicode()) {
        case u'"': quoted = true; break;
        case u'\\':
        case u'_':
        // Each of these takes the next character literally or as padding, so that character is
        // stepped over.
        case u'*': ++i; break;
        case u'[': {
            const qsizetype close = code.indexOf(u']', i);
            // Elapsed time ([h]:mm) is a time.
            const QString inner = code.mid(i + 1, close - i - 1).toLower();
            if (inner == u"h" || inner == u"hh" || inner == u"m" || inner == u"mm" || inner == u"s"
                || inner == u"ss")
                return true;
            // A bracket that never closes ends the scan.
            i = close < 0 ? code.size() : close;
            break;
        }
        case u';': return false;  // only the first section counts
        default:
            if (QStringView(u"yYmMdDhHsS").contains(c))
                return true;
        }
    }
    return false;
}

QString dateText(double serial, bool date1904)
{
    double whole = std::floor(serial);
    // To the second, as the sheet shows it: 0.99999999 of a day is the next midnight.
    qint64 seconds = std::llround((serial - whole) * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    const qint64 days = qint64(whole);
    QDate date;
    if (date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else if (days >= 61)
        date = QDate(1899, 12, 30).addDays(days);  // past the 29 February 1900 that never was
    else
        date = QDate(1899, 12, 31).addDays(days);
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    // In the 1900 system a serial below 1 is a time of day alone, e.g. 0.75 gives "18:00:00". In
    // the 1904 system day 0 is a real date, so it keeps its date.
    if (days == 0 && !date1904 && seconds > 0)
        return time.toString(QStringLiteral("hh:mm:ss"));
    if (seconds == 0)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
           + time.toString(QStringLiteral("hh:mm:ss"));
}

std::optional<XlsSheet> readSheet1(const QString &path, QString *error)
{
    // Holds ZipReader's reason for steps whose failure is passed on as it stands.
    QString why;
    auto fail = [&](const QString &reason) -> std::optional<XlsSheet> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return fail(QStringLiteral("文件不存在"));
    ZipReader zip(path);
    if (!zip.ok())
        return fail(zip.error());

    // The workbook part, as the package's relationships name it.
    QString workbookPart = targetOfType(relationships(zip, QString()), u"/officeDocument");
    // The usual place is used when the root relationships are missing or name no workbook.
    if (workbookPart.isEmpty())
        workbookPart = QStringLiteral("xl/workbook.xml");
    const std::optional<QByteArray> workbook = zip.read(workbookPart, &why);
    if (!workbook)
        return fail(zip.contains(workbookPart) ? why : kDamaged);
    const QHash<QString, Relationship> rels = relationships(zip, workbookPart);

    // Sheet1 by name, as the spreadsheet link of old read it, wherever it stands.
    QString sheetName;
    QString sheetId;
    bool date1904 = false;
    {
        QXmlStreamReader r(*workbook);
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = r.attributes();
            if (r.name() == u"workbookPr") {
                const auto v = a.value("date1904");
                // Both spellings of true appear in workbooks; any other value or no attribute
                // means the 1900 system.
                date1904 = v == u"1" || v == u"true";
            } else if (r.name() == u"sheet" && sheetId.isEmpty()) {
                const QString name = a.value("name").toString();
                if (name.compare(QLatin1String("Sheet1"), Qt::CaseInsensitive) != 0)
                    continue;
                sheetName = name;
                // The relationship id sits in a namespaced attribute; matching its local name "id"
                // finds it whatever prefix the file uses.
                for (const QXmlStreamAttribute &attr : a)
                    if (attr.name() == u"id")
                        sheetId = attr.value().toString();
            }
        }
        if (r.hasError())
            return fail(kDamaged);
    }
    if (sheetName.isEmpty())
        return fail(QStringLiteral("工作簿中没有名为Sheet1的工作表"));
    // An id that names no relationship of the workbook gives an empty target, which fails below.
    const QString sheetPart = rels.value(sheetId).target;
    if (sheetPart.isEmpty() || !zip.contains(sheetPart))
        return fail(kDamaged);

    QStringList shared;
    // The shared strings and styles parts are optional: a sheet holding only numbers and inline
    // strings may have neither.
    QString sharedPart = targetOfType(rels, u"/sharedStrings");
    if (sharedPart.isEmpty() && zip.contains(QStringLiteral("xl/sharedStrings.xml")))
        sharedPart = QStringLiteral("xl/sharedStrings.xml");
    if (!sharedPart.isEmpty() && !readSharedStrings(zip, sharedPart, &shared, &why))
        return fail(why);
    QList<bool> dateStyles;
    const QString stylesPart = targetOfType(rels, u"/styles");
    // Without a styles part, dateStyles stays empty and every number is shown as a number, since
    // value() returns false for any index.
    if (!stylesPart.isEmpty() && zip.contains(stylesPart)
        && !readDateStyles(zip, stylesPart, &dateStyles, &why))
        return fail(why);

    const std::optional<QByteArray> sheetXml = zip.read(sheetPart, &why);
    if (!sheetXml)
        return fail(why);

    XlsSheet sheet;
    sheet.name = sheetName;
    int width = 0;  // columns up to the last heading
    QXmlStreamReader r(*sheetXml);
    // The number of the row last started; rows without an r attribute continue from it.
    int rowNumber = 0;
    // Starts at -1 so that a first cell without a reference lands in column 0.
    int column = -1;
    QStringList row;
    // Stays true until a cell with non-empty text is stored, so a row of only empty strings is
    // left out.
    bool blank = true;
    // Runs at each </row>. Trailing empty headings are dropped so width counts up to the last
    // heading. Without a row 1, width stays 0, every later row stays blank and is left out, and
    // the read fails for having no headings.
    auto finishRow = [&] {
        if (rowNumber == 1) {
            for (QString &h : row)
                h = h.trimmed();
            while (!row.isEmpty() && row.last().isEmpty())
                row.removeLast();
            sheet.headings = row;
            width = int(row.size());
        } else if (!blank && rowNumber > 1) {
            sheet.rows.append(row);
            sheet.rowNumbers.append(rowNumber);
        }
    };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == u"row") {
            finishRow();
            continue;
        }
        if (!r.isStartElement())
            continue;
        if (r.name() == u"row") {
            const auto number = r.attributes().value("r");
            bool ok = true;
            const int n = number.isEmpty() ? rowNumber + 1 : number.toInt(&ok);
            // E.g. r="1" then r="3" is accepted (row 2 was empty); r="3" after r="3", or r="2"
            // after r="3", is damaged. A row past maxRows gets its own message.
            if (!ok || n <= rowNumber || n > maxRows)
                return fail(ok && n > maxRows ? QStringLiteral("工作表超过%1行").arg(maxRows) : kDamaged);
            rowNumber = n;
            column = -1;
            blank = true;
            // Row 1 is as wide as it needs to be; the others as wide as the headings.
            row = rowNumber == 1 ? QStringList() : QStringList(width, QString());
            continue;
        }
        if (r.name() != u"c")
            continue;
        const auto a = r.attributes();
        const QStringView ref = a.value("r");
        // A cell without a reference follows the previous one in its row; one with a reference
        // must name the row it sits in.
        if (ref.isEmpty()) {
            ++column;
        } else {
            int refRow = 0;
            if (!parseReference(ref, &column, &refRow) || refRow != rowNumber)
                return fail(kDamaged);
        }
        // No column at or beyond maxColumns can exist in an .xlsx sheet.
        if (column >= maxColumns)
            return fail(kDamaged);
        const QStringView type = a.value("t");
        const int style = a.value("s").toInt();
        QString value;
        bool hasValue = false;
        // The cell's contents: <v>, or <is> for an inline string; a formula's <f> is passed over.
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement() && r.name() == u"c")
                break;
            if (!r.isStartElement())
                continue;
            if (r.name() == u"v") {
                value = r.readElementText();
                hasValue = true;
            } else if (r.name() == u"is") {
                value = itemText(r);
                hasValue = true;
            } else {
                r.skipCurrentElement();
            }
        }
        // Cells without a value, and cells of data rows in columns past the last heading, are
        // dropped; row 1 is kept at any width so its headings can be counted.
        if (!hasValue || (rowNumber > 1 && column >= width))
            continue;
        QString text;
        if (type == u"s") {
            bool ok = false;
            const int index = value.toInt(&ok);
            // The index must name an item read from the shared strings; with no shared strings
            // part, every such cell is damaged.
            if (!ok || index < 0 || index >= shared.size())
                return fail(kDamaged);
            text = shared.at(index);
        } else if (type == u"inlineStr" || type == u"str" || type == u"e") {
            text = value;
        } else if (type == u"b") {
            text = value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (type == u"d") {
            text = isoDateText(value.trimmed());
        } else {
            // A cell without s has style 0; a style index outside the list reads as not a date.
            const bool date = dateStyles.value(style);
            if (!date && isPlainInteger(value)) {
                text = value;  // as the sheet shows it already; most number cells are these
            } else {
                bool ok = false;
                // Any other value must parse as a double. Under a date style it becomes date text,
                // e.g. 0.5 under a time style gives "12:00:00".
                const double number = value.trimmed().toDouble(&ok);
                if (!ok)
                    return fail(QStringLiteral("Excel文件已损坏：第%1行第%2列无法读取").arg(rowNumber).arg(column + 1));
                text = date ? dateText(number, date1904) : XlsReader::numberText(number);
            }
        }
        // Only row 1 grows here; data rows were made at full width, and cells past it were dropped
        // above.
        if (rowNumber == 1) {
            while (row.size() <= column)
                row.append(QString());
        }
        // A later cell that names the same column replaces the earlier one.
        row[column] = text;
        blank = blank && text.isEmpty();
    }
    if (r.hasError())
        return fail(kDamaged);
    // Also reached when row 1 exists but all its headings are empty.
    if (sheet.headings.isEmpty())
        return fail(QStringLiteral("工作表Sheet1是空的，没有列标题"));
    return sheet;
}

}  // namespace XlsxReader
