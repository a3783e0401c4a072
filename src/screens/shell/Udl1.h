#pragma once
// Fdl1, the login dialog "登录系统": pick an operator, type the password. It closes only through
// its two buttons; a successful login leaves AQyhsz1 on the operator's row.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QLabel;

class Fdl1 : public QDialog {
    Q_OBJECT
public:
    explicit Fdl1(QWidget *parent = nullptr);

    // The administrator's password in the delivered database, shown as a hint.
    static const QString initialAdminPassword;

    QComboBox *ComboBox1;
    QLineEdit *Edit1;
    QPushButton *SpeedButton1;
    QPushButton *SpeedButton2;
    QLabel *hint;
    // Opens "数据库设置": the shop's own file or a server shared by several counters.
    QPushButton *settingsButton;

    // Fills the name list from the operator table; false when the table cannot be read.
    bool loadOperators();
    void SpeedButton1Click();  // 确定
    void SpeedButton2Click();  // 取消

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool leaving_ = false;
};
