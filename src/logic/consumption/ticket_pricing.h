#pragma once
// The arithmetic of a consumption ticket's lines and the line actions of the ticket screen.
//
// A line (xsglc) is priced for the ticket's member: the unit price is the list price (sp.xj)
// times the member's discount factor when the item's flag is exactly "打折", else the list price;
// amount, cost and points follow from price and quantity; gross profit is amount less cost.
// Every product is taken to four places (halves to even) and written rounded to two places
// (halves away from zero): Decimal::operator* and Decimal::round2.
//
// The pure functions (unitPrice ... applyEdit) hold the rules; the functions taking a Db& are
// what the ticket screen calls, one per action, and write the lines at once. Each of those
// that writes more than one row runs in a transaction of its own, so it must not be called
// inside another transaction. Database failures are thrown as DbError (its message() is the
// text to show).
#include "data/Db.h"
#include "data/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

namespace TicketPricing {

// The flag under which the member discount applies (sp.ztbj, copied to xsglc.zkbj). "不打折",
// "未知" and an empty flag all sell at the list price.
inline const QString Discounted = QStringLiteral("打折");
// The level of customers without a card: its members earn no points on the ticket.
inline const QString NoCardLevel = QStringLiteral("无卡顾客");
// The category of services: no stock moves for them.
inline const QString ServiceCategory = QStringLiteral("服务类");
// The walk-in member every new ticket starts with.
inline const QString WalkInCard = QStringLiteral("0");

// Line states (xsglc.bj): written on the screen but not yet saved with the ticket; saved with
// a held or settled ticket; removed from a reopened ticket until it is held or settled.
inline const QString Unsaved = QStringLiteral("dz");
inline const QString Saved = QStringLiteral("yz");
inline const QString Removed = QStringLiteral("ds");

// The ticket screen's mode (its label ST1): a new ticket, or a held ticket reopened.
enum class TicketMode { New, Reopened };
QString modeText(TicketMode mode);  // "新增" / "修改"

// Messages of the line actions.
inline const QString NoGoods = QStringLiteral("商品不可为空！");        // caption "提示"
inline const QString ZeroQuantity = QStringLiteral("数量不可为0！");    // caption "提示"

// A member as the ticket screen shows it (kh).
struct Member {
    qint64 id = 0;
    QString bm;
    QString mm;
    QString mc;
    QString dj;
    Decimal zk = Decimal::fromInt(1);
    Decimal ye;
    Decimal zjf;
    Decimal zxf;
    QString ztbj;
};

// The member with that card number when exactly one kh row has it. Otherwise none: the
// screen then shows no member (discount 1, balance and points 0) and the ticket is refused.
std::optional<Member> findMember(Db &db, const QString &bm);

// An item as the ticket prices it (sp).
struct Goods {
    QString lb;
    QString txm;
    QString ppgg;
    QString dw;
    QString ztbj;
    Decimal xj;    // list price
    Decimal kcjg;  // unit cost
    Decimal jfjs;  // points per yuan
};

// The item whose code is exactly txm, when exactly one sp row has it (a partial code finds
// nothing).
std::optional<Goods> findGoods(Db &db, const QString &txm);

// One ticket line (xsglc).
struct Line {
    qint64 id = 0;
    QString dh;
    QString bj;
    QString lb;
    QString txm;
    QString ppgg;
    QString dw;
    QString zkbj;
    Decimal sl;
    Decimal yjg;
    Decimal zk;
    Decimal jg;
    Decimal je;
    Decimal jfjs;
    Decimal bcjf;
    Decimal cbjg;
    Decimal cbje;
    Decimal maoli;
};

// ---- the rules ------------------------------------------------------------------------------

// round2(yjg x zk) when zkbj is "打折", else yjg.
Decimal unitPrice(Decimal yjg, Decimal zk, const QString &zkbj);
// False for the level "无卡顾客".
bool earnsPoints(const QString &level);
// round2(price x quantity): the amount the line-edit dialog shows while typing.
Decimal lineAmount(Decimal price, Decimal quantity);

// A new line of quantity 1 for the item, priced for a member of discount zk and that level.
Line priceNewLine(const Goods &goods, Decimal zk, const QString &level);
// Prices an existing line again for another member: zk, jg, je, bcjf and maoli change; the
// cost stays. A price typed in the line-edit dialog is replaced.
void reprice(Line &line, Decimal zk, const QString &level);
// The line-edit dialog's values: quantity and price taken to two places, amount round2(price x
// quantity), cost round2(unit cost x quantity), points round2(amount x points factor) (the
// dialog does not withhold points from customers without a card), gross profit.
void applyEdit(Line &line, Decimal sl, Decimal jg);
// The same with the amount the dialog showed, which is what is written (quantity 3 at 10.005
// shows and keeps 30.02, though the price is kept as 10.01).
void applyEdit(Line &line, Decimal sl, Decimal jg, Decimal je);

// The dialog's two modes (its ST1): "xgsl" changes the quantity, "xgjg" the price.
enum class EditMode { Quantity, Price };
// ZeroQuantity when the quantity dialog is given 0, else empty. The price dialog accepts 0.
QString checkEdit(EditMode mode, Decimal sl);

// ---- the ticket screen's line actions ------------------------------------------------------

// The ticket's lines as its grid shows them: every line of dh not removed, in order of entry.
QList<Line> lines(Db &db, const QString &dh);

// Sums of quantity, amount and points over those lines (the screen's E1, E2 and bcjf).
struct Totals {
    Decimal sl;
    Decimal je;
    Decimal bcjf;
};
Totals totals(Db &db, const QString &dh);
// The same sums over lines already read.
Totals totalsOf(const QList<Line> &lines);

struct Added {
    qint64 id = 0;    // the new line's id
    QString refusal;  // NoGoods when no item was given
    bool ok() const { return refusal.isEmpty(); }
};
// F9 / the goods picker: appends an unsaved ("dz") line of quantity 1 for the item.
Added addLine(Db &db, const QString &dh, const Goods &goods, Decimal zk, const QString &level);

// The member of the ticket changed: prices every line of dh again for the new member (one
// transaction). Returns how many lines were priced.
int repriceLines(Db &db, const QString &dh, Decimal zk, const QString &level);

// "保存" of the line-edit dialog: checks (ZeroQuantity) and writes quantity, price, amount,
// cost, points and gross profit of the line. Returns the refusal, empty when saved; a line
// that no longer exists is left alone.
QString saveLineEdit(Db &db, qint64 lineId, EditMode mode, Decimal sl, Decimal jg,
                     std::optional<Decimal> je = std::nullopt);

// F10: a line of a new ticket is deleted; a line of a reopened ticket is marked removed
// ("ds") until the ticket is held or settled (or comes back when the screen closes).
void removeLine(Db &db, qint64 lineId, TicketMode mode);

}  // namespace TicketPricing
