#pragma once
// Ftjcz1, the top-up dialog ("新增会员充款" / "修改会员充款"). The card number is typed or picked
// and loads the member's name and balance; the amount may be negative (a withdrawal). Saving
// checks, prints the receipt when "充值后立即打印" is ticked (a print failure saves nothing and
// keeps the dialog open), then posts the top-up. In "新增" the dialog stays open for the next
// card, keeping the employee and the date.
#include "widgets/EditDialog.h"
#include "widgets/FormDialog.h"
#include "widgets/PickTarget.h"
#include "logic/accounts/top_up.h"

class Fczfx1;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class Ftjcz1 : public FormDialog, public PickTarget {
    Q_OBJECT
public:
    Ftjcz1(Fczfx1 &list, EditDialog::Mode mode, QWidget *parent = nullptr);

    QLineEdit *hybm;   // 会员卡号
    QLineEdit *mm;     // 卡密码
    QLineEdit *hymc;   // member name, read-only
    QLineEdit *ye;     // 卡内余额, read-only
    QLineEdit *je;     // 本次充款
    QDateEdit *DateTimePicker1;
    QLineEdit *jsr;    // 经办人, picked
    QLineEdit *bz;     // 备注
    QCheckBox *CheckBox1;  // 充值后立即打印
    QLabel *ST1;       // "新增" / "修改"

    void save() { mainAction(); }
    // The dialog's values as the posting takes them.
    TopUps::Entry entry() const;

    void writePicked(const QString &field, const QString &text) override;

    void openMemberPicker();
    void openEmployeePicker();

protected:
    void mainAction() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void loadMember();
    QWidget *controlOf(const QString &field) const;

    Fczfx1 &list_;
    EditDialog::Mode mode_;
    qint64 id_ = 0;  // the row being changed ("修改")
};
