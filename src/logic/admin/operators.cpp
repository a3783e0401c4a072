#include "logic/admin/operators.h"

#include "data/Db.h"

namespace Operators {

const QStringList &permissionNames()
{
    static const QStringList names = {
        QStringLiteral("系统设置"), QStringLiteral("基本资料"), QStringLiteral("采购管理"),
        QStringLiteral("消费管理"), QStringLiteral("财务管理"), QStringLiteral("库存归零"),
        QStringLiteral("显示库存价格"),
    };
    return names;
}

QString permissionHint(const QString &permission)
{
    static const QStringList hints = {
        QStringLiteral("（店铺信息，操作员与权限，数据清空）"),
        QStringLiteral("（消费项目，厂商，会员，员工，赠品）"),
        QStringLiteral("（采购商品，库存异动）"),
        QStringLiteral("（会员消费，兑换赠品）"),
        QStringLiteral("（会员充款，员工提成，应收应付，收款付款）"),
        QString(),
        QString(),
    };
    return hints.value(permissionNames().indexOf(permission));
}

QStringList permissionsOf(Db &db, const QString &name)
{
    QStringList held;
    Statement st(db, Sql(QStringLiteral("select qx from quanxian where yh=?"), {name}));
    while (st.next())
        held.append(st.text(0));
    QStringList ordered;
    for (const QString &p : permissionNames())
        if (held.contains(p))
            ordered.append(p);
    return ordered;
}

Refusal grant(Db &db, const QString &name, const QStringList &permissions)
{
    const QString who = name.trimmed();
    if (who.isEmpty())
        return Refusal::NoOperator;
    if (who == Administrator)
        return Refusal::Administrator;
    Transaction tx(db);
    db.exec(Sql(QStringLiteral("delete from quanxian where yh=?"), {who}));
    for (const QString &p : permissionNames()) {
        if (permissions.contains(p))
            db.exec(Sql(QStringLiteral("insert into quanxian (yh,qx) values(?,?)"), {who, p}));
    }
    tx.commit();
    return Refusal::None;
}

Refusal remove(Db &db, const QString &name)
{
    if (name == Administrator)
        return Refusal::Administrator;
    Transaction tx(db);
    db.exec(Sql(QStringLiteral("delete from quanxian where yh=?"), {name}));
    db.exec(Sql(QStringLiteral("delete from yhsz where yhmc=?"), {name}));
    tx.commit();
    return Refusal::None;
}

}  // namespace Operators
