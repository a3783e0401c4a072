#pragma once
// Putting money on a member's card and taking it off again: saving a top-up (a negative amount
// is a withdrawal), changing an un-audited one, un-auditing ("反审") and deleting.
//
// How the top-up dialog and list use it:
//
//   保存      check(db, entry)                  -> refusal (message, focus field), or
//             (print the receipt, which may fail: then nothing is saved)
//             add(db, entry) / modify(db, id, entry)
//   反审      checkUnaudit(db, id), ask "确定要反审么？", unaudit(db, id)
//   删除      ask "确定要删除么？", remove(db, id)
//
// Every writing call runs in one transaction of its own (or a savepoint of the caller's): the
// row and the balance change together or not at all, and the balance moves from its stored value
// (ye = ye + je), never from what the dialog showed. The checks run again inside the
// transaction, so a stale dialog cannot save what a fresh one would refuse.
//
// Invariant kept: a member's balance holds the amount of every "已审核" top-up of that card.
// Deleting a top-up never touches the balance, whatever its state.
#include "data/Db.h"
#include "data/Decimal.h"
#include "data/Posting.h"

#include <QString>
#include <optional>

namespace TopUps {

// Refusals, as PostResult::reason.
enum Reason {
    None = 0,
    NotANumber,       // the amount does not read as a number ("本次充款必须是有效的数字！")
    NoMember,         // "会员不可为空！" (field "hybm")
    WrongPassword,    // "卡密码不正确，请重新录入！" (field "mm")
    ZeroAmount,       // "本次充款不可为零！" (field "je")
    NoEmployee,       // "经办人不可为空！" (field "jsr")
    RowMissing,       // the top-up was deleted meanwhile
    AlreadyApplied,   // "审核数据不可修改，请先反审！" (a modify of an audited row)
    AlreadyUnapplied, // "数据已经反审！"
};

// The dialog's values as typed.
struct Entry {
    QString rq;        // date 'yyyy-mm-dd'
    QString hybm;      // card number
    QString password;  // card password as typed
    QString amount;    // "本次充款" as typed
    QString jsr;       // employee
    QString bz;        // note
};

// The member a card number names: exactly one kh row with that bm, else none.
struct Member {
    qint64 id = 0;
    QString bm;
    QString mc;
    QString mm;
    Decimal ye;
};
std::optional<Member> findMember(Db &db, const QString &bm);

// The amount text as it is saved: "-" alone becomes "0", more than two decimals are rounded to
// two ("12.345" -> "12.35"). Anything else comes back as typed.
QString normalizedAmount(const QString &typed);
// The amount's value after normalizing; nothing when it does not read as a number.
std::optional<Decimal> amountOf(const QString &typed);

// The save's checks, in order: the amount reads as a number, member, password, amount not 0,
// employee. The card's state ("不可用") is not examined. Done, or the refusal.
PostResult check(Db &db, const Entry &entry);

// "新增": a "已审核" row with the member's name, and the member's balance raised by the amount.
// PostResult::id is the new row.
PostResult add(Db &db, const Entry &entry);
// "修改" of an un-audited row: its columns written, "已审核" again, and the balance of the
// member now named raised by the (possibly new) amount. Refused when the row is gone or was
// audited meanwhile.
PostResult modify(Db &db, qint64 id, const Entry &entry);

// Before asking "确定要反审么？": RowMissing or AlreadyUnapplied ("警告"), else done.
PostResult checkUnaudit(Db &db, qint64 id);
// "反审": the member with the row's card number (when there is exactly one) loses the row's
// amount; the row becomes "未审核".
PostResult unaudit(Db &db, qint64 id);
// "删除": the row goes; the balance stays as it is.
PostResult remove(Db &db, qint64 id);

}  // namespace TopUps
