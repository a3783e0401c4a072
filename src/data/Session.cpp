/*
 * Holds the logged-in operator and the permissions read from quanxian, one lookup per permission
 * name, in a single Session for the program.
 */
#include "data/Session.h"

#include "data/DataModule.h"

const QStringList &Session::permissionNames()
{
    // Made on the first call; beginFromDatabase asks for each name in this order.
    static const QStringList names = {
        QStringLiteral("系统设置"), QStringLiteral("基本资料"), QStringLiteral("采购管理"),
        QStringLiteral("消费管理"), QStringLiteral("财务管理"), QStringLiteral("库存归零"),
        QStringLiteral("显示库存价格"),
    };
    return names;
}

void Session::begin(const QString &operatorName, const QSet<QString> &held)
{
    operator_ = operatorName;
    held_ = held;
}

void Session::beginFromDatabase(DataModule &dm, const QString &operatorName, QString *error)
{
    QSet<QString> held;
    Dataset &rights = dm.AQquanxian1;
    for (const QString &permission : permissionNames()) {
        try {
            rights.rebuild(Sql(QStringLiteral("select * from quanxian where yh=? and qx=?"),
                               {operatorName, permission}));
            // Any matching row means the permission is held.
            if (!rights.isEmpty())
                held.insert(permission);
        } catch (const DbError &e) {
            // Only the first error is kept, and only if *error started empty; the session still
            // begins with what was read.
            if (error && error->isEmpty())
                *error = e.message();
        }
    }
    begin(operatorName, held);
}

void Session::clear()
{
    operator_.clear();
    held_.clear();
}

Dataset &Session::shop() const { return DM1().shop(); }

QString Session::shopText(const QString &field) const { return shop().text(field); }

Session &session()
{
    // One instance for the program, made on the first call.
    static Session s;
    return s;
}
