/*
 * Runs the member consumption ticket screen: a header of employee, date, number and member card, a
 * grid of the ticket's lines as stored in the database, and an entry row that rings up goods.
 * Every change to the lines goes to the database first, through adding, removing, the edit dialog
 * or repricing, and reloadLines then rebuilds lines_, the grid and the totals from it. The number
 * on screen is recorded in claimed_; showNumber releases the previous one when another replaces
 * it, and closing or destruction releases the last one. Unsaved lines of the shown number are
 * discarded before a new or reopened ticket and on close. One event filter on the children routes
 * function keys, Return and double-clicks, so the shortcuts work from any field.
 */
#include "screens/consumption/Utjxsd1.h"

#include "screens/consumption/Usp3.h"
#include "screens/consumption/Uxgxsmx1.h"
#include "screens/consumption/Uxzxs1.h"
#include "screens/consumption/Uzhaoling1.h"
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Messages.h"
#include "screens/master/Ukh2.h"
#include "screens/master/Uyg2.h"
#include "data/Session.h"
#include "screens/shell/Screens.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

using namespace TicketPricing;
namespace TP = TicketPosting;

namespace {

// Shown when a delete is asked for on an empty grid; NoLinesToEdit plays the same part for the
// quantity and price edits.
const QString NoLinesToDelete = QStringLiteral("没有明细可删除！");
const QString NoLinesToEdit = QStringLiteral("没有明细可修改！");
const QString AskDelete = QStringLiteral("确定要删除此明细么？");
// Compared with the card state shown in ztbj; a card in this state may not have goods rung up for
// it.
const QString CardBlocked = QStringLiteral("不可用");

// Every query, posting, claim and release on this screen goes through this one connection of the
// data module.
Db &db() { return DM1().ADOC1; }

// Read-only fields take focus only by click, so Tab passes over them, and they get a grey look; a
// width of 0 keeps the default minimum width.
QLineEdit *makeEdit(QWidget *parent, const QString &name, const QString &hint, bool readOnly,
                    int width = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(hint);
    e->setToolTip(hint);
    e->setPlaceholderText(hint);
    e->setReadOnly(readOnly);
    if (readOnly) {
        e->setFocusPolicy(Qt::ClickFocus);
        e->setStyleSheet(QStringLiteral("QLineEdit{background:#f2f4f7;color:#1d2b3a;}"));
    }
    if (width > 0)
        e->setMinimumWidth(width);
    return e;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption,
                        const QString &hint = {})
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    if (!hint.isEmpty()) {
        b->setToolTip(hint);
        b->setAccessibleDescription(hint);
    }
    b->setFocusPolicy(Qt::NoFocus);  // the keys work from every field; buttons never take focus
    return b;
}

QLabel *caption(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QString operatorName() { return session().operatorName(); }

}  // namespace

Ftjxsd1::Ftjxsd1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ftjxsd1"));
    setWindowTitle(QStringLiteral("新增会员消费单"));
    buildUi();
}

Ftjxsd1::~Ftjxsd1()
{
    // A screen torn down without a close event still must not leave unsaved lines behind.
    if (!closed_)
        discardCurrent();
    if (!claimed_.isEmpty())
        db().release(claimed_);
}

