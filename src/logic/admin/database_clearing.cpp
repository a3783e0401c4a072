#include "logic/admin/database_clearing.h"

#include "data/Db.h"

#include <QRegularExpression>

namespace DatabaseClearing {

const QList<GroupInfo> &groups()
{
    static const QList<GroupInfo> list = {
        {Group::Basic, QStringLiteral("CB1"), QStringLiteral("清除所有基本数据（厂商、商品、员工）"),
         {QStringLiteral("delete from ghs"), QStringLiteral("delete from yg"),
          QStringLiteral("delete from sp"), QStringLiteral("delete from lb"),
          QStringLiteral("delete from dw"),
          QStringLiteral("delete from yhsz where yhmc<>'系统管理员'"),
          QStringLiteral("delete from quanxian where yh<>'系统管理员'")}},
        {Group::Members, QStringLiteral("CB0"), QStringLiteral("清除所有会员数据（会员、赠品、兑换）"),
         {QStringLiteral("delete from kh where bm<>'0'"),
          QStringLiteral("delete from dj where dj<>'无卡顾客'"), QStringLiteral("delete from czfx"),
          QStringLiteral("delete from zp"), QStringLiteral("delete from duihuan")}},
        {Group::Purchases, QStringLiteral("CB2"), QStringLiteral("清除所有采购数据（采购、退货、统计）"),
         {QStringLiteral("delete from cgfx"), QStringLiteral("delete from cgtj1")}},
        {Group::Sales, QStringLiteral("CB3"), QStringLiteral("清除所有销售数据（销售、退货、统计）"),
         {QStringLiteral("delete from xsglz"), QStringLiteral("delete from xsglc"),
          QStringLiteral("delete from xsfx"), QStringLiteral("delete from xstj1"),
          QStringLiteral("delete from xstj2")}},
        {Group::Stock, QStringLiteral("CB4"), QStringLiteral("清除所有库存数据（库存、异动明细等）"),
         {QStringLiteral("delete from rklx"), QStringLiteral("delete from rkfx"),
          QStringLiteral("update sp set kcsl=0,kcje=0")}},
        {Group::Finance, QStringLiteral("CB5"), QStringLiteral("清除所有财务数据（欠款、还款、收支）"),
         {QStringLiteral("delete from yffx"), QStringLiteral("delete from ysfx"),
          QStringLiteral("delete from fkfx"), QStringLiteral("delete from skfx"),
          QStringLiteral("delete from szxm"), QStringLiteral("delete from szfx")}},
    };
    return list;
}

const QStringList &keptTables()
{
    static const QStringList kept = {QStringLiteral("danwei"), QStringLiteral("ykt_meta")};
    return kept;
}

QStringList tablesOf(const QList<Group> &chosen)
{
    static const QRegularExpression table(QStringLiteral("^(?:delete from|update) (\\w+)"));
    QStringList out;
    for (const GroupInfo &g : groups()) {
        if (!chosen.contains(g.group))
            continue;
        for (const QString &s : g.statements) {
            const QString name = table.match(s).captured(1);
            if (!out.contains(name))
                out.append(name);
        }
    }
    return out;
}

void clear(Db &db, const QList<Group> &chosen)
{
    Transaction tx(db);
    for (const GroupInfo &g : groups()) {
        if (!chosen.contains(g.group))
            continue;
        for (const QString &s : g.statements)
            db.exec(Sql(s));
    }
    tx.commit();
}

}  // namespace DatabaseClearing
