#pragma once
// Members exchanging points for gifts: saving a redemption (points off the member, gifts out of
// stock), changing an un-audited one, un-auditing ("反审": points and gifts come back) and
// deleting.
//
//   保存      check(db, entry) -> refusal (message, focus field), or add / modify
//   反审      checkUnaudit(db, id), ask "确定要反审么？", unaudit(db, id)
//   删除      ask "确定要删除么？", remove(db, id)
//
// The points a redemption takes are worked out here at save, from the gift's stored points per
// unit and the quantity, and checked against the member's stored points inside the transaction:
// what the dialog showed as "本次扣分" is never trusted, so a gift changed after the quantity was
// typed, or points spent at a second counter meanwhile, cannot let more gifts go than the points
// pay for. Points and stock change from their stored values, and every writing call is one
// transaction: all of it or nothing.
//
// Stock and un-audit mirror each other exactly: a redemption of a gift that is no longer in zp
// writes the gift again with the negative quantity (price and value 0), as un-audit writes a
// missing gift again with the quantity it gives back. So un-audit never brings stock that was
// never taken.
#include "data/Db.h"
#include "data/Decimal.h"
#include "data/Posting.h"

#include <QString>
#include <optional>

namespace Redemptions {

enum Reason {
    None = 0,
    NotANumber,        // the quantity does not read as a number (field "sl")
    NoMember,          // "会员不可为空！" (field "hybm")
    NotEnoughPoints,   // "积分不够，不可兑换！" (field "hybm")
    NoEmployee,        // "经办人不可为空！" (field "jsr")
    NoGift,            // "品名规格型号不可为空！" (field "ppgg")
    ZeroQuantity,      // "数量不可为0！" (field "sl")
    RowMissing,        // deleted meanwhile
    AlreadyApplied,    // "审核数据不可修改，请先反审！"
    AlreadyUnapplied,  // "数据已经反审！"
    MemberGone,        // "会员资料不存在，不可反审！"
};

// The dialog's values. The quantity is as typed; the gift is named by code, name and unit.
struct Entry {
    QString rq;
    QString hybm;
    QString jsr;
    QString txm;
    QString ppgg;
    QString dw;
    Decimal jfjs;      // points per unit as the dialog shows them (used when the gift is gone)
    QString quantity;  // "兑换数量" as typed
    QString bz;
};

struct Member {
    qint64 id = 0;
    QString bm;
    QString mc;
    Decimal zjf;
};
// Exactly one kh row with that card number, else none.
std::optional<Member> findMember(Db &db, const QString &bm);

struct Gift {
    qint64 id = 0;
    QString txm;
    QString ppgg;
    QString dw;
    Decimal sl;
    Decimal jg;
    Decimal jfjs;
};
// The gift the code names in the dialog: exactly one zp row with that txm.
std::optional<Gift> findGiftByCode(Db &db, const QString &txm);
// The gift stock moves on: the first zp row with that code, name and unit.
std::optional<Gift> findGift(Db &db, const QString &txm, const QString &ppgg, const QString &dw);

// "本次扣分": round2(points per unit x quantity).
Decimal pointsFor(Decimal jfjs, Decimal quantity);
// The quantity's value with more than two decimals rounded; nothing when it is not a number.
std::optional<Decimal> quantityOf(const QString &typed);

// What a save would take.
struct Taken {
    Decimal jfjs;  // from the stored gift, or the dialog's when the gift is gone
    Decimal sl;
    Decimal bcjf;
};

// The save's checks in order: quantity reads as a number, member, points, employee, gift name,
// quantity not 0. The points are computed from the stored gift and checked against the stored
// points. Done, or the refusal.
PostResult check(Db &db, const Entry &entry);

// "新增": the row "已审核", the member's points lowered, the gift's stock lowered (or the gift
// written again with the negative quantity). PostResult::id is the new row.
PostResult add(Db &db, const Entry &entry);
// "修改" of an un-audited row: written again and applied.
PostResult modify(Db &db, qint64 id, const Entry &entry);

PostResult checkUnaudit(Db &db, qint64 id);
// "反审": refused when no member has the card number any more; otherwise the points and the
// quantity come back (a gift no longer there is written again with the quantity, price and value
// 0) and the row becomes "未审核".
PostResult unaudit(Db &db, qint64 id);
// "删除": points and stock stay as they are.
PostResult remove(Db &db, qint64 id);

}  // namespace Redemptions