void Ftjxsd1::buildUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(6);

    // Command bar.
    auto *commands = new QHBoxLayout;
    // The captions name the keys that handleKey maps to the same slots, so a button and its key
    // run the same method.
    BB1 = makeButton(this, QStringLiteral("BB1"), QStringLiteral("取单-F5"), QStringLiteral("打开挂单"));
    BB2 = makeButton(this, QStringLiteral("BB2"), QStringLiteral("开单-F6"), QStringLiteral("新增单据"));
    BB4 = makeButton(this, QStringLiteral("BB4"), QStringLiteral("结帐-F7"),
                     QStringLiteral("正式保存并审核，收款，过帐"));
    BB5 = makeButton(this, QStringLiteral("BB5"), QStringLiteral("挂单-F8"),
                     QStringLiteral("临时保存不审核，不收款，不过帐"));
    BB6 = makeButton(this, QStringLiteral("BB6"), QStringLiteral("关闭-ESC"));
    for (QPushButton *b : {BB1, BB2, BB4, BB5, BB6}) {
        b->setMinimumSize(96, 34);
        commands->addWidget(b);
    }
    BB4->setStyleSheet(QStringLiteral("QPushButton{font-weight:bold;color:#0b5d1e;}"));
    commands->addStretch();
    auto *title = new QLabel(QStringLiteral("会员消费单"), this);
    QFont tf = title->font();
    tf.setPointSize(tf.pointSize() + 8);
    tf.setBold(true);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color:#1f3b63;"));
    commands->addWidget(title);
    auto *unaudited = new QLabel(QStringLiteral("未审核"), this);
    unaudited->setStyleSheet(QStringLiteral("color:red;font-weight:bold;"));
    commands->addWidget(unaudited);
    // ST1 shows the mode and is rewritten whenever newTicket or reopen switches mode_.
    ST1 = new QLabel(modeText(TicketMode::New), this);
    ST1->setObjectName(QStringLiteral("ST1"));
    ST1->setStyleSheet(QStringLiteral("color:#1f3b63;font-weight:bold;"));
    commands->addWidget(ST1);
    outer->addLayout(commands);

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    outer->addWidget(rule);

    // Header.
    auto *head = new QGridLayout;
    head->setHorizontalSpacing(6);
    head->setVerticalSpacing(6);
    jsr = makeEdit(this, QStringLiteral("jsr"), QStringLiteral("员工姓名"), true, 110);
    // Although read-only, jsr takes keyboard focus so that Return or a double-click in it can open
    // the employee picker.
    jsr->setFocusPolicy(Qt::StrongFocus);
    SBjsr = makeButton(this, QStringLiteral("SBjsr"), QStringLiteral("…"), QStringLiteral("选择业务员"));
    SBjsr->setAccessibleName(QStringLiteral("选择业务员"));
    SBjsr->setFixedWidth(28);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setAccessibleName(QStringLiteral("销售日期"));
    DateTimePicker1->setToolTip(QStringLiteral("销售日期"));
    dh = makeEdit(this, QStringLiteral("dh"), QStringLiteral("单号"), true, 140);

    hybm = makeEdit(this, QStringLiteral("hybm"), QStringLiteral("会员卡号"), false, 110);
    SBhybm = makeButton(this, QStringLiteral("SBhybm"), QStringLiteral("…"), QStringLiteral("选择会员"));
    SBhybm->setAccessibleName(QStringLiteral("选择会员"));
    SBhybm->setFixedWidth(28);
    // The card password is not part of the ticket header; checkTicket gets it alongside the header
    // when holding or checking out.
    mm = makeEdit(this, QStringLiteral("mm"), QStringLiteral("录入卡密码"), false, 90);
    mm->setEchoMode(QLineEdit::Password);
    hymc = makeEdit(this, QStringLiteral("hymc"), QStringLiteral("会员姓名"), true);
    ye = makeEdit(this, QStringLiteral("ye"), QStringLiteral("卡内余额"), true);
    dj = makeEdit(this, QStringLiteral("dj"), QStringLiteral("会员等级"), true);
    zk = makeEdit(this, QStringLiteral("zk"), QStringLiteral("会员折扣"), true);
    bz = makeEdit(this, QStringLiteral("bz"), QStringLiteral("备注"), false);
    ztbj = makeEdit(this, QStringLiteral("ztbj"), QStringLiteral("卡状态"), true);
    zjf = makeEdit(this, QStringLiteral("zjf"), QStringLiteral("原积分"), true);
    bcjf = makeEdit(this, QStringLiteral("bcjf"), QStringLiteral("本次积分"), true);

    // The edit takes all spare width, and the picker button, when given, sits at its fixed width
    // to the right.
    auto pair = [this](QLineEdit *edit, QPushButton *button) {
        auto *box = new QHBoxLayout;
        box->setSpacing(2);
        box->addWidget(edit, 1);
        if (button)
            box->addWidget(button);
        return box;
    };
    head->addWidget(caption(this, QStringLiteral("员工姓名")), 0, 0);
    head->addLayout(pair(jsr, SBjsr), 0, 1);
    head->addWidget(caption(this, QStringLiteral("销售日期")), 0, 2);
    head->addWidget(DateTimePicker1, 0, 3);
    head->addWidget(caption(this, QStringLiteral("单号")), 0, 4);
    head->addWidget(dh, 0, 5, 1, 3);

    head->addWidget(caption(this, QStringLiteral("会员卡号")), 1, 0);
    head->addLayout(pair(hybm, SBhybm), 1, 1);
    head->addWidget(caption(this, QStringLiteral("卡密码")), 1, 2);
    head->addWidget(mm, 1, 3);
    head->addWidget(caption(this, QStringLiteral("会员姓名")), 1, 4);
    head->addWidget(hymc, 1, 5);
    head->addWidget(caption(this, QStringLiteral("卡内余额")), 1, 6);
    head->addWidget(ye, 1, 7);

    head->addWidget(caption(this, QStringLiteral("会员等级")), 2, 0);
    head->addWidget(dj, 2, 1);
    head->addWidget(caption(this, QStringLiteral("会员折扣")), 2, 2);
    head->addWidget(zk, 2, 3);
    head->addWidget(caption(this, QStringLiteral("卡状态")), 2, 4);
    head->addWidget(ztbj, 2, 5);
    head->addWidget(caption(this, QStringLiteral("原积分")), 2, 6);
    head->addWidget(zjf, 2, 7);

    head->addWidget(caption(this, QStringLiteral("备注")), 3, 0);
    head->addWidget(bz, 3, 1, 1, 5);
    head->addWidget(caption(this, QStringLiteral("本次积分")), 3, 6);
    head->addWidget(bcjf, 3, 7);
    // Only the field columns stretch; the caption columns stay at their text width.
    for (int c : {1, 3, 5, 7})
        head->setColumnStretch(c, 1);
    outer->addLayout(head);

    // Lines.
    DBGrid1 = new QTableWidget(0, 6, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("消费明细"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("消费项目"),
                                        QStringLiteral("单位"), QStringLiteral("数量"),
                                        QStringLiteral("单价"), QStringLiteral("金额")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(24);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    const int widths[] = {120, 240, 60, 80, 90, 100};
    for (int c = 0; c < 6; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    outer->addWidget(DBGrid1, 1);

    // Item entry and totals.
    auto *entry = new QHBoxLayout;
    entry->setSpacing(6);
    txm = makeEdit(this, QStringLiteral("txm"), QStringLiteral("编码"), false, 130);
    SBtxm = makeButton(this, QStringLiteral("SBtxm"), QStringLiteral("…"), QStringLiteral("选择商品"));
    SBtxm->setAccessibleName(QStringLiteral("选择商品"));
    SBtxm->setFixedWidth(28);
    ppgg = makeEdit(this, QStringLiteral("ppgg"), QStringLiteral("项目"), true, 160);
    SB1 = makeButton(this, QStringLiteral("SB1"), QStringLiteral("F9"), QStringLiteral("增明细"));
    SB2 = makeButton(this, QStringLiteral("SB2"), QStringLiteral("F10"), QStringLiteral("删明细"));
    SB3 = makeButton(this, QStringLiteral("SB3"), QStringLiteral("F11"), QStringLiteral("改数量"));
    SB4 = makeButton(this, QStringLiteral("SB4"), QStringLiteral("F12"), QStringLiteral("改价格"));
    // E1 and E2 are filled only by reloadLines, from the totals of the loaded lines.
    E1 = makeEdit(this, QStringLiteral("E1"), QStringLiteral("总数量:"), true, 70);
    E2 = makeEdit(this, QStringLiteral("E2"), QStringLiteral("总金额:"), true, 100);
    QFont big = E2->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    E1->setFont(big);
    E2->setFont(big);
    E2->setStyleSheet(QStringLiteral("QLineEdit{background:#fff8e1;color:#b00020;}"));
    entry->addWidget(caption(this, QStringLiteral("编码")));
    entry->addLayout(pair(txm, SBtxm));
    entry->addWidget(caption(this, QStringLiteral("项目")));
    entry->addWidget(ppgg, 1);
    for (QPushButton *b : {SB1, SB2, SB3, SB4}) {
        b->setFixedWidth(48);
        entry->addWidget(b);
    }
    entry->addSpacing(12);
    entry->addWidget(caption(this, QStringLiteral("总数量:")));
    entry->addWidget(E1);
    entry->addWidget(caption(this, QStringLiteral("总金额:")));
    entry->addWidget(E2);
    outer->addLayout(entry);

    connect(BB1, &QPushButton::clicked, this, &Ftjxsd1::openHeldTickets);
    connect(BB2, &QPushButton::clicked, this, &Ftjxsd1::newTicket);
    connect(BB4, &QPushButton::clicked, this, &Ftjxsd1::checkoutTicket);
    connect(BB5, &QPushButton::clicked, this, &Ftjxsd1::holdTicket);
    connect(BB6, &QPushButton::clicked, this, &Ftjxsd1::closeScreen);
    connect(SB1, &QPushButton::clicked, this, &Ftjxsd1::addLine);
    connect(SB2, &QPushButton::clicked, this, &Ftjxsd1::deleteLine);
    connect(SB3, &QPushButton::clicked, this, [this] { editLine(EditMode::Quantity); });
    connect(SB4, &QPushButton::clicked, this, [this] { editLine(EditMode::Price); });
    connect(SBjsr, &QPushButton::clicked, this, &Ftjxsd1::pickEmployee);
    connect(SBhybm, &QPushButton::clicked, this, &Ftjxsd1::pickMember);
    connect(SBtxm, &QPushButton::clicked, this, &Ftjxsd1::openGoodsPicker);
    // Typing a card number reprices the existing lines at the new member's discount. Code that
    // sets hybm blocks this signal and calls reloadMember(false) itself, so a new or reopened
    // ticket is not repriced.
    connect(hybm, &QLineEdit::textChanged, this, [this] { reloadMember(true); });
    // Each keystroke looks the code up again; ppgg shows the match or empties when there is none.
    connect(txm, &QLineEdit::textChanged, this, &Ftjxsd1::lookUpItem);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this,
            [this] { editLine(EditMode::Quantity); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("删除明细"), this, &Ftjxsd1::deleteLine);
        menu.addAction(QStringLiteral("改数量"), this, [this] { editLine(EditMode::Quantity); });
        menu.addAction(QStringLiteral("改价格"), this, [this] { editLine(EditMode::Price); });
        menu.exec(DBGrid1->viewport()->mapToGlobal(pos));
    });

    // The keys belong to the whole window, whichever control has the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    installEventFilter(this);
    setMinimumSize(820, 520);
    resize(900, 600);
}

