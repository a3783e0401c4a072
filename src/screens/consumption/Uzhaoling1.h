#pragma once
// Fzhaoling1, checkout ("结帐收款"): the payment of the ticket on the ticket screen, from the
// card balance and in cash, the change, the receipt, then the posting. Nothing is saved until
// "确定收款" has passed every check and the receipt (when ticked) has printed.
#include "logic/consumption/ticket_posting.h"

#include <QDialog>
#include <optional>

class Ftjxsd1;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Fzhaoling1 : public QDialog {
    Q_OBJECT
public:
    explicit Fzhaoling1(Ftjxsd1 *ticketScreen);

    QLineEdit *bcjf;
    QLineEdit *zjf;       // hidden: the member's points after the ticket
    QLineEdit *yse;       // 应收金额
    QLineEdit *ye;        // 卡内余额
    QLineEdit *zhifu;     // 刷卡支付
    QLineEdit *zhifu2;    // 现金支付
    QLineEdit *zhaoling;  // 本店找零
    QCheckBox *CheckBox1; // 收款后立即打印
    QPushButton *BitBtn1; // 确定收款
    QPushButton *BitBtn2; // 付清
    QPushButton *BitBtn3; // 预览大单
    QPushButton *BitBtn4; // 返回

    // 确定收款.
    void confirm();
    // 付清.
    void payRest();
    // 预览大单.
    void preview();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setDefaultCardPayment();
    void updateChange();
    void leavePayment(QLineEdit *field);
    // The three amounts, or nothing after refusing the first that is not a number.
    std::optional<TicketPosting::Payment> payment();

    Ftjxsd1 *ticket_;
};
