#pragma once
// What the two account lists (top-ups, redemptions) share: reading the list again after a posting
// with the row kept current, and the un-audit command's guards and question around the posting.
#include "data/Posting.h"
#include "data/Sql.h"

#include <functional>

class ListScreen;

namespace AccountList {

// Reads the list again with `where` (totals and rows), keeps its sort and makes row `id`
// current. A database failure is shown.
void reread(ListScreen &list, const Where &where, qint64 id);

// "反审": "数据表未打开，请先查询！" / "没有数据可反审，请先查询！" without rows; then the
// checks before the question (askFirst false) or after it (askFirst true), "确定要反审么？", the
// posting, and the list read again.
void unaudit(ListScreen &list, const Where &where, bool askFirst,
             const std::function<PostResult(Db &, qint64)> &check,
             const std::function<PostResult(Db &, qint64)> &post);

// "删除" of the current row through the posting; the row leaves the list when it went.
void remove(ListScreen &list, const std::function<PostResult(Db &, qint64)> &post);

}  // namespace AccountList
