#pragma once
// Fbeifen1, "数据备份（请先关闭其他窗口）": copies the database to a backup file.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class Fbeifen1 : public QDialog {
    Q_OBJECT
public:
    explicit Fbeifen1(QWidget *parent = nullptr);

    QLineEdit *Edit1;
    QLabel *STlast;  // when the newest backup was written
    QToolButton *SpeedButton1;  // browse
    QPushButton *BitBtn1;       // 备份
    QPushButton *BitBtn2;       // 取消

    void browse();
    void doBackup();

    // The save-file dialog; tests replace it. Returns the chosen file or "" when cancelled.
    using FileChooser = std::function<QString(QWidget *parent, const QString &dir,
                                              const QString &name)>;
    static void setFileChooser(FileChooser chooser);

protected:
    void showEvent(QShowEvent *event) override;
};
