#pragma once
// Emptying groups of tables ("数据清空"). Everything the operator ticked is cleared in one
// transaction: a failing statement leaves the database as it was. The built-in rows the program
// needs to run stay: the operator "系统管理员" with its password and permission rows, the walk-in
// member (card "0") and its level "无卡顾客". The shop row and the file's own identity are never
// touched. Row ids are not reset, so they keep giving the order of entry.
#include <QList>
#include <QString>
#include <QStringList>

class Db;

namespace DatabaseClearing {

// The six groups, in the order they are cleared.
enum class Group { Basic, Members, Purchases, Sales, Stock, Finance };

struct GroupInfo {
    Group group;
    QString box;      // the check box's object name: CB1, CB0, CB2, CB3, CB4, CB5
    QString caption;  // its caption
    QStringList statements;
};

const QList<GroupInfo> &groups();

// Every table one of the groups writes to.
QStringList tablesOf(const QList<Group> &chosen);
// Tables the clearing never empties: the shop row and the file's identity.
const QStringList &keptTables();

// Clears the chosen groups in one transaction. Throws DbError (after rolling back) on failure.
void clear(Db &db, const QList<Group> &chosen);

}  // namespace DatabaseClearing
