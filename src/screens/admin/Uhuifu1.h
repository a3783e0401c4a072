#pragma once
// Fhuifu1, "数据恢复（请先关闭其他窗口）": puts a checked backup in the place of the database.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;

class Fhuifu1 : public QDialog {
    Q_OBJECT
public:
    explicit Fhuifu1(QWidget *parent = nullptr);

    QLineEdit *Edit1;
    QToolButton *SpeedButton1;  // browse
    QPushButton *BitBtn1;       // 恢复
    QPushButton *BitBtn2;       // 取消

    void browse();
    void doRestore();

    // The open-file dialog; tests replace it. Returns the chosen file or "" when cancelled.
    using FileChooser = std::function<QString(QWidget *parent, const QString &dir)>;
    static void setFileChooser(FileChooser chooser);

protected:
    void showEvent(QShowEvent *event) override;
};
