#pragma once
// The two stock documents: purchase lines (cgfx, a negative quantity returns goods to the
// supplier) and stock changes (rkfx, a negative quantity lowers the stock). A line is
// "已审核" while it is in stock and "未审核" once "反审" has taken it back out; only then may it
// be modified, and saving applies it again. Deleting a line never touches stock.
//
// A purchase buys at the moving average cost (StockLedger::purchase); a stock change moves at
// the goods' unchanged cost (StockLedger::move). Their take-backs are the same rules with the
// quantity and amount negated; a goods row that no longer exists is written again, flagged
// "未知" (a purchase take-back also categorises it "未知", a stock change keeps its category).
#include "data/Db.h"
#include "data/Decimal.h"
#include "data/Posting.h"

#include <QString>

namespace StockDocuments {

enum class Kind { Purchase, Change };

// The table of the kind: "cgfx" or "rkfx".
QString tableOf(Kind kind);

enum Reason {
    LineGone = 1,       // "本数据已不存在！"
    AlreadyApplied,     // "审核数据不可修改，请先反审！"
    AlreadyTakenBack,   // "数据已经反审！"
};

// One line as a dialog writes it. `party` is the supplier (cgfx.ghs) or the reason (rkfx.lx).
struct Line {
    QString rq;
    QString party;
    QString jsr;
    QString lb;
    QString txm;
    QString ppgg;
    QString dw;
    Decimal jg;
    Decimal sl;
    Decimal je;
    QString bz;
};

// Applies the stored line `id` to stock and marks it "已审核", inside the caller's transaction.
// Refused when the stored line is already "已审核" (saved from another window meanwhile):
// applying it twice would count it twice.
PostResult apply(Db &db, Kind kind, qint64 id);

// Only the stock side of apply(): the stored line as it is now goes into stock. For the dialog
// that writes the line and its state itself and has checked the state it had before.
PostResult applyToStock(Db &db, Kind kind, qint64 id);

// Writes a new line and applies it, in one transaction; the result carries the line's id.
PostResult add(Db &db, Kind kind, const Line &line);

// "反审": the stored state decides. A line no longer there: "本数据已不存在！"; already taken
// back: "数据已经反审！" (both "警告").
PostResult checkUnaudit(Db &db, Kind kind, qint64 id);
// Takes the line back out of stock and marks it "未审核", in one transaction.
PostResult unaudit(Db &db, Kind kind, qint64 id);

}  // namespace StockDocuments
