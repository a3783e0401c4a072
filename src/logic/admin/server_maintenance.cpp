#include "logic/admin/server_maintenance.h"

#include "data/Db.h"
#include "data/DbBuilder.h"
#include "data/PgConnection.h"
#include "logic/admin/database_maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVersionNumber>
#include <algorithm>

namespace ServerMaintenance {
namespace {

struct ToolSearch {
    bool custom = false;
    QStringList folders;
    bool searchPath = true;
};

ToolSearch &toolSearch()
{
    static ToolSearch s;
    return s;
}

// The bin folders of the installed PostgreSQL versions, the highest first: Debian keeps one
// folder per major version, and a newer tool reads what an older server holds, not the reverse.
QStringList versionFolders()
{
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) {
        return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
    });
    QStringList out;
    for (const QString &v : versions)
        out << QStringLiteral("/usr/lib/postgresql/") + v + QStringLiteral("/bin");
    return out;
}

QString findTool(const QString &name)
{
    const ToolSearch &s = toolSearch();
    for (const QString &folder : s.custom ? s.folders : versionFolders()) {
        const QFileInfo tool(folder + QLatin1Char('/') + name);
        if (tool.isFile() && tool.isExecutable())
            return tool.absoluteFilePath();
    }
    return s.searchPath ? QStandardPaths::findExecutable(name) : QString();
}

// The server address without its password, and the password apart: the tools read it from
// their environment. The address is "postgresql://user:password@host:port/database?k=v&...";
// the password may also be a "password" parameter.
struct Address {
    QString uri;
    QByteArray password;
};

Address addressOf(const QString &location)
{
    Address out;
    QString uri = location;
    const qsizetype start = uri.indexOf(QStringLiteral("://"));
    if (start >= 0) {
        const qsizetype from = start + 3;
        qsizetype end = from;
        while (end < uri.size() && uri.at(end) != QLatin1Char('/') && uri.at(end) != QLatin1Char('?'))
            ++end;
        const qsizetype at = uri.lastIndexOf(QLatin1Char('@'), end - 1);
        if (at >= from) {
            const qsizetype colon = uri.indexOf(QLatin1Char(':'), from);
            if (colon >= 0 && colon < at) {
                out.password = QByteArray::fromPercentEncoding(uri.mid(colon + 1, at - colon - 1).toUtf8());
                uri.remove(colon, at - colon);
            }
        }
    }
    const qsizetype query = uri.indexOf(QLatin1Char('?'));
    if (query >= 0) {
        QStringList kept;
        for (const QString &item : uri.mid(query + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            if (item.startsWith(QLatin1String("password=")))
                out.password = QByteArray::fromPercentEncoding(item.mid(9).toUtf8());
            else
                kept << item;
        }
        uri = uri.left(query) + (kept.isEmpty() ? QString() : QLatin1Char('?') + kept.join(QLatin1Char('&')));
    }
    out.uri = uri;
    return out;
}

struct Result {
    bool ran = false;  // started and ended by itself with status 0
    QByteArray out;
    QString error;  // the tool's first line of complaint, or why it did not run
};

Result runTool(const QString &program, const QStringList &arguments, const QByteArray &password = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), QString::fromUtf8(password));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, arguments);
    Result r;
    if (!p.waitForStarted(10000)) {
        r.error = p.errorString();
        return r;
    }
    p.waitForFinished(-1);
    r.out = p.readAllStandardOutput();
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    r.ran = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ran) {
        // pg_restore reports the statement's context after the error line; the error comes first.
        const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        r.error = lines.isEmpty() ? QStringLiteral("exit status %1").arg(p.exitCode()) : lines.first();
        for (const QString &l : lines)
            if (l.contains(QLatin1String("error:")) || l.contains(QLatin1String("错误"))) {
                r.error = l;
                break;
            }
        qWarning("%s failed: %s", qPrintable(QFileInfo(program).fileName()), qPrintable(err));
    }
    return r;
}

// A major version as comparable numbers: 15 -> 1500, 9.6 -> 906 (before 10 the major had two
// parts).
int majorKey(int major, int minor) { return major >= 10 ? major * 100 : major * 100 + minor; }

