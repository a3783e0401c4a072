#pragma once
// Fdj1, the level dialog "会员等级设置": lists the member levels, hands the chosen level and
// its discount to the member dialog that opened it, and adds, modifies and deletes levels. The
// built-in level "无卡顾客" can be neither modified nor deleted.
#include <QDialog>

class DataGrid;
class Ftjkh1;
class GridModel;
class QMenu;
class QPushButton;

class Fdj1 : public QDialog {
    Q_OBJECT
public:
    Fdj1(Ftjkh1 &member, QWidget *parent = nullptr);

    DataGrid *DBGrid1;
    GridModel *model;
    QPushButton *BitBtn1;  // 选择
    QPushButton *BitBtn2;  // 新增
    QPushButton *BitBtn3;  // 删除
    QPushButton *BitBtn4;  // 关闭
    QMenu *PopupMenu1;     // 修改, 删除

    void choose();
    void addLevel();
    void modifyLevel();
    void deleteLevel();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    // The level list is open and holds rows; otherwise the message.
    bool hasRows(const QString &emptyMessage);
    bool isDefaultLevel() const;

    Ftjkh1 &member_;
    bool shown_ = false;
};