// ---- state -----------------------------------------------------------------------------------

Decimal Ftjxsd1::discount() const { return member_ ? member_->zk : Decimal::fromInt(1); }
QString Ftjxsd1::level() const { return member_ ? member_->dj : QString(); }

// Builds the header that checkTicket and hold work on from the fields as shown, with the date in
// the database's format and the session operator as its maker.
TicketPosting::Ticket Ftjxsd1::ticket() const
{
    TP::Ticket t;
    t.mode = mode_;
    t.dh = dh->text();
    t.rq = Clock::dbDate(DateTimePicker1->date());
    t.jsr = jsr->text();
    t.hybm = hybm->text();
    t.hymc = hymc->text();
    t.bz = bz->text();
    t.zhidan = operatorName();
    return t;
}

// A failed lookup counts as no member: name, state and level are cleared, the password is dropped,
// and zk, ye and zjf fall back to 1, 0 and 0. Lines are repriced only when asked and there are
// lines, and the grid is rebuilt in every case so the totals follow the member.
void Ftjxsd1::reloadMember(bool reprice)
{
    try {
        member_ = findMember(db(), hybm->text());
    } catch (const DbError &e) {
        member_.reset();
        Messages::error(e.message(), this);
    }
    if (member_) {
        hymc->setText(member_->mc);
        ye->setText(member_->ye.plain());
        dj->setText(member_->dj);
        zk->setText(member_->zk.plain());
        ztbj->setText(member_->ztbj);
        zjf->setText(member_->zjf.plain());
    } else {
        hymc->clear();
        ztbj->clear();
        dj->clear();
        mm->clear();
        zk->setText(QStringLiteral("1"));
        ye->setText(QStringLiteral("0"));
        zjf->setText(QStringLiteral("0"));
    }
    if (reprice && !lines_.isEmpty()) {
        try {
            repriceLines(db(), dh->text(), discount(), level());
        } catch (const DbError &e) {
            Messages::error(e.message(), this);
        }
    }
    reloadLines();
}

