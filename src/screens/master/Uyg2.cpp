/*
 * Sets up the employee picker over AQyg1, with searches by name and by department. Each opener
 * mark maps one of its fields to the chosen employee's xm.
 */
#include "screens/master/Uyg2.h"

#include "data/DataModule.h"
#include "screens/master/MasterDialogs.h"
#include "widgets/ColumnSets.h"

namespace {

PickerSpec employeeSpec()
{
    return {ColumnSets::of(QStringLiteral("yg")),
            {QStringLiteral("按姓名查询"), QStringLiteral("xm"), true},
            {QStringLiteral("按部门查询"), QStringLiteral("bm"), false},
            QStringLiteral("没有员工可选择！")};
}

}  // namespace

Fyg2::Fyg2(PickTarget *opener, const QString &mark, QWidget *parent)
    : PickerDialog(QStringLiteral("选择员工资料"), opener, mark, parent)
{
    setObjectName(QStringLiteral("Fyg2"));
    MasterDialogs::registerAll();
    setPanel(new PickerPanel(DM1().AQyg1, employeeSpec(), this));
    // Each document keeps its handler (salesperson) in a field of its own name.
    const QString xm = QStringLiteral("xm");
    // Each pair is an opener mark and the opener field that receives xm. For example, "tjxs" and
    // "tjcz" fill jsr, and "tjfkfx" fills Edit5.
    const std::pair<const char16_t *, const char16_t *> openers[] = {
        {u"tjxs", u"jsr"},    {u"tjcz", u"jsr"},    {u"tjdui", u"Edit3"}, {u"tjcg", u"Edit2"},
        {u"tjrk", u"Edit2"},  {u"tjyffx", u"Edit3"}, {u"tjysfx", u"Edit3"}, {u"tjfkfx", u"Edit5"},
        {u"tjskfx", u"Edit5"}, {u"tjszfx", u"Edit1"},
    };
    // Every mark gets a single mapping, so only the name is ever copied back.
    for (const auto &[mark, field] : openers)
        addMark(QString::fromUtf16(mark), {{QString::fromUtf16(field), xm}});
}

