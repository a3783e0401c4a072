#pragma once
// Ftjyh1, the operator dialog: add an operator, change an operator's password, or change the
// current operator's own password. The mode is the caption and the hidden text ST1.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Ftjyh1 : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify, ChangeMine };
    Ftjyh1(Mode mode, QWidget *parent = nullptr);

    static QString modeText(Mode mode);
    Mode mode() const { return mode_; }

    QLabel *ST1;
    QLabel *ST3;
    QLabel *ST4;
    QLineEdit *Edit1;  // 用户名称
    QLineEdit *Edit2;  // 用户密码 / 原设密码
    QLineEdit *Edit3;  // 密码确认 / 新设密码
    QPushButton *BitBtn1;  // 保存
    QPushButton *BitBtn2;  // 关闭

    void save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void saveNew();
    void saveModified();
    void saveMine();

    Mode mode_;
};