void Ftjxsd1::lookUpItem()
{
    try {
        entry_ = findGoods(db(), txm->text());
    } catch (const DbError &e) {
        entry_.reset();
        Messages::error(e.message(), this);
    }
    ppgg->setText(entry_ ? entry_->ppgg : QString());
}

void Ftjxsd1::clearEntry()
{
    txm->clear();  // the lookup clears the item
    entry_.reset();
    ppgg->clear();
}

// Rebuilds the grid from the stored lines of the shown number; with no number, or on a database
// error, the grid ends up empty. The old current row is kept within the new range: with 3 lines a
// kept row of 5 becomes 2, and a kept -1 becomes 0.
void Ftjxsd1::reloadLines()
{
    const int keep = DBGrid1->currentRow();
    try {
        lines_ = dh->text().isEmpty() ? QList<Line>() : TicketPricing::lines(db(), dh->text());
    } catch (const DbError &e) {
        lines_.clear();
        Messages::error(e.message(), this);
    }
    // The grid shows every line of the ticket that is not removed; on a new ticket those are
    // exactly its unsaved lines.
    DBGrid1->setRowCount(int(lines_.size()));
    for (int r = 0; r < lines_.size(); ++r) {
        const Line &l = lines_.at(r);
        const QStringList cells = {l.txm, l.ppgg, l.dw, l.sl.plain(), l.jg.format2(), l.je.format2()};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            if (c >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Lines with a negative quantity are drawn red in every cell.
            if (l.sl.isNegative())
                item->setForeground(Qt::red);
            DBGrid1->setItem(r, c, item);
        }
    }
    if (!lines_.isEmpty())
        DBGrid1->setCurrentCell(qBound(0, keep, int(lines_.size()) - 1), 0);
    // The totals and this ticket's points come from the loaded lines, so they match the grid.
    const TicketPricing::Totals sums = TicketPricing::totalsOf(lines_);
    E1->setText(sums.sl.plain());
    E2->setText(sums.je.plain());
    bcjf->setText(sums.bcjf.plain());
}

