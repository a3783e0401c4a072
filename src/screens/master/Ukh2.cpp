/*
 * Builds the member picker as a picker panel over AQkh1 with column set kh, searchable by bm and
 * by mc. It also maps each opener mark to the opener field that receives the chosen card number:
 * tjxs and tjcz fill hybm, while tjdui and tjysfx fill Edit1.
 */
#include "screens/master/Ukh2.h"

#include "data/DataModule.h"
#include "screens/master/MasterDialogs.h"
#include "widgets/ColumnSets.h"

namespace {

PickerSpec memberSpec()
{
    // The column set comes first, then the two searches, each naming the column it matches, then
    // the message shown when there are no members to choose.
    return {ColumnSets::of(QStringLiteral("kh")),
            {QStringLiteral("按会员卡号查询"), QStringLiteral("bm"), true},
            {QStringLiteral("按会员姓名查询"), QStringLiteral("mc"), true},
            QStringLiteral("没有会员可选择！")};
}

}  // namespace

Fkh2::Fkh2(PickTarget *opener, const QString &mark, QWidget *parent)
    : PickerDialog(QStringLiteral("选择会员资料"), opener, mark, parent)
{
    setObjectName(QStringLiteral("Fkh2"));
    MasterDialogs::registerAll();
    auto *body = new PickerPanel(DM1().AQkh1, memberSpec(), this);
    body->colourAsTable();  // unusable cards in red, as on the member list
    setPanel(body);
    const QString bm = QStringLiteral("bm");
    addMark(QStringLiteral("tjxs"), {{QStringLiteral("hybm"), bm}});
    addMark(QStringLiteral("tjcz"), {{QStringLiteral("hybm"), bm}});
    addMark(QStringLiteral("tjdui"), {{QStringLiteral("Edit1"), bm}});
    addMark(QStringLiteral("tjysfx"), {{QStringLiteral("Edit1"), bm}});
}

