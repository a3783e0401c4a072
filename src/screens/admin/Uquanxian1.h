#pragma once
// Fquanxian1, "权限设置": the seven permissions of one operator, saved in one step.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

class Fquanxian1 : public QDialog {
    Q_OBJECT
public:
    explicit Fquanxian1(QWidget *parent = nullptr);

    QComboBox *ComboBox1;  // 选择操作员
    QList<QCheckBox *> boxes;  // CB1 .. CB7, in the order of the permissions
    QPushButton *BitBtn1;  // 全选
    QPushButton *BitBtn2;  // 全否
    QPushButton *BitBtn3;  // 授权
    QPushButton *BitBtn4;  // 关闭

    void showOperator(const QString &name);
    void grant();
};