// Falls back to the first line when the grid has no valid current row, and gives -1 only for an
// empty ticket: with 4 lines and a current row of -1 the result is 0. Its callers check for lines
// first.
int Ftjxsd1::currentLineRow() const
{
    const int row = DBGrid1->currentRow();
    return row >= 0 && row < lines_.size() ? row : (lines_.isEmpty() ? -1 : 0);
}

// After the message, focus goes to the field the result names, so the user can correct the
// employee, card number or password at once.
void Ftjxsd1::showResult(const PostResult &result)
{
    Posting::show(result, this);
    if (result.field == TP::Field::Employee)
        jsr->setFocus();
    else if (result.field == TP::Field::CardNumber)
        hybm->setFocus();
    else if (result.field == TP::Field::Password)
        mm->setFocus();
}

// Removes the unsaved lines of the shown number through the posting layer; without a number there
// is nothing to discard.
void Ftjxsd1::discardCurrent()
{
    if (dh->text().isEmpty())
        return;
    Posting::show(TP::discardUnsaved(db(), dh->text()), this);
}

// claimed_ tracks the one number this screen holds. Showing the same number again keeps its claim;
// any other number releases the previous one first, so after showing A and then B only B is held.
void Ftjxsd1::showNumber(const QString &number)
{
    dh->setText(number);
    if (number == claimed_)
        return;
    if (!claimed_.isEmpty())
        db().release(claimed_);
    claimed_ = number;
}

// ---- actions ---------------------------------------------------------------------------------

