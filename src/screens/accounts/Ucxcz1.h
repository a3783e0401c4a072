#pragma once
// Fcxcz1, the top-up query ("按条件查询"): card number, name and employee as contained text, the
// kind (全部, 充款 above 0, 提款 below 0) and, when ticked, the date range.
#include "widgets/QueryDialog.h"

class QComboBox;
class QLineEdit;

class Fcxcz1 : public QueryDialog {
    Q_OBJECT
public:
    explicit Fcxcz1(ListScreen &list, QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 会员卡号
    QLineEdit *Edit2;  // 会员姓名
    QLineEdit *Edit3;  // 员工
    QComboBox *ComboBox1;  // 类型

protected:
    Where conditions() override;
};
