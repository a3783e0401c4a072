#pragma once
// Fcxxsfx1, the consumption-detail query "按条件查询": card number, code, item name and
// employee as contained text, the kind of line (sales or returns) and the date range.
#include "widgets/QueryDialog.h"

class QComboBox;
class QLineEdit;

class Fcxxsfx1 : public QueryDialog {
    Q_OBJECT
public:
    explicit Fcxxsfx1(ListScreen &list, QWidget *parent = nullptr);

    QLineEdit *Edit1;      // 会员 (card number)
    QLineEdit *Edit2;      // 编码
    QLineEdit *Edit3;      // 商品名称
    QLineEdit *Edit4;      // 员工
    QComboBox *ComboBox1;  // 类型: 全部, 销货, 退货

protected:
    Where conditions() override;
    void mainAction() override;
};