int serverMajor(Db &db)
{
    const int n = db.scalar(Sql(QStringLiteral("select current_setting('server_version_num')")))
                      .toString()
                      .toInt();
    return n >= 100000 ? majorKey(n / 10000, 0) : majorKey(n / 10000, n / 100 % 100);
}

QString majorText(int key)
{
    return key % 100 ? QStringLiteral("%1.%2").arg(key / 100).arg(key % 100)
                     : QString::number(key / 100);
}

// The tool's path, checked to be no older than the server (an older pg_dump refuses a newer
// server, and its dump may lack what the server has); empty with why for the operator.
QString toolFor(Db &db, const QString &name, QString *why)
{
    const QString tool = findTool(name);
    if (tool.isEmpty()) {
        *why = QStringLiteral("找不到数据库服务器的工具%1，请先安装 postgresql-client 软件包"
                              "（sudo apt install postgresql-client）。")
                   .arg(name);
        return {};
    }
    const Result version = runTool(tool, {QStringLiteral("--version")});
    static const QRegularExpression number(QStringLiteral("\\(PostgreSQL\\)\\s+(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = number.match(QString::fromUtf8(version.out));
    if (!version.ran || !m.hasMatch()) {
        *why = QStringLiteral("数据库服务器的工具%1无法运行（%2），请重新安装 postgresql-client 软件包。")
                   .arg(tool, version.ran ? QString::fromUtf8(version.out).trimmed() : version.error);
        return {};
    }
    const int toolKey = majorKey(m.captured(1).toInt(), m.captured(2).toInt());
    int serverKey = 0;
    try {
        serverKey = serverMajor(db);
    } catch (const DbError &e) {
        *why = e.message();
        return {};
    }
    if (toolKey < serverKey) {
        *why = QStringLiteral("本机的%1是 PostgreSQL %2 的，比数据库服务器（PostgreSQL %3）旧，"
                              "请安装 PostgreSQL %3 或更新版本的 postgresql-client。")
                   .arg(name, majorText(toolKey), majorText(serverKey));
        return {};
    }
    return tool;
}

// pg_dump's patterns treat * ? . and letter case specially unless double-quoted.
QString exactPattern(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString currentSchema(Db &db)
{
    return db.scalar(Sql(QStringLiteral("select current_schema()"))).toString();
}

QStringList liveTables(Db &db)
{
    QStringList out;
    Statement st(db, Sql(QStringLiteral("select table_name from information_schema.tables where "
                                        "table_schema = current_schema() and table_type = 'BASE TABLE' "
                                        "order by table_name")));
    while (st.next())
        out << st.text(0);
    return out;
}

bool startsWith(const QString &path, const QByteArray &magic)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(magic.size()) == magic;
}

// One line of pg_restore's table of contents: "<id>; <class> <oid> <kind> <schema> <name> <owner>".
const QRegularExpression &tableEntry()
{
    static const QRegularExpression re(QStringLiteral("^\\d+; \\d+ \\d+ TABLE (?!DATA )(\\S+) (\\S+)(?: |$)"));
    return re;
}
const QRegularExpression &schemaEntry()
{
    static const QRegularExpression re(
        QStringLiteral("^\\d+; \\d+ \\d+ (?:SCHEMA - \\S+|COMMENT - SCHEMA \\S+)"));
    return re;
}

// A value of COPY's text format.
QString copyValue(const QString &field)
{
    if (field == QLatin1String("\\N"))
        return {};
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c != QLatin1Char('\\') || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar e = field.at(++i);
        switch (e.unicode()) {
        case 't': out += QLatin1Char('\t'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 'b': out += QLatin1Char('\b'); break;
        case 'f': out += QLatin1Char('\f'); break;
        case 'v': out += QLatin1Char('\v'); break;
        default: out += e; break;
        }
    }
    return out.isNull() ? QString(QLatin1String("")) : out;
}

}  // namespace

void setToolFolders(const QStringList &folders, bool searchPath)
{
    toolSearch() = {true, folders, searchPath};
}

void resetToolFolders() { toolSearch() = {}; }

bool isDumpFile(const QString &path) { return startsWith(path, QByteArrayLiteral("PGDMP")); }

bool isSqliteFile(const QString &path) { return startsWith(path, QByteArray("SQLite format 3\0", 16)); }

QString dump(Db &db, const QString &file, bool *operatorMessage)
{
    if (operatorMessage)
        *operatorMessage = false;
    QString why;
    QString schema;
    try {
        const QString tool = toolFor(db, QStringLiteral("pg_dump"), &why);
        if (tool.isEmpty()) {
            if (operatorMessage)
                *operatorMessage = true;
            return why;
        }
        schema = currentSchema(db);
        if (schema.isEmpty())
            return QStringLiteral("the connection names no schema that exists");
        const Address address = addressOf(db.path());
        const Result r = runTool(tool,
                                 {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                                  QStringLiteral("--schema=") + exactPattern(schema),
                                  QStringLiteral("--file=") + file,
                                  QStringLiteral("--dbname=") + address.uri},
                                 address.password);
        if (!r.ran)
            return r.error;
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

QStringList DumpedTable::column(const QString &name) const
{
    const qsizetype i = columns.indexOf(name);
    QStringList out;
    if (i >= 0)
        for (const QStringList &row : rows)
            out << row.value(i);
    return out;
}

DumpedTable dumpedTable(const QString &file, const QString &table, QString *why)
{
    QString unused;
    QString &error = why ? *why : unused;
    const QString tool = findTool(QStringLiteral("pg_restore"));
    if (tool.isEmpty()) {
        error = QStringLiteral("pg_restore not found");
        return {};
    }
    const Result r = runTool(tool, {QStringLiteral("--data-only"), QStringLiteral("--table=") + table,
                                    QStringLiteral("--file=-"), file});
    if (!r.ran) {
        error = r.error;
        return {};
    }
    // COPY <schema>.<table> (<column>, ...) FROM stdin; then a line a row, ended by "\.".
    static const QRegularExpression copy(QStringLiteral("^COPY \\S+ \\((.*)\\) FROM stdin;$"));
    DumpedTable out;
    bool inData = false;
    for (const QByteArray &line : r.out.split('\n')) {
        if (!inData) {
            const QRegularExpressionMatch m = copy.match(QString::fromUtf8(line));
            if (m.hasMatch()) {
                inData = true;
                for (const QString &c : m.captured(1).split(QStringLiteral(", ")))
                    out.columns << (c.startsWith(QLatin1Char('"')) ? c.mid(1, c.size() - 2) : c);
            }
            continue;
        }
        if (line == "\\.")
            break;
        QStringList row;
        for (const QString &field : QString::fromUtf8(line).split(QLatin1Char('\t')))
            row << copyValue(field);
        out.rows << row;
    }
    return out;
}

// pg_restore and the table of contents of the dump it reads from file, or why not (refusal).
struct Contents {
    QString tool;
    Result list;
    QString refusal;
};

Contents contentsOf(Db &db, const QString &file)
{
    Contents c;
    c.tool = toolFor(db, QStringLiteral("pg_restore"), &c.refusal);
    if (c.tool.isEmpty())
        return c;
    c.list = runTool(c.tool, {QStringLiteral("--list"), file});
    if (!c.list.ran)
        c.refusal = QStringLiteral("所选的文件不是数据库备份文件，或已损坏（%1）。").arg(c.list.error);
    return c;
}

QString check(Db &db, const QString &file)
{
    if (isSqliteFile(file))
        return QStringLiteral("所选的文件是单机数据库文件的备份，不能恢复到服务器上的数据库。");
    const Contents contents = contentsOf(db, file);
    if (!contents.refusal.isEmpty())
        return contents.refusal;
    const Result &list = contents.list;

    QStringList schemas;
    QStringList tables;
    for (const QString &line : QString::fromUtf8(list.out).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = tableEntry().match(line);
        if (!m.hasMatch())
            continue;
        if (!schemas.contains(m.captured(1)))
            schemas << m.captured(1);
        tables << m.captured(2);
    }
    try {
        const QString live = currentSchema(db);
        // pg_restore puts every object back into the schema it was dumped from.
        if (!schemas.isEmpty() && schemas != QStringList{live})
            return QStringLiteral("所选的备份来自另一个数据库（%1），不能恢复到本店的数据库（%2）。")
                .arg(schemas.join(QStringLiteral("、")), live);
        if (!tables.contains(QStringLiteral("ykt_meta")))
            return DatabaseMaintenance::refusalText(Db::OpenStatus::Foreign, {});
        QStringList missing;
        for (const QString &t : liveTables(db))
            if (!tables.contains(t))
                missing << t;
        if (!missing.isEmpty())
            return DatabaseMaintenance::refusalText(Db::OpenStatus::MissingTables,
                                                    missing.join(QStringLiteral("、")));
    } catch (const DbError &e) {
        return e.message();
    }

    QString passwordCheck;
    int version = 0;
    QString why;
    const DumpedTable meta = dumpedTable(file, QStringLiteral("ykt_meta"), &why);
    if (!why.isEmpty())
        return QStringLiteral("所选的文件不是数据库备份文件，或已损坏（%1）。").arg(why);
    const QStringList names = meta.column(QStringLiteral("name"));
    const QStringList values = meta.column(QStringLiteral("value"));
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i] == QLatin1String("password_check"))
            passwordCheck = values.value(i);
        else if (names[i] == QLatin1String("schema_version"))
            version = values.value(i).toInt();
    }
    if (passwordCheck != DbBuilder::passwordCheckValue() || version < 1)
        return DatabaseMaintenance::refusalText(Db::OpenStatus::Foreign, {});
    if (version > DbBuilder::schemaVersion)
        return DatabaseMaintenance::refusalText(Db::OpenStatus::Newer, QString::number(version));
    return {};
}

