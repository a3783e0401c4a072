#pragma once
// Flikai1, the lock screen: the operator stays logged in; only their password unlocks.
#include <QDialog>

class QLineEdit;
class QPushButton;

class Flikai1 : public QDialog {
    Q_OBJECT
public:
    Flikai1(const QString &operatorName, QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 当前用户 (read-only)
    QLineEdit *Edit2;  // 用户密码
    QPushButton *BitBtn1;  // 解锁
    QPushButton *BitBtn2;  // 取消

    void unlock();
    void cancel();
    // True when the dialog was left through 取消: the program then ends.
    bool cancelled() const { return cancelled_; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool cancelled_ = false;
    bool leaving_ = false;
};
