/*
 * Builds the level edit dialog over AQdj1. The level name in Edit1 is required and unique, and the
 * rate in Edit2 falls back to 1 when emptied. The rate field is then moved into a row with a grey
 * format hint, and the fields are filled from the current row only after the layout is final.
 */
#include "screens/master/Utjdj1.h"

#include "data/DataModule.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

Ftjdj1::Ftjdj1(Mode mode, QWidget *parent)
    : EditDialog(DM1().AQdj1, mode,
                 mode == Mode::Add ? QStringLiteral("新增会员等级") : QStringLiteral("修改会员等级"),
                 parent)
{
    setObjectName(QStringLiteral("Ftjdj1"));
    addHint(QStringLiteral("带＊为必填项"));
    Edit1 = field(Kind::Text, QStringLiteral("等级"), QStringLiteral("Edit1"), QStringLiteral("dj"))
                .required(QStringLiteral("等级不可为空！"))
                .edit();
    markRequired(Edit1);
    // The rate is kept as typed (0.85 stays 0.85); an emptied rate means no discount.
    Edit2 = field(Kind::Rate, QStringLiteral("折扣"), QStringLiteral("Edit2"), QStringLiteral("zk"))
                .whenEmpty(QStringLiteral("1"))
                .edit();

    // The row is looked up before removeWidget because removing loses the position. The rate field
    // is then put back at the same row inside a horizontal box, with the hint to its right.
    int row = -1;
    QFormLayout::ItemRole role;
    form()->getWidgetPosition(Edit2, &row, &role);
    form()->removeWidget(Edit2);
    auto *box = new QWidget(this);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Edit2, 1);
    auto *hint = new QLabel(QStringLiteral("格式：八折写成0.8"), box);
    hint->setObjectName(QStringLiteral("Label3"));
    hint->setStyleSheet(QStringLiteral("color:#808080;"));
    h->addWidget(hint);
    form()->setWidget(row, QFormLayout::FieldRole, box);

    // A duplicate level name sends focus to Edit1, and after each save focus returns there so the
    // next level can be typed.
    unique({Edit1}, QStringLiteral("等级不可重复！"), Edit1);
    setFocusAfterSave(Edit1);
    loadCurrentRow();
    setMinimumWidth(340);
}
