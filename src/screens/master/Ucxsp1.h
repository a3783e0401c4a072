#pragma once
// Fcxsp1, the goods query "按条件查询": code, name and category as substring filters and a
// choice of stock sign. It serves two lists over the goods table: the goods list (mode "sp",
// count in the status bar) and the inventory (mode "kc", quantity and value totals, the value
// total left blank for an operator who may not see stock prices).
#include "widgets/QueryDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

class Fcxsp1 : public QueryDialog {
    Q_OBJECT
public:
    // mode: "sp" or "kc"; list: the goods list or the inventory screen.
    Fcxsp1(ListScreen &list, const QString &mode, QWidget *parent = nullptr);

    QLabel *ST1;
    QLineEdit *Edit1;  // 编码
    QLineEdit *Edit2;  // 名称
    QLineEdit *Edit3;  // 类别
    QComboBox *ComboBox1;  // 全部, 库存＞0, 库存＝0, 库存＜0

    bool stockMode() const;
    // The current operator may see stock prices (the main window's flag reads "显示价格").
    static bool pricesShown();

protected:
    Where conditions() override;
    void mainAction() override;
};
