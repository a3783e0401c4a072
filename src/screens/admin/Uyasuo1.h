#pragma once
// Fyasuo1, "压缩数据（请先关闭其他窗口）": rewrites the database file compactly.
#include <QDialog>

class QPushButton;

class Fyasuo1 : public QDialog {
    Q_OBJECT
public:
    explicit Fyasuo1(QWidget *parent = nullptr);

    QPushButton *BitBtn1;  // 压缩
    QPushButton *BitBtn2;  // 取消

    void doCompact();
};
