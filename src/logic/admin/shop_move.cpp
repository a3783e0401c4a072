#include "logic/admin/shop_move.h"

#include "data/Db.h"
#include "data/DbBuilder.h"
#include "data/Decimal.h"
#include "data/PgConnection.h"
#include "logic/admin/database_maintenance.h"

#include <QStringList>
#include <algorithm>

namespace ShopMove {
namespace {

struct Column {
    QString name;
    bool money = false;  // a dec4 column: its sum is compared after the copy
};

struct Table {
    QString name;
    QList<Column> columns;
    bool identity = false;  // its id is the server's identity column
    qint64 rows = 0;        // in the file
};

Outcome failed(const QString &message) { return {false, message, {}, 0}; }

// The copy has to be undone: the message says why, for the operator.
struct Abandon {
    QString message;
};

QString columnList(const Table &t)
{
    QStringList names;
    for (const Column &c : t.columns)
        names << c.name;
    return names.join(QStringLiteral(", "));
}

// "select count(*), sum(a), sum(b)... from t": the figures both sides must agree on.
QString figuresSql(const Table &t)
{
    QString sql = QStringLiteral("select count(*)");
    for (const Column &c : t.columns) {
        if (c.money)
            sql += QStringLiteral(", sum(%1)").arg(c.name);
    }
    return sql + QStringLiteral(" from ") + t.name;
}

// An amount as the operator reads it (the sums are stored in ten-thousandths).
QString amountText(const QVariant &raw)
{
    bool exact = false;
    const qint64 n = raw.toLongLong(&exact);
    if (raw.isNull())
        return QStringLiteral("0");
    return exact ? Decimal::fromRaw(n).format2() : raw.toString();
}

// The server's tables (made from the schema a moment ago, inside the transaction) with their
// columns in order, the money columns marked by their dec4 domain.
QList<Table> serverTables(PgConnection &server)
{
    const PgResult rows = server.run(
        QStringLiteral("select c.table_name, c.column_name, coalesce(c.domain_name, ''), c.is_identity "
                       "from information_schema.columns c join information_schema.tables t "
                       "on t.table_schema = c.table_schema and t.table_name = c.table_name "
                       "where c.table_schema = current_schema() and t.table_type = 'BASE TABLE' "
                       "and c.table_name <> ? order by c.table_name, c.ordinal_position"),
        {QStringLiteral("ykt_meta")});
    QList<Table> tables;
    for (int r = 0; r < rows.rows(); ++r) {
        const QString table = rows.value(r, 0).toString();
        if (tables.isEmpty() || tables.last().name != table)
            tables.append(Table{table, {}, false, 0});
        const QString column = rows.value(r, 1).toString();
        tables.last().columns.append(
            Column{column, rows.value(r, 2).toString().compare(QLatin1String("dec4"), Qt::CaseInsensitive) == 0});
        if (rows.value(r, 3).toString() == QLatin1String("YES"))
            tables.last().identity = true;
    }
    return tables;
}

// Copies one table's rows, many to a statement (the server takes at most 65,535 values in one).
void copyRows(Db &file, PgConnection &server, const Table &t, qint64 &done, qint64 total,
              const Progress &progress)
{
    const int columns = int(t.columns.size());
    const int batch = std::max(1, std::min(500, 30000 / columns));
    const QString head = QStringLiteral("insert into %1 (%2) values ").arg(t.name, columnList(t));
    QString oneRow = QStringLiteral("(") + QStringList(columns, QStringLiteral("?")).join(QLatin1Char(','))
                     + QLatin1Char(')');
    auto statementFor = [&](int rows) {
        return head + QStringList(rows, oneRow).join(QLatin1Char(','));
    };
    const QString full = statementFor(batch);

    Statement read(file, Sql(QStringLiteral("select %1 from %2 order by 1").arg(columnList(t), t.name)));
    QList<QVariant> values;
    values.reserve(batch * columns);
    int pending = 0;
    auto flush = [&] {
        if (pending == 0)
            return;
        server.run(pending == batch ? full : statementFor(pending), values);
        done += pending;
        values.clear();
        pending = 0;
        if (progress && !progress(done, total, t.name))
            throw Abandon{QStringLiteral("迁移已取消，服务器的数据库未作改动。")};
    };
    while (read.next()) {
        for (int i = 0; i < columns; ++i)
            values.append(read.value(i));
        if (++pending == batch)
            flush();
    }
    flush();
}

// Compares a table's count and money sums on both sides; throws Abandon naming what differs.
void compareFigures(Db &file, PgConnection &server, const Table &t)
{
    const QString sql = figuresSql(t);
    Statement mine(file, Sql(sql));
    mine.next();
    const PgResult theirs = server.run(sql, {});
    const qint64 fileRows = mine.value(0).toLongLong();
    const qint64 serverRows = theirs.value(0, 0).toLongLong();
    if (fileRows != serverRows)
        throw Abandon{QStringLiteral("迁移后表“%1”的行数不符（数据文件%2行，服务器%3行），已撤销迁移。")
                          .arg(t.name)
                          .arg(fileRows)
                          .arg(serverRows)};
    int i = 1;
    for (const Column &c : t.columns) {
        if (!c.money)
            continue;
        const QVariant a = mine.value(i);
        const QVariant b = theirs.value(0, i);
        ++i;
        // Sums of no rows are null on both sides; otherwise exact integers.
        if (a.isNull() != b.isNull() || a.toString() != b.toString())
            throw Abandon{QStringLiteral("迁移后表“%1”的金额列“%2”合计不符（数据文件%3，服务器%4），已撤销迁移。")
                              .arg(t.name, c.name, amountText(a), amountText(b))};
    }
}

}  // namespace

Outcome move(const QString &file, const QString &serverLocation, const Progress &progress)
{
    if (!PgConnection::isServerLocation(serverLocation))
        return failed(QStringLiteral("目标不是数据库服务器的地址。"));
    if (PgConnection::isServerLocation(file))
        return failed(QStringLiteral("请选择本机的数据库文件（YKTData1.mdb）。"));

    Db source(file);
    QString why;
    if (const Db::OpenStatus status = source.open(&why); status != Db::OpenStatus::Ok)
        return failed(DatabaseMaintenance::refusalText(status, why));

    // Every table is read from one snapshot of the file, so a counter still posting to it while
    // the move runs cannot leave a ticket on the server without its lines. The snapshot ends when
    // the file is closed.
    try {
        source.exec(Sql(QStringLiteral("begin")));
        source.scalar(Sql(QStringLiteral("select count(*) from ykt_meta")));
    } catch (const DbError &e) {
        return failed(QStringLiteral("无法读取数据库文件：") + e.message());
    }

    // The server keeps every number of these documents unique. A file can hold one twice (written
    // before its numbers were unique, or by hand); the move would only fail on it half-way with
    // the server's own words, so it is named here before anything is copied.
    static const struct {
        const char *table;
        const char *what;
    } numbered[] = {{"xsglz", "消费单"}, {"ysfx", "应收款单"}, {"yffx", "应付款单"}};
    try {
        for (const auto &n : numbered) {
            const QVariant twice = source.scalar(
                Sql(QStringLiteral("select dh from %1 group by dh having count(*) > 1 order by dh limit 1")
                        .arg(QLatin1String(n.table))));
            if (twice.isValid())
                return failed(QStringLiteral("数据文件中有两张%1的单号都是“%2”（表%3），服务器要求单号唯一，"
                                             "未迁移。请先在本机的程序中删除或更正重复的单据，再迁移。")
                                  .arg(QString::fromUtf8(n.what), twice.toString(), QLatin1String(n.table)));
        }
    } catch (const DbError &e) {
        return failed(QStringLiteral("无法读取数据库文件：") + e.message());
    }

    PgConnection server;
    if (!server.connect(serverLocation, &why))
        return failed(QStringLiteral("无法连接数据库服务器：") + why);

    QString table;  // the table being worked on, for the message of a failure
    try {
        if (DbBuilder::serverHoldsShop(server))
            return failed(QStringLiteral("服务器的数据库中已有店铺数据，不能迁移到这里。"
                                         "请在服务器上新建一个空的数据库。"));
        server.script("BEGIN");
        DbBuilder::makeServerSchema(server, false);
        QList<Table> tables = serverTables(server);

        // Every table of the file has to have its place on the server: a row left behind would
        // be lost without anyone noticing.
        QStringList onServer;
        for (const Table &t : tables)
            onServer << t.name;
        {
            Statement names(source, Sql(QStringLiteral(
                "select name from sqlite_schema where type = 'table' "
                "and substr(name, 1, 7) <> 'sqlite_' and name <> 'ykt_meta'")));
            while (names.next()) {
                if (!onServer.contains(names.text(0), Qt::CaseInsensitive))
                    throw Abandon{QStringLiteral("数据文件中的表“%1”在服务器的数据库中没有对应的表，"
                                                 "未迁移。")
                                      .arg(names.text(0))};
            }
        }

        qint64 total = 0;
        for (Table &t : tables) {
            table = t.name;
            t.rows = source.scalar(Sql(QStringLiteral("select count(*) from ") + t.name)).toLongLong();
            total += t.rows;
        }
        qint64 done = 0;
        if (progress && !progress(0, total, QString()))
            throw Abandon{QStringLiteral("迁移已取消，服务器的数据库未作改动。")};
        for (const Table &t : tables) {
            table = t.name;
            copyRows(source, server, t, done, total, progress);
            // New rows continue after the highest id the file ever gave (deleted rows' too),
            // as they would in the file.
            if (t.identity) {
                const qint64 given =
                    source.scalar(Sql(QStringLiteral("select seq from sqlite_sequence where name = ?"), {t.name}))
                        .toLongLong();
                server.script(QStringLiteral("select setval(pg_get_serial_sequence('%1', 'id'), "
                                             "greatest(coalesce(max(id), 0), %2) + 1, false) from %1")
                                  .arg(t.name)
                                  .arg(given)
                                  .toUtf8());
            }
        }
        for (const Table &t : tables) {
            table = t.name;
            compareFigures(source, server, t);
        }
        table.clear();
        if (server.script("COMMIT") != "COMMIT")
            throw DbError(QStringLiteral("the transaction was rolled back"));

        Outcome out{true, {}, {}, 0};
        QStringList counts;
        for (const Table &t : tables) {
            out.tables.append({t.name, t.rows});
            out.rows += t.rows;
            if (t.rows > 0)
                counts << QStringLiteral("%1：%2行").arg(t.name).arg(t.rows);
        }
        out.message = QStringLiteral("迁移完成！共%1张表、%2行数据，行数和金额合计核对无误。")
                          .arg(tables.size())
                          .arg(out.rows);
        // A few tables a line, so a shop with every table filled still fits a message box.
        for (qsizetype i = 0; i < counts.size(); i += 5)
            out.message += QLatin1Char('\n') + counts.mid(i, 5).join(QStringLiteral("，"));
        return out;
    } catch (const Abandon &a) {
        return failed(a.message);  // closing the connection rolls the transaction back
    } catch (const DbError &e) {
        if (table.isEmpty())
            return failed(QStringLiteral("迁移失败，已撤销：") + e.message());
        return failed(QStringLiteral("迁移表“%1”时出错，已撤销迁移：%2").arg(table, e.message()));
    }
}

}  // namespace ShopMove
