#include "screens/master/Uyg2.h"

#include "data/DataModule.h"
#include "screens/master/Utjyg1.h"

namespace {

PickerSpec employeeSpec()
{
    using F = GridColumn::Format;
    return {{
                {QStringLiteral("姓名"), QStringLiteral("xm"), F::Text, 72},
                {QStringLiteral("性别"), QStringLiteral("xb"), F::Text, 40},
                {QStringLiteral("职务"), QStringLiteral("zw"), F::Text, 72},
                {QStringLiteral("部门"), QStringLiteral("bm"), F::Text, 72},
                {QStringLiteral("电话"), QStringLiteral("dh"), F::Text, 100},
                {QStringLiteral("住址"), QStringLiteral("dz"), F::Text, 140},
                {QStringLiteral("基本工资"), QStringLiteral("jbgz"), F::Money2, 76},
                {QStringLiteral("身份证号"), QStringLiteral("sfz"), F::Text, 150},
                {QStringLiteral("备注"), QStringLiteral("bz"), F::Text, 110},
            },
            {QStringLiteral("按姓名查询"), QStringLiteral("xm"), true},
            {QStringLiteral("按部门查询"), QStringLiteral("bm"), false},
            QStringLiteral("没有员工可选择！")};
}

}  // namespace

Fyg2::Fyg2(PickTarget *opener, const QString &mark, QWidget *parent)
    : PickerDialog(QStringLiteral("选择员工资料"), opener, mark, parent)
{
    setObjectName(QStringLiteral("Fyg2"));
    setPanel(new PickerPanel(DM1().AQyg1, employeeSpec(), this));
    // Each document keeps its handler (salesperson) in a field of its own name.
    const QString xm = QStringLiteral("xm");
    const std::pair<const char16_t *, const char16_t *> openers[] = {
        {u"tjxs", u"jsr"},    {u"tjcz", u"jsr"},    {u"tjdui", u"Edit3"}, {u"tjcg", u"Edit2"},
        {u"tjrk", u"Edit2"},  {u"tjyffx", u"Edit3"}, {u"tjysfx", u"Edit3"}, {u"tjfkfx", u"Edit5"},
        {u"tjskfx", u"Edit5"}, {u"tjszfx", u"Edit1"},
    };
    for (const auto &[mark, field] : openers)
        addMark(QString::fromUtf16(mark), {{QString::fromUtf16(field), xm}});
}

void Fyg2::openAddDialog()
{
    Ftjyg1 dialog(EditDialog::Mode::Add, this);
    dialog.exec();
}
