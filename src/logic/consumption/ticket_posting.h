#pragma once
// Saving, settling and taking back consumption tickets: the checks the ticket screen makes
// before hold and checkout, the checkout dialog's arithmetic and payment check, the posting
// itself, un-audit ("反审") and deletion from the ticket list.
//
// How a screen uses it: one call per action, then it shows the returned PostResult (message,
// caption by kind, field to focus) when it is not done.
//
//   F7 / F8          checkTicket                       -> refusal, or open checkout / hold()
//   checkout dialog  amountDue, defaultCardPayment, change, payRestInCash
//   "确定收款"        checkPayment                      -> refusal, or a Yes/No question;
//                    (print the receipt)                   Yes: focus the card payment
//                    checkout(ticket, payment)         -> next number for the ticket screen
//   close screen     discardUnsaved
//   ticket list      checkUnaudit, (ask "确定要反审此单据么？"), unaudit;
//                    (ask the delete question), deleteTicket
//
// Every writing action is a posting of the data core (Posting::run): one transaction, or a
// savepoint of the caller's; a failure at any step leaves the database as it was and comes back
// as a database-error result. Balances, points and stock are changed from their stored values
// inside that transaction, never from what a screen read earlier. The functions without a Db&
// run on DM1's connection.
//
// What checkout stores beside the ticket: the card payment (xsglz.kfk), the cash payment
// (xsglz.xjfk) and the amount due (xsglz.yse), so that un-audit gives back exactly what was
// taken: the card payment to the balance, the amount due off the total consumption.
#include "logic/consumption/ticket_numbering.h"
#include "logic/consumption/ticket_pricing.h"
#include "data/Db.h"
#include "data/Decimal.h"
#include "data/Posting.h"

#include <QString>

