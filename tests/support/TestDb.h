#pragma once
// A fresh shop database in a temporary program folder, installed as DM1 for the test's duration.
// With the YKT_PG_* settings in the environment (scripts/pg-test-cluster env) the database is made
// on that PostgreSQL server instead, in a schema of its own that is dropped afterwards; otherwise
// it is an SQLite file in the program folder.
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Db.h"
#include "data/DbBuilder.h"
#include "data/Paths.h"
#include "data/PgConnection.h"
#include "data/Session.h"

#include <QCoreApplication>
#include <QStringList>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

// The PostgreSQL server the tests run on, when the environment names one.
class TestServer {
public:
    static bool enabled() { return !qEnvironmentVariableIsEmpty("YKT_PG_HOST"); }

    // The address of the server database with search_path set to schema (empty: its default).
    static QString location(const QString &schema = QString())
    {
        auto setting = [](const char *name, const char *fallback) {
            const QString v = qEnvironmentVariable(name);
            return QString::fromUtf8(QUrl::toPercentEncoding(v.isEmpty() ? QString::fromLatin1(fallback) : v));
        };
        QString out = QStringLiteral("postgresql://%1@/%2?host=%3&port=%4")
                          .arg(setting("YKT_PG_USER", "postgres"), setting("YKT_PG_DB", "postgres"),
                               setting("YKT_PG_HOST", "/var/run/postgresql"),
                               setting("YKT_PG_PORT", "5432"));
        if (!schema.isEmpty())
            out += QStringLiteral("&options=") + QString::fromUtf8(QUrl::toPercentEncoding(
                                                      QStringLiteral("-c search_path=") + schema));
        return out;
    }

    // A new empty schema, unique to this process and call.
    static QString createSchema()
    {
        static int counter = 0;
        const QString schema = QStringLiteral("ykt_t%1_%2")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(++counter);
        run(QStringLiteral("drop schema if exists %1 cascade; create schema %1").arg(schema));
        return schema;
    }
    static void dropSchema(const QString &schema)
    {
        run(QStringLiteral("drop schema if exists %1 cascade").arg(schema));
    }

private:
    static void run(const QString &sql)
    {
        PgConnection admin;
        QString why;
        if (!admin.connect(location(), &why)) {
            ADD_FAILURE() << "PostgreSQL server not reachable: " << why.toStdString();
            return;
        }
        try {
            admin.script(sql.toUtf8());
        } catch (const DbError &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
};

// Skips a test that needs the PostgreSQL server when the environment names none.
#define NEEDS_SERVER()                                                                             \
    if (!TestServer::enabled())                                                                    \
    GTEST_SKIP() << "no PostgreSQL server in the environment (scripts/test-pg)"

// Makes writes fail part-way through a posting, as a full disk or a lost connection would: every
// write that `on` names ("before update of ye on kh"), or only those for which `when` holds
// ("new.qx='财务管理'"), fails with message. In the database's own dialect: an SQLite trigger that
// raises, or a server trigger function that does.
inline void failWrites(Db &db, const QString &name, const QString &on, const QString &message,
                       const QString &when = QString(), bool temp = false)
{
    if (!db.isServer()) {
        db.exec(Sql(QStringLiteral("create %1trigger %2 %3 %4begin select raise(abort, '%5'); end")
                        .arg(temp ? QStringLiteral("temp ") : QString(), name, on,
                             when.isEmpty() ? QString() : QStringLiteral("when ") + when + QLatin1Char(' '),
                             message)));
        return;
    }
    db.server()->script(QStringLiteral("create function %1_fails() returns trigger language plpgsql "
                                       "as $f$ begin raise exception '%2'; end $f$;"
                                       "create trigger %1 %3 for each row %4execute function %1_fails()")
                            .arg(name, message, on,
                                 when.isEmpty() ? QString() : QStringLiteral("when (") + when + QStringLiteral(") "))
                            .toUtf8());
}

inline void stopFailing(Db &db, const QString &name)
{
    if (!db.isServer())
        db.exec(Sql(QStringLiteral("drop trigger ") + name));
    else
        db.server()->script(QStringLiteral("drop function %1_fails() cascade").arg(name).toUtf8());
}

// Every row of the tables, in order of entry, as text: taken before and after a posting that
// must leave no trace.
inline QStringList tableRows(Db &db, std::initializer_list<const char *> tables)
{
    QStringList out;
    for (const char *table : tables) {
        Statement st(db, Sql(QStringLiteral("select * from %1 order by id")
                                 .arg(QLatin1String(table))));
        while (st.next()) {
            QStringList row{QLatin1String(table)};
            for (int i = 0; i < st.columnCount(); ++i)
                row << st.value(i).toString();
            out << row.join('|');
        }
    }
    return out;
}

class TestDb {
public:
    TestDb()
    {
        EXPECT_TRUE(dir.isValid());
        Paths::setProgramDir(dir.path());
        QDir(dir.path()).mkdir(QStringLiteral("数据备份库"));
        QString location = Paths::databaseFile();
        if (TestServer::enabled()) {
            schema = TestServer::createSchema();
            location = TestServer::location(schema);
        }
        QString error;
        EXPECT_TRUE(DbBuilder::createDatabase(location, &error)) << error.toStdString();
        dm = std::make_unique<DataModule>(location);
        QString why;
        EXPECT_TRUE(dm->open(&why)) << why.toStdString();
        setDM1(dm.get());
        session().clear();  // a new shop: nobody has logged in
    }
    ~TestDb()
    {
        setDM1(nullptr);
        session().clear();
        dm.reset();
        if (!schema.isEmpty())
            TestServer::dropSchema(schema);
        Paths::setProgramDir(QString());
        Clock::fix(QDateTime());
    }
    bool onServer() const { return !schema.isEmpty(); }
    Db &db() { return dm->ADOC1; }

    QTemporaryDir dir;
    QString schema;  // the server schema the database lives in; empty for a file
    std::unique_ptr<DataModule> dm;
};

// Another counter of the test's server database: a connection of its own to the shop's schema.
struct OtherCounter {
    explicit OtherCounter(const TestDb &t)
    {
        QString why;
        EXPECT_TRUE(conn.connect(TestServer::location(t.schema), &why)) << why.toStdString();
    }
    void run(const QString &sql) { conn.script(sql.toUtf8()); }
    PgConnection conn;
};
