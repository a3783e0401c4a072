#pragma once
// Operators (yhsz) and their permissions (quanxian). Every change that touches both tables, or
// replaces an operator's permissions, is one transaction: an operator is never left with half
// its rights.
#include <QString>
#include <QStringList>

class Db;

namespace Operators {

// The built-in operator: cannot be deleted, its permissions cannot be changed.
inline const QString Administrator = QStringLiteral("系统管理员");

// The seven permissions, in the order the permission screen's boxes and the main window use.
const QStringList &permissionNames();
// The hint shown after each permission's box (empty for the last two).
QString permissionHint(const QString &permission);

// The permissions an operator holds, in the order of permissionNames().
QStringList permissionsOf(Db &db, const QString &name);

enum class Refusal { None, NoOperator, Administrator };
// Replaces the operator's permissions with the given ones (kept in the order of
// permissionNames(); unknown names are ignored). The name is trimmed. Refuses an empty name and
// the administrator without writing. Throws DbError after rolling back when a statement fails.
Refusal grant(Db &db, const QString &name, const QStringList &permissions);

// Deletes the operator and its permission rows. Refuses the administrator.
Refusal remove(Db &db, const QString &name);

}  // namespace Operators
