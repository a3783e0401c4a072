/*
 * Builds the gift dialog on AQzp1 and chooses its caption by mode. The unit is picked through the
 * unit dialog, opened with mark "tjzp". writeExtra recomputes the stock value je from quantity and
 * unit value. afterSave refreshes the totals of the gift list when one is open.
 */
#include "screens/master/Utjzp1.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "screens/master/Udw1.h"
#include "screens/master/Uzp1.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

Ftjzp1::Ftjzp1(Mode mode, QWidget *parent)
    : EditDialog(DM1().AQzp1, mode,
                 mode == Mode::Add ? QStringLiteral("新增赠品资料") : QStringLiteral("修改赠品资料"),
                 parent)
{
    setObjectName(QStringLiteral("Ftjzp1"));
    Edit1 = field(Kind::Text, QStringLiteral("赠品名称"), QStringLiteral("Edit1"), QStringLiteral("ppgg"))
                .required(QStringLiteral("品名规格型号不可为空！"))
                .keep()
                .edit();
    // A gift always has a code: an emptied code reads "无", selected so typing replaces it.
    Edit2 = field(Kind::Text, QStringLiteral("赠品编码"), QStringLiteral("Edit2"), QStringLiteral("txm"))
                .whenEmpty(QStringLiteral("无"))
                .edit();
    Field &unit = field(Kind::Pick, QStringLiteral("计量单位"), QStringLiteral("Edit3"),
                        QStringLiteral("dw"))
                      .keep()
                      .picker([this] { chooseUnit(); }, QStringLiteral("选择计量单位"));
    Edit3 = unit.edit();
    SpeedButton1 = unit.button();
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // A quantity of 0 is rejected when saving. Negative quantities are not stopped by this check.
    Edit4 = field(Kind::Quantity, QStringLiteral("库存数量"), QStringLiteral("Edit4"), QStringLiteral("sl"))
                .notZero(QStringLiteral("数量不可为0！"))
                .keep()
                .edit();
    Edit5 = field(Kind::Money, QStringLiteral("库存单价"), QStringLiteral("Edit5"), QStringLiteral("jg"))
                .keep()
                .edit();
    Edit6 = field(Kind::Quantity, QStringLiteral("所需积分"), QStringLiteral("Edit6"), QStringLiteral("jfjs"))
                .keep()
                .edit();
    // Edit2, the code, is the widget the duplicate message points at.
    unique({Edit1, Edit2, Edit3}, QStringLiteral("商品不可重复！"), Edit2);
    setFocusAfterSave(Edit1);
    loadCurrentRow();
}

void Ftjzp1::chooseUnit()
{
    Fdw1 dialog(this);
    // "tjzp" tells the unit dialog that the gift dialog opened it.
    dialog.xzbj->setText(QStringLiteral("tjzp"));
    dialog.exec();
}

// Example: only the unit value is changed, to 2, and the stored sl is 10. Then je = round2(10 × 2)
// = 20.00. The typed value is read first and replaced by the stored one when that field is
// untouched.
void Ftjzp1::writeExtra(Dataset &ds)
{
    // The stock value follows quantity and unit value; when only one of them was changed here,
    // the other is the stored one, not the one shown when the dialog opened.
    if (!changed(Edit4) && !changed(Edit5))
        return;
    Decimal sl = number(Edit4);
    Decimal jg = number(Edit5);
    if (!changed(Edit4))
        sl = stored(QStringLiteral("sl"));
    if (!changed(Edit5))
        jg = stored(QStringLiteral("jg"));
    ds.setValue(QStringLiteral("je"), (sl * jg).round2());
}

void Ftjzp1::afterSave()
{
    // current() is null when no gift list is open, for example when the gift picker opened this
    // dialog. Nothing is refreshed then.
    if (Fzp1 *list = Fzp1::current())
        list->refreshTotals();
}