void Ftjxsd1::newTicket()
{
    // Lines added to the ticket on screen and never saved would otherwise stay behind under a
    // number that has no header.
    discardCurrent();
    TicketNumbering::TicketNumber number;
    try {
        // The screen cannot work without a number, so a database error or a refused number closes
        // it.
        number = TicketNumbering::next(db());
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
        closeScreen();
        return;
    }
    if (!number.ok()) {
        Messages::warning(number.refusal, this);
        closeScreen();
        return;
    }
    mode_ = TicketMode::New;
    setWindowTitle(QStringLiteral("新增会员消费单"));
    ST1->setText(modeText(mode_));
    showNumber(number.dh);
    DateTimePicker1->setDate(Clock::today());
    jsr->clear();
    mm->clear();
    bz->clear();
    clearEntry();
    lines_.clear();
    {
        // The blocker keeps the walk-in card from repricing through textChanged;
        // reloadMember(false) then fills the member fields once.
        const QSignalBlocker block(hybm);
        hybm->setText(WalkInCard);
    }
    reloadMember(false);
    jsr->setFocus();
}

// Judges by the fields on screen: an empty member name means no member was found, and the blocked
// card state refuses entry. Both cases send focus back to the card number.
bool Ftjxsd1::checkMemberForEntry()
{
    if (hymc->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("会员不可为空！"), this);
        hybm->setFocus();
        return false;
    }
    if (ztbj->text() == CardBlocked) {
        Messages::info(QStringLiteral("该会员卡不可用！"), this);
        hybm->setFocus();
        return false;
    }
    return true;
}

void Ftjxsd1::addLine()
{
    // A looked-up item and a shown name are both needed, so a code typed without a match is
    // refused.
    if (!entry_ || ppgg->text().isEmpty()) {
        Messages::info(NoGoods, this);
        txm->setFocus();
        return;
    }
    addGoods(*entry_);
    clearEntry();
    txm->setFocus();
}

