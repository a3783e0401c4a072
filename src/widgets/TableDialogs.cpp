#include "widgets/TableDialogs.h"

#include <QHash>

namespace {

QHash<QString, TableDialogs::Opener> &registry()
{
    static QHash<QString, TableDialogs::Opener> r;
    return r;
}

}  // namespace

void TableDialogs::add(const QString &table, Opener opener)
{
    registry().insert(table, std::move(opener));
}

bool TableDialogs::has(const QString &table) { return registry().contains(table); }

bool TableDialogs::open(const QString &table, const Call &call)
{
    const auto it = registry().constFind(table);
    if (it == registry().cend() || !*it)
        return false;
    // A copy: the dialog may register more (nothing does today, but a rehash must not pull the
    // function from under its own call).
    const Opener opener = *it;
    opener(call);
    return true;
}