QString restore(Db &db, const QString &file)
{
    const Contents contents = contentsOf(db, file);
    if (!contents.refusal.isEmpty())
        return contents.refusal;
    const QString &tool = contents.tool;
    const Result &list = contents.list;
    // The schema itself stays: dropping it would take with it whatever else lives there (the
    // shop's schema may be the database's "public"); every object of the dump is dropped and
    // made anew inside it.
    QTemporaryFile entries(QDir::tempPath() + QStringLiteral("/ykt-restore-XXXXXX.list"));
    if (!entries.open())
        return QStringLiteral("无法写入临时文件夹（%1）。").arg(entries.errorString());
    for (const QByteArray &line : list.out.split('\n')) {
        if (schemaEntry().match(QString::fromUtf8(line)).hasMatch())
            entries.write(";");
        entries.write(line + '\n');
    }
    entries.flush();

    const Address address = addressOf(db.path());
    db.close();
    // One transaction, which pg_restore also ends at its first error: the shop is either the
    // backup's or exactly what it was.
    const Result r = runTool(tool,
                             {QStringLiteral("--single-transaction"), QStringLiteral("--clean"),
                              QStringLiteral("--if-exists"), QStringLiteral("--no-owner"),
                              QStringLiteral("--no-privileges"), QStringLiteral("--no-password"),
                              QStringLiteral("--use-list=") + entries.fileName(),
                              QStringLiteral("--dbname=") + address.uri, file},
                             address.password);
    if (!r.ran)
        return QStringLiteral("恢复时出错，数据库未作任何改动（%1）。").arg(r.error);
    return {};
}

QString vacuum(Db &db)
{
    try {
        const QString schema = currentSchema(db);
        QStringList names;
        for (const QString &t : liveTables(db)) {
            QString quotedSchema = schema, quotedTable = t;
            quotedSchema.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            quotedTable.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            names << QStringLiteral("\"%1\".\"%2\"").arg(quotedSchema, quotedTable);
        }
        if (names.isEmpty())
            return QStringLiteral("the connection names no schema that holds the shop");
        // VACUUM runs only outside a transaction; the connection's own statements are not in one
        // here, and other counters go on working meanwhile (no table is locked against them).
        db.server()->script((QStringLiteral("VACUUM (ANALYZE) ") + names.join(QStringLiteral(", "))).toUtf8());
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

}  // namespace ServerMaintenance
