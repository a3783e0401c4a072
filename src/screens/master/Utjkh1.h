#pragma once
// Ftjkh1, the member dialog: adds member cards one after another ("新增") or rewrites the
// current member of AQkh1 ("修改"). The level is chosen through the level dialog, which also
// brings the level's discount; every save stamps the card date with today. Modifying writes
// only what was changed here: the balance, points and total that checkout and top-up move are
// never written back from what the dialog showed when it opened.
#include "widgets/EditDialog.h"

class QComboBox;
class QLineEdit;
class QToolButton;

class Ftjkh1 : public EditDialog {
    Q_OBJECT
public:
    // The caption is the opener's ("新增会员资料" / "修改会员资料"). "新增" starts with sex "女"
    // and the level "无卡顾客" at discount "1"; "修改" starts from the current row of AQkh1.
    Ftjkh1(Mode mode, const QString &caption, QWidget *parent = nullptr);

    QLineEdit *bm;    // 会员卡号
    QLineEdit *mm;    // 卡密码
    QLineEdit *mc;    // 会员姓名 ("未知" when emptied)
    QComboBox *xb;    // 会员性别
    QLineEdit *ye;    // 卡内余额
    QLineEdit *csrq;  // 出生日期 yyyymmdd
    QLineEdit *dj;    // 会员等级, read-only: chosen through the level dialog
    QToolButton *SpeedButton1;  // 选择等级
    QLineEdit *zk;    // 会员折扣, read-only: comes with the level
    QLineEdit *lxdh;  // 联系方式
    QLineEdit *lxdz;  // 联系地址
    QLineEdit *bz;    // 备注说明
    QLineEdit *zjf;   // 总积分
    QLineEdit *zxf;   // 总消费

    // Puts a level and its discount into the fields (the level dialog's choice; the member
    // picker's "新增" leaves the level empty).
    void setLevel(const QString &level, const QString &discount);
    // Opens the level dialog.
    void chooseLevel();

protected:
    void writeExtra(Dataset &ds) override;

private:
    // The field and its neighbour on one row of the form.
    void pairWith(QWidget *field, QWidget *beside);
};