// Prices the goods at the current member's discount and level and stores the line under the shown
// number; Fsp3 calls this for each chosen item as well. A refusal is only reported: the grid is
// rebuilt either way and its last row is made current.
void Ftjxsd1::addGoods(const Goods &goods)
{
    try {
        const Added added = TicketPricing::addLine(db(), dh->text(), goods, discount(), level());
        if (!added.ok())
            Messages::info(added.refusal, this);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    reloadLines();
    if (!lines_.isEmpty())
        DBGrid1->setCurrentCell(int(lines_.size()) - 1, 0);
}

void Ftjxsd1::deleteLine()
{
    if (lines_.isEmpty()) {
        Messages::warning(NoLinesToDelete, this);
        return;
    }
    // With lines present the row is never -1.
    const int row = currentLineRow();
    if (!Messages::ask(AskDelete, Messages::Buttons::OkCancel, this))
        return;
    try {
        // The ticket's mode goes with the line id. The grid is reloaded even after a failed
        // removal.
        removeLine(db(), lines_.at(row).id, mode_);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    reloadLines();
}

void Ftjxsd1::editLine(EditMode editMode)
{
    if (lines_.isEmpty()) {
        Messages::warning(NoLinesToEdit, this);
        return;
    }
    // The dialog's outcome is not checked. The grid is reloaded after it closes, which picks up
    // any change it stored.
    Fxgxsmx1 dialog(lines_.at(currentLineRow()), editMode, this);
    dialog.exec();
    reloadLines();
}

// Header and password are checked before anything is stored. After holding, a reopened ticket
// gives way to a fresh new one. A new ticket moves on to the next number that the hold returned,
// and the screen closes if none could be given.
void Ftjxsd1::holdTicket()
{
    const TP::Ticket t = ticket();
    const PostResult check = TP::checkTicket(db(), t, mm->text());
    if (!check.ok()) {
        showResult(check);
        return;
    }
    const TP::Posted posted = TP::hold(db(), t);
    if (!posted.ok()) {
        showResult(posted.result);
        return;
    }
    if (t.mode == TicketMode::Reopened) {
        newTicket();
        return;
    }
    if (!posted.next.ok()) {
        Messages::warning(posted.next.refusal, this);
        closeScreen();
        return;
    }
    resetForNext(posted);
}

void Ftjxsd1::checkoutTicket()
{
    // Only the check happens here; anything further is left to the Fzhaoling1 dialog, which opens
    // only for a ticket that passes.
    const PostResult check = TP::checkTicket(db(), ticket(), mm->text());
    if (!check.ok()) {
        showResult(check);
        return;
    }
    Fzhaoling1 dialog(this);
    dialog.exec();
}

// Unlike holdTicket, a refused next number does not close the screen: the warning is shown and
// resetForNext keeps the old number.
void Ftjxsd1::afterCheckout(const TicketPosting::Posted &posted)
{
    if (mode_ == TicketMode::Reopened) {
        newTicket();
        return;
    }
    if (!posted.next.ok())
        Messages::warning(posted.next.refusal, this);  // the old number stays
    resetForNext(posted);
}

// Clears the member, password, remark, entry and lines for the next sale, but keeps the employee
// and date.
void Ftjxsd1::resetForNext(const TicketPosting::Posted &posted)
{
    if (posted.next.ok())
        showNumber(posted.next.dh);
    mm->clear();
    bz->clear();
    clearEntry();
    lines_.clear();
    {
        const QSignalBlocker block(hybm);
        hybm->setText(WalkInCard);
    }
    reloadMember(false);  // the walk-in member again, even when already shown
    hybm->setFocus();
}

void Ftjxsd1::openHeldTickets()
{
    Fxzxs1 chooser(this);
    // Only an accepted choice that names a ticket reopens anything.
    if (chooser.exec() == QDialog::Accepted && !chooser.chosenTicket().isEmpty())
        reopen(chooser.chosenTicket());
}

void Ftjxsd1::reopen(const QString &ticketNo)
{
    QString rq, jsrText, hybmText, bzText;
    bool found = false;
    // Records whether the number was already held before the claim. On a failure the claim is
    // released only if it was taken here, so reopening the number already on screen keeps its
    // claim.
    const bool ours = db().holds(ticketNo);
    try {
        // A number held elsewhere is refused before anything on screen changes.
        if (!db().claim(ticketNo)) {
            Messages::warning(TP::TicketInUse, this);
            return;
        }
        Statement q(db(), Sql("select rq, jsr, hybm, bz from xsglz where dh=?", {ticketNo}));
        if (q.next()) {
            found = true;
            rq = q.text(0);
            jsrText = q.text(1);
            hybmText = q.text(2);
            bzText = q.text(3);
        }
    } catch (const DbError &e) {
        if (!ours)
            db().release(ticketNo);
        Messages::error(e.message(), this);
        return;
    }
    // A number with no header row leaves the screen as it was.
    if (!found) {
        if (!ours)
            db().release(ticketNo);
        return;
    }
    // The ticket on screen gives way: its unsaved lines go, its removed lines come back.
    discardCurrent();
    mode_ = TicketMode::Reopened;
    setWindowTitle(QStringLiteral("修改销售出库单"));
    ST1->setText(modeText(mode_));
    showNumber(ticketNo);
    // rq is read as yyyy-MM-dd; any other form gives an invalid date.
    DateTimePicker1->setDate(QDate::fromString(rq, QStringLiteral("yyyy-MM-dd")));
    jsr->setText(jsrText);
    bz->setText(bzText);
    clearEntry();
    {
        const QSignalBlocker block(hybm);
        hybm->setText(hybmText);
    }
    // The held lines keep their prices; the totals are those of the lines, so that checkout asks
    // for what the lines come to even after an edit that was never held.
    lines_.clear();
    // Fills the member fields and rebuilds the grid from the held lines without repricing them.
    reloadMember(false);
    DBGrid1->setFocus();
}

void Ftjxsd1::openGoodsPicker()
{
    // Goods can only be picked for a usable member. A picker that is still open is brought forward
    // instead of opening a second one.
    if (!checkMemberForEntry())
        return;
    if (goodsPicker_) {
        QWidget *frame = goodsPicker_->parentWidget() ? goodsPicker_->parentWidget() : goodsPicker_.data();
        if (qobject_cast<QMdiSubWindow *>(frame)) {
            frame->showNormal();
            frame->raise();
        } else {
            goodsPicker_->raise();
            goodsPicker_->activateWindow();
        }
        return;
    }
    goodsPicker_ = new Fsp3(this);
    if (!parentWidget() || !Screens::showInner(goodsPicker_)) {
        // No main window (a test, or the screen on its own): a window of the ticket's own.
        goodsPicker_->setParent(this, Qt::Window);
        // Deleted on close, so closing the picker frees it.
        goodsPicker_->setAttribute(Qt::WA_DeleteOnClose);
        goodsPicker_->show();
    }
}

void Ftjxsd1::pickEmployee()
{
    Fyg2 picker(this, QStringLiteral("tjxs"), this);
    picker.exec();
    // Focus moves on to the card number only once an employee was written back.
    if (!jsr->text().isEmpty())
        hybm->setFocus();
}

void Ftjxsd1::pickMember()
{
    Fkh2 picker(this, QStringLiteral("tjxs"), this);
    picker.exec();
}

void Ftjxsd1::writePicked(const QString &field, const QString &text)
{
    PickTarget::writeChild(this, field, text);
}

// When the screen sits in an MDI subwindow, closing goes through it so the frame goes with the
// screen.
void Ftjxsd1::closeScreen()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

// ---- events ----------------------------------------------------------------------------------

void Ftjxsd1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first show starts a new ticket; later shows, such as after a restore, keep the ticket as
    // it is.
    if (!started_) {
        started_ = true;
        newTicket();
    }
}

void Ftjxsd1::closeEvent(QCloseEvent *event)
{
    // closed_ makes the clean-up run once, and std::exchange empties claimed_ so the destructor
    // does not release the number again. The goods picker closes with the ticket.
    if (!closed_) {
        closed_ = true;
        discardCurrent();
        if (!claimed_.isEmpty())
            db().release(std::exchange(claimed_, QString()));
        if (goodsPicker_) {
            QWidget *frame = goodsPicker_->parentWidget();
            if (auto *sub = qobject_cast<QMdiSubWindow *>(frame))
                sub->close();
            else
                goodsPicker_->close();
        }
    }
    QWidget::closeEvent(event);
}

bool Ftjxsd1::handleKey(int key)
{
    // Returns true for the keys it handles, so the filter consumes them.
    switch (key) {
    case Qt::Key_F5: openHeldTickets(); return true;
    case Qt::Key_F6: newTicket(); return true;
    case Qt::Key_F7: checkoutTicket(); return true;
    case Qt::Key_F8: holdTicket(); return true;
    case Qt::Key_F9: addLine(); return true;
    case Qt::Key_F10: deleteLine(); return true;
    case Qt::Key_F11: editLine(EditMode::Quantity); return true;
    case Qt::Key_F12: editLine(EditMode::Price); return true;
    case Qt::Key_Escape: closeScreen(); return true;
    default: return false;
    }
}

bool Ftjxsd1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Key presses in a widget of another top-level window are left alone, so pickers and
        // dialogs keep their own keys.
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() != window())
            return QWidget::eventFilter(watched, event);
        // Return walks the entry order: employee, card, password, then goods code. In the
        // employee, card and code fields an empty value opens the matching picker instead, and a
        // filled code adds the line.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == jsr) {
                jsr->text().isEmpty() ? pickEmployee() : hybm->setFocus();
                return true;
            }
            if (watched == DateTimePicker1) {
                hybm->setFocus();
                return true;
            }
            if (watched == hybm) {
                hybm->text().isEmpty() ? pickMember() : mm->setFocus();
                return true;
            }
            if (watched == mm || watched == bz) {
                txm->setFocus();
                return true;
            }
            if (watched == txm) {
                txm->text().isEmpty() ? openGoodsPicker() : addLine();
                return true;
            }
            // Return in any other widget keeps its normal meaning.
            return QWidget::eventFilter(watched, event);
        }
        if (handleKey(key->key()))
            return true;
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // A double-click opens the same pickers as the small buttons beside these fields.
        if (watched == jsr) {
            pickEmployee();
            return true;
        }
        if (watched == hybm) {
            pickMember();
            return true;
        }
        if (watched == txm) {
            openGoodsPicker();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == txm && !checkingEntry_) {
        // Items are only rung up for a usable member.
        checkingEntry_ = true;
        // checkingEntry_ stays set during the check, because its message and focus change could
        // bring another FocusIn to txm and run the check again.
        checkMemberForEntry();
        checkingEntry_ = false;
    }
    return QWidget::eventFilter(watched, event);
}
