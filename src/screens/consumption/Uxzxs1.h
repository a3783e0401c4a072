#pragma once
// Fxzxs1, the held-ticket chooser ("选择挂单（未审销售单）"): lists the held tickets by member
// and (optionally) date; "选择" hands the chosen ticket number to the ticket screen.
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

class Fxzxs1 : public QDialog {
    Q_OBJECT
public:
    explicit Fxzxs1(QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 会员卡号
    QLineEdit *Edit2;  // 会员姓名
    QCheckBox *CheckBox1;  // 日期
    QDateEdit *DateTimePicker1;
    QDateEdit *DateTimePicker2;
    QTableWidget *DBGrid1;
    QPushButton *BitBtn1;  // 查询
    QPushButton *BitBtn2;  // 选择
    QPushButton *BitBtn3;  // 关闭

    void query();
    void choose();
    // The ticket number "选择" chose; empty until then.
    const QString &chosenTicket() const { return chosen_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString chosen_;
};
