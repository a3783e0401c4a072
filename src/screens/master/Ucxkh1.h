#pragma once
// Fcxkh1, the member query "按条件查询": card number and name always, telephone and address
// when filled, birthday today / tomorrow / the day after, card state and the card-date range.
// "查询" shows the balance total and the members found in the member list.
#include "widgets/QueryDialog.h"

class Fkh1;
class QComboBox;
class QLineEdit;

class Fcxkh1 : public QueryDialog {
    Q_OBJECT
public:
    Fcxkh1(Fkh1 &list, QWidget *parent = nullptr);

    QLineEdit *Edit1;      // 卡号
    QLineEdit *Edit2;      // 姓名
    QComboBox *ComboBox1;  // 生日: 全部, 今天, 明天, 后天
    QComboBox *ComboBox2;  // 状态: 全部, 可用, 不可用
    QLineEdit *Edit3;      // 电话
    QLineEdit *Edit4;      // 地址

    // The conditions in their fixed order: card number, name, telephone, address, birthday,
    // state, card date.
    Where conditions() override;

protected:
    void mainAction() override;

private:
    Fkh1 &members_;
};
