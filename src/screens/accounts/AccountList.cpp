/*
 * Runs the commands the top-up and redemption lists share, each against the data module's ADOC1
 * connection with posting functions passed in by the caller. unaudit checks the dataset, runs the
 * check and the question in the order the caller picks, posts, and then calls reread so the list
 * shows the stored result with the same row current. remove posts first and only then drops the
 * row from the dataset. A refused posting is shown through Posting::show and ends the command.
 */
#include "screens/accounts/AccountList.h"

#include "data/DataModule.h"
#include "data/Messages.h"
#include "widgets/ListScreen.h"

namespace AccountList {

void reread(ListScreen &list, const Where &where, qint64 id)
{
    try {
        // rereadAt gets the requery as a callback, so it can run the query and then find row id
        // again; a DbError from either step is shown as an error and not thrown on.
        list.rereadAt(id, [&] { list.requery(where); });
    } catch (const DbError &e) {
        Messages::error(e.message(), &list);
    }
}

void unaudit(ListScreen &list, const Where &where, bool askFirst,
             const std::function<PostResult(Db &, qint64)> &check,
             const std::function<PostResult(Db &, qint64)> &post)
{
    Dataset &ds = list.dataset();
    if (!ds.isActive()) {
        Messages::warning(QStringLiteral("数据表未打开，请先查询！"), &list);
        return;
    }
    if (ds.isEmpty()) {
        Messages::warning(QStringLiteral("没有数据可反审，请先查询！"), &list);
        return;
    }
    // The id is read before any question is asked, so the check and the posting both use the row
    // that was current when the command started.
    const qint64 id = ds.integer(QStringLiteral("id"));
    Db &db = DM1().ADOC1;
    auto ask = [&] {
        return Messages::ask(QStringLiteral("确定要反审么？"), Messages::Buttons::OkCancel, &list);
    };
    // With askFirst true a cancel ends the command before the check; with it false the check comes
    // first, so the operator is never asked about a row it refuses.
    if (askFirst && !ask())
        return;
    // The stored state decides, not the row as the list read it.
    if (const PostResult r = check(db, id); !r.ok()) {
        Posting::show(r, &list);
        return;
    }
    if (!askFirst && !ask())
        return;
    if (const PostResult r = post(db, id); !r.ok()) {
        Posting::show(r, &list);
        return;
    }
    reread(list, where, id);
}

void remove(ListScreen &list, const std::function<PostResult(Db &, qint64)> &post)
{
    Dataset &ds = list.dataset();
    // No active or empty guard here; the posting gets whatever id the current row holds.
    const PostResult r = post(DM1().ADOC1, ds.integer(QStringLiteral("id")));
    if (!r.ok()) {
        Posting::show(r, &list);
        return;
    }
    // The row is gone already; this takes it out of the list and keeps the others.
    ds.remove();
}

}  // namespace AccountList
