#pragma once
// Ftjxsd1, the consumption ticket ("会员消费单"): the counter screen on which one member's
// services and goods are rung up, then held (F8) or settled through the checkout dialog (F7).
// The lines live in xsglc from the moment they are added; the screen only wires keys and fields
// to the ticket logic (TicketPricing, TicketPosting) and shows what it answers.
#include "logic/consumption/ticket_posting.h"
#include "logic/consumption/ticket_pricing.h"
#include "screens/consumption/Usp3.h"
#include "widgets/PickTarget.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;


class Ftjxsd1 : public QWidget, public PickTarget {
    Q_OBJECT
public:
    explicit Ftjxsd1(QWidget *parent = nullptr);
    ~Ftjxsd1() override;

    // Header fields.
    QLineEdit *jsr;
    QPushButton *SBjsr;  // 选择业务员
    QDateEdit *DateTimePicker1;
    QLineEdit *dh;
    QLabel *ST1;  // 新增 / 修改
    QLineEdit *hybm;
    QPushButton *SBhybm;  // 选择会员
    QLineEdit *mm;
    QLineEdit *hymc;
    QLineEdit *ye;
    QLineEdit *dj;
    QLineEdit *zk;
    QLineEdit *bz;
    QLineEdit *ztbj;
    QLineEdit *zjf;
    QLineEdit *bcjf;
    // Lines and item entry.
    QTableWidget *DBGrid1;
    QLineEdit *txm;
    QPushButton *SBtxm;  // 选择商品
    QLineEdit *ppgg;
    QLineEdit *E1;
    QLineEdit *E2;
    // Commands.
    QPushButton *BB1;  // 取单-F5
    QPushButton *BB2;  // 开单-F6
    QPushButton *BB4;  // 结帐-F7
    QPushButton *BB5;  // 挂单-F8
    QPushButton *BB6;  // 关闭-ESC
    QPushButton *SB1;  // F9 增明细
    QPushButton *SB2;  // F10 删明细
    QPushButton *SB3;  // F11 改数量
    QPushButton *SB4;  // F12 改价格

    TicketPricing::TicketMode mode() const { return mode_; }
    // The ticket as hold and checkout save it.
    TicketPosting::Ticket ticket() const;
    const QList<TicketPricing::Line> &lines() const { return lines_; }
    // The member as loaded for the card number (none: discount 1, no level).
    const std::optional<TicketPricing::Member> &member() const { return member_; }
    Decimal discount() const;
    QString level() const;
    Fsp3 *goodsPicker() const { return goodsPicker_; }

    // The actions of the keys and buttons.
    void newTicket();                                   // F6, and on showing
    void addLine();                                     // F9
    void addGoods(const TicketPricing::Goods &goods);   // the goods picker's choice
    void deleteLine();                                  // F10
    void editLine(TicketPricing::EditMode mode);        // F11 / F12
    void holdTicket();                                  // F8
    void checkoutTicket();                              // F7
    void openHeldTickets();                             // F5
    void openGoodsPicker();
    void pickEmployee();
    void pickMember();
    void closeScreen();                                 // Esc

    // Reopens a held ticket (the chooser's "选择"): header row values by column name.
    void reopen(const QString &ticketNo);
    // After checkout posted the ticket: the next ticket (or the old number kept on DayFull).
    void afterCheckout(const TicketPosting::Posted &posted);

    // Reads the lines of the ticket again and sums them into E1, E2 and bcjf.
    void reloadLines();

    void writePicked(const QString &field, const QString &text) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void reloadMember(bool reprice);
    void lookUpItem();
    void clearEntry();
    void resetForNext(const TicketPosting::Posted &posted);
    bool checkMemberForEntry();
    bool handleKey(int key);
    int currentLineRow() const;
    void showResult(const PostResult &result);
    void discardCurrent();
    // The number on screen is this counter's (claimed on the connection) until it moves on.
    void showNumber(const QString &number);

    TicketPricing::TicketMode mode_ = TicketPricing::TicketMode::New;
    std::optional<TicketPricing::Member> member_;
    std::optional<TicketPricing::Goods> entry_;
    QList<TicketPricing::Line> lines_;
    QPointer<Fsp3> goodsPicker_;
    bool started_ = false;
    bool closed_ = false;
    QString claimed_;  // the number this screen claims, released when it shows another
    bool checkingEntry_ = false;
};
