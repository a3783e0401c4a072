#pragma once
// Ftjdui1, the redemption dialog ("新增兑换赠品" / "修改兑换赠品"): a member, an employee, a gift
// (by code or picker) and the quantity. "本次扣分" follows both the quantity and the gift, so a
// gift changed after the quantity was typed shows its own points; the save works the points out
// again from the stored gift. In "新增" the dialog stays open for the next gift of the same member.
#include "widgets/EditDialog.h"
#include "widgets/FormDialog.h"
#include "widgets/PickTarget.h"
#include "logic/accounts/redemption.h"

class Fduihuan1;
class QDateEdit;
class QLabel;
class QLineEdit;

class Ftjdui1 : public FormDialog, public PickTarget {
    Q_OBJECT
public:
    Ftjdui1(Fduihuan1 &list, EditDialog::Mode mode, QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1;
    QLineEdit *Edit1;   // 会员卡号
    QLineEdit *Edit2;   // member name, read-only
    QLineEdit *Edit11;  // member points, read-only
    QLineEdit *Edit3;   // 经办人, picked
    QLineEdit *Edit4;   // gift code
    QLineEdit *Edit5;   // gift name, read-only
    QLineEdit *Edit7;   // points per unit, read-only
    QLineEdit *Edit8;   // 兑换数量
    QLineEdit *Edit6;   // unit, read-only
    QLineEdit *Edit9;   // 本次扣分, read-only
    QLineEdit *Edit10;  // 备注
    QLabel *ST1;        // "新增" / "修改"
    QLabel *sao;        // "xuan" while the gift picker fills the gift, else "sao"

    void save() { mainAction(); }
    Redemptions::Entry entry() const;

    void writePicked(const QString &field, const QString &text) override;
    void setSao(const QString &mark) override;

    void openMemberPicker();
    void openEmployeePicker();
    void openGiftPicker();

protected:
    void mainAction() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void loadMember();
    void lookUpGift();
    void recomputePoints();
    QWidget *controlOf(const QString &field) const;

    Fduihuan1 &list_;
    EditDialog::Mode mode_;
    qint64 id_ = 0;
    bool loading_ = false;      // a stored row is being filled in
    bool codeEntered_ = false;  // "修改": the operator has been in the code field
};