namespace TicketPosting {

using TicketPricing::TicketMode;

// Audit states of a ticket header (xsglz.shbj): settled is applied, held is not.
inline const QString &Settled = AuditState::Applied;
inline const QString &Held = AuditState::Unapplied;
// The note of the receivable checkout writes for a shortfall, a debt of the customer (qk > 0) or
// a refund paid out short, which the shop owes the customer (qk < 0).
inline const QString CustomerDebtNote = QStringLiteral("销售欠款");

// The ticket as the ticket screen holds it when it is held or settled.
struct Ticket {
    TicketMode mode = TicketMode::New;
    QString dh;      // ticket number
    QString rq;      // consumption date 'yyyy-mm-dd'
    QString jsr;     // employee
    QString hybm;    // member card number
    QString hymc;    // member name as shown
    QString bz;      // note
    QString zhidan;  // the logged-in operator
};

// Why an action did not (yet) go through (PostResult::reason).
enum Reason : int {
    None = 0,
    // checkTicket
    NoEmployee,     // "业务员不可为空！"
    NoMember,       // "会员不可为空！"
    WrongPassword,  // "卡密码不正确，请重新录入！"
    CardBlocked,    // "该会员卡不可用！"
    NoLines,        // "明细不可为空！"
    // checkPayment
    DueZeroButPaid,         // "应收金额为0，顾客无须支付！"
    SaleNegativePayment,    // "收款单据，顾客支付不可为负数！"
    RefundPositivePayment,  // "退款单据，顾客支付不可为正数！"
    SaleShort,    // question: Yes = pay again, No = record the customer's debt
    RefundShort,  // question: Yes = pay again, No = record the shop's debt
    // the stored ticket
    TicketMissing,   // "本单据已不存在！" (deleted meanwhile)
    AlreadySettled,  // "本单据已经审核！" (a second checkout of the same ticket)
    NumberTaken,     // "单号已经存在，请重新开单！" (a new ticket under a used number)
    AlreadyHeld,     // "本单据已经反审！"
    MemberGone,      // "会员资料不存在，不可反审！"
    InUse,           // TicketInUse: another counter shows the ticket
};

// A ticket another counter of the server shows on its ticket screen (it claims the number) can be
// neither reopened nor deleted here until that screen lets it go.
inline const QString TicketInUse = QStringLiteral("本单据正在其他收银台使用，请稍后再试！");

// The fields a refusal puts the focus on (PostResult::field).
namespace Field {
inline const QString None;
inline const QString Employee = QStringLiteral("jsr");
inline const QString CardNumber = QStringLiteral("hybm");
inline const QString Password = QStringLiteral("mm");
inline const QString CardPayment = QStringLiteral("kfk");
}  // namespace Field

// ---- before hold and checkout ---------------------------------------------------------------

// The checks of F7 and F8, in order: employee, member (exactly one card with that number, and a
// name), card password (against the stored kh.mm), card usable, at least one line.
PostResult checkTicket(Db &db, const Ticket &ticket, const QString &password);
PostResult checkTicket(const Ticket &ticket, const QString &password);

// ---- the checkout dialog ----------------------------------------------------------------------

// The proposed amount due: the ticket total rounded to one decimal (157.25 -> 157.3).
Decimal amountDue(Decimal ticketTotal);
// The card pays the whole amount due when the balance covers it, else the balance. A refund
// (due below 0) is paid back to the card in full.
Decimal defaultCardPayment(Decimal due, Decimal balance);
// card + cash - due; below 0 the customer pays short ("找零＜0：顾客欠款").
Decimal change(Decimal due, Decimal card, Decimal cash);
// "付清": the cash that settles the rest, due - card.
Decimal payRestInCash(Decimal due, Decimal card);

// "确定收款": the payment's signs against the amount due, and whether it falls short. SaleShort
// and RefundShort are questions (message = the three lines of the question); the others are
// refusals.
PostResult checkPayment(Decimal due, Decimal card, Decimal cash);

struct Payment {
    Decimal due;   // amount due as confirmed (may differ from the ticket total)
    Decimal card;  // paid from the card balance
    Decimal cash;  // paid in cash
    // The operator answered "否" to the shortfall question: the rest becomes a receivable.
    bool shortfallAccepted = false;
};

// What a shortfall leaves as a receivable: due - card - cash for a sale paid short (> 0) or a
// refund paid out short (< 0); 0 when the payment covers the amount.
Decimal receivableOf(const Payment &payment);

struct Posted {
    PostResult result;
    // The number the ticket screen goes on with: after a new ticket the saved counter plus one,
    // after a reopened ticket a fresh number. When refused (DayFull) after a new ticket, the
    // screen keeps its old number (checkout) or closes (hold), showing the refusal ("警告").
    TicketNumbering::TicketNumber next;
    Decimal receivable;  // the ysfx amount written, 0 when none
    bool ok() const { return result.ok(); }
};

// Settles the ticket in one transaction: the header "已审核" with its totals (summed from its
// lines), points, operator and the payment (kfk, xjfk, yse); one xsfx row per line; the stock of
// every line that is not a service taken out (an item no longer in sp is written there again with
// the line's category and cost, no discount flag and the negative stock); a receivable for an
// accepted shortfall; the member's points (+ the ticket's points), total consumption (+ the amount
// due) and balance (- the card payment); the ticket's own lines 'dz' -> 'yz' and, for a reopened
// ticket, its removed lines deleted. The payment is checked again: a refusal or an unanswered
// shortfall question comes back without posting anything.
Posted checkout(Db &db, const Ticket &ticket, const Payment &payment);
Posted checkout(const Ticket &ticket, const Payment &payment);

// "挂单": saves the header "未审核" (no payment, nothing posted), the ticket's own lines
// 'dz' -> 'yz' and, for a reopened ticket, its removed lines deleted.
Posted hold(Db &db, const Ticket &ticket);
Posted hold(const Ticket &ticket);

// Closing the ticket screen: the ticket's unsaved lines are deleted and its removed lines come
// back. Other tickets' lines are not touched.
PostResult discardUnsaved(Db &db, const QString &dh);
PostResult discardUnsaved(const QString &dh);

// ---- the ticket list -------------------------------------------------------------------------

// Before asking "确定要反审此单据么？": TicketMissing or AlreadyHeld ("警告"), else ok.
PostResult checkUnaudit(Db &db, const QString &dh);
PostResult checkUnaudit(const QString &dh);

// "反审": the exact way back from checkout, in one transaction. Refused (MemberGone) when no
// member has the ticket's card number and name any more. Otherwise the member's balance gets the
// card payment back, the total consumption loses the amount due and the points lose the
// ticket's points; the stock of every goods line comes back (an item no longer in sp is written
// there again, flagged and categorised "未知", with the line's cost and quantity); the ticket's
// details and receivable are deleted and the header is "未审核" again, its payment cleared.
PostResult unaudit(Db &db, const QString &dh);
PostResult unaudit(const QString &dh);

// "删除": the ticket's lines, details and receivable, then its header, in one transaction.
// Stock, balance and points stay as they are, whatever the ticket's state. Refused (InUse) while
// another counter shows the ticket.
PostResult deleteTicket(Db &db, const QString &dh);
PostResult deleteTicket(const QString &dh);

}  // namespace TicketPosting
