#pragma once
// Fyhsz1, "操作员设置": the operators with their passwords; add, change a password, delete, and
// the permission screen.
#include <QDialog>

class DataGrid;
class QPushButton;

class Fyhsz1 : public QDialog {
    Q_OBJECT
public:
    explicit Fyhsz1(QWidget *parent = nullptr);

    DataGrid *DBGrid1;
    QPushButton *BitBtn1;  // 新增
    QPushButton *BitBtn2;  // 修改
    QPushButton *BitBtn3;  // 删除
    QPushButton *BitBtn4;  // 权限
    QPushButton *BitBtn5;  // 关闭

    void reload();
    void addOperator();
    void modifyOperator();
    void deleteOperator();
    void openPermissions();
};
