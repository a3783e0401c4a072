#pragma once
// Fllxsd1, the ticket viewer "浏览会员消费单": one ticket of the ticket list with its header,
// the member's card as it is now, and the ticket's lines; steps through the listed tickets and
// previews the full-width consumption document.
#include <QWidget>

class Dataset;
class GridModel;
class QLabel;
class QLineEdit;
class QPushButton;
class DataGrid;
class QTableView;

class Fllxsd1 : public QWidget {
    Q_OBJECT
public:
    // `tickets` is the list's dataset; its current row is the ticket shown.
    explicit Fllxsd1(Dataset &tickets, QWidget *parent = nullptr);
    ~Fllxsd1() override;

    // Shows the list's current ticket (and sets the step buttons for its place in the list).
    void showCurrent();

    void firstTicket();
    void priorTicket();
    void nextTicket();
    void lastTicket();
    // "打印": the document of the shown ticket in the preview.
    void printTicket();

    Dataset &lines() const { return *lines_; }
    GridModel *lineModel() const { return lineModel_; }
    QString shownTicket() const { return shownDh_; }

    QLabel *Label1;       // title "会员消费单"
    QLabel *Label2;       // mode "浏览"
    QLabel *LabelShbj;    // audit state
    QLineEdit *Edit1;     // 员工姓名 jsr
    QLineEdit *Edit2;     // 消费日期 rq
    QLineEdit *Edit3;     // 单号 dh
    QLineEdit *Edit4;     // 会员卡号 hybm
    QLineEdit *Edit5;     // 会员姓名
    QLineEdit *Edit6;     // 卡状态
    QLineEdit *Edit7;     // 会员等级
    QLineEdit *Edit8;     // 会员折扣
    QLineEdit *Edit9;     // 卡余额
    QLineEdit *Edit10;    // 上次积分
    QLineEdit *Edit11;    // 本次积分
    QLineEdit *Edit12;    // 备注
    DataGrid *DBGrid1;  // lines
    QLabel *STsl;         // 合计 quantity
    QLabel *STje;         // 合计 amount
    QPushButton *BitBtn1; // 首单
    QPushButton *BitBtn2; // 前单
    QPushButton *BitBtn3; // 后单
    QPushButton *BitBtn4; // 尾单
    QPushButton *BitBtn5; // 打印
    QPushButton *BitBtn6; // 关闭

private:
    void stepTo(int row);
    void clear();
    void updateButtons();

    Dataset &tickets_;
    Dataset *lines_;
    GridModel *lineModel_;
    QString shownDh_;
};
