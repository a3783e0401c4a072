#pragma once
// Fntoc1 "人民币大小写转换": type an amount and see it in Chinese capitals while typing.
#include <QWidget>

class QLineEdit;
class QPushButton;

class Fntoc1 : public QWidget {
    Q_OBJECT
public:
    explicit Fntoc1(QWidget *parent = nullptr);

    QLineEdit *Edit1;     // 金额小写
    QLineEdit *Edit2;     // 金额大写 (read-only)
    QPushButton *BitBtn1; // 转换
    QPushButton *BitBtn2; // 取消

    // 转换: the amount in capitals, or the message when the amount is empty.
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Edit1Exit();
    void closeWindow();

    bool shown_ = false;
};
