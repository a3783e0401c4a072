/*
 * Configures the shared name-list dialog for goods categories over AQlb1, with its captions,
 * messages and editor captions. The services category is passed as the name that may be neither
 * modified nor deleted. A choice is delivered by name into the opener's Edit1, and add and modify
 * open the category editor.
 */
#include "screens/master/Ulb1.h"

#include "data/DataModule.h"
#include "screens/master/Utjlb1.h"

#include <QLineEdit>

Flb1::Flb1(QWidget *opener)
    : NameListDialog(DM1().AQlb1,
                     {QStringLiteral("商品类别设置"), QStringLiteral("类别"), QStringLiteral("lb"),
                      QStringLiteral("没有类别可选择！"), QStringLiteral("没有类别可修改！"),
                      QStringLiteral("没有类别可删除！"), QStringLiteral("确定要删除此类别么？"),
                      QStringLiteral("新增商品类别"), QStringLiteral("修改商品类别"),
                      servicesCategory, QStringLiteral("不可修改默认类别！"),
                      QStringLiteral("不可删除默认类别！"), true},
                     opener)
{
    setObjectName(QStringLiteral("Flb1"));
}

void Flb1::deliver(const QString &name)
{
    // Without an opener the choice has nowhere to go and is dropped; an opener without a line edit
    // named Edit1 is likewise left untouched.
    if (!opener())
        return;
    if (auto *field = opener()->findChild<QLineEdit *>(QStringLiteral("Edit1")))
        field->setText(name);
}

// The base calls this for add and modify and takes ownership through the returned pointer.
std::unique_ptr<EditDialog> Flb1::makeEditor(EditDialog::Mode mode, const QString &caption)
{
    return std::make_unique<Ftjlb1>(mode, caption, this);
}
