/*
 * Units-of-measure list built on NameListDialog over AQdw1, with its dialog texts passed in the
 * constructor spec. deliver writes the chosen unit into a line edit of the opener, found by object
 * name and picked by the hidden xzbj mark. makeEditor supplies Ftjdw1 for add and modify.
 */
#include "screens/master/Udw1.h"

#include "data/DataModule.h"
#include "screens/master/Utjdw1.h"

#include <QLabel>
#include <QLineEdit>

Fdw1::Fdw1(QWidget *opener)
    : NameListDialog(DM1().AQdw1,
                     {QStringLiteral("计量单位设置"), QStringLiteral("计量单位"), QStringLiteral("dw"),
                      QStringLiteral("没有单位可选择！"), QStringLiteral("没有单位可修改！"),
                      QStringLiteral("没有单位可删除！"), QStringLiteral("确定要删除此单位么？"),
                      QStringLiteral("新增计量单位"), QStringLiteral("修改计量单位"), QString(),
                      QString(), QString(), false},
                     opener)
{
    setObjectName(QStringLiteral("Fdw1"));
    xzbj = new QLabel(this);
    xzbj->setObjectName(QStringLiteral("xzbj"));
    xzbj->hide();
}

void Fdw1::deliver(const QString &name)
{
    // The goods dialog keeps its unit in Edit4, the gift dialog in Edit3.
    QString field;
    // tjsp targets Edit4 and tjzp targets Edit3. Any other mark, a null opener or no line edit
    // with that name leaves nothing written.
    if (xzbj->text() == QLatin1String("tjsp"))
        field = QStringLiteral("Edit4");
    else if (xzbj->text() == QLatin1String("tjzp"))
        field = QStringLiteral("Edit3");
    if (field.isEmpty() || !opener())
        return;
    if (auto *edit = opener()->findChild<QLineEdit *>(field))
        edit->setText(name);
}

std::unique_ptr<EditDialog> Fdw1::makeEditor(EditDialog::Mode mode, const QString &caption)
{
    // The editor gets this list dialog as its parent, not the opener.
    return std::make_unique<Ftjdw1>(mode, caption, this);
}
