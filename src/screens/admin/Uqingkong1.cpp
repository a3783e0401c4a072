/*
 * Builds a modal dialog with one checkbox per clearing group and clears the ticked groups in a
 * single call. Boxes are created in groups() order, so boxes[i] and groups()[i] describe the same
 * group. After a successful clear, each dataset whose table was cleared is reloaded from that
 * table, except ATdanwei1.
 */
#include "screens/admin/Uqingkong1.h"

#include "data/DataModule.h"
#include "data/Messages.h"
#include "logic/admin/database_clearing.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DatabaseClearing;

Fqingkong1::Fqingkong1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fqingkong1"));
    setWindowTitle(QStringLiteral("数据清空（请先关闭其他窗口）"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    for (const GroupInfo &g : groups()) {
        auto *b = new QCheckBox(g.caption, this);
        // The object name comes from the group's box field, which is what box() searches for.
        b->setObjectName(g.box);
        b->setAccessibleName(g.caption);
        boxes.append(b);
        layout->addWidget(b);
    }
    BitBtn1 = new QPushButton(QStringLiteral("清除"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("清除"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAccessibleName(QStringLiteral("取消"));
    BitBtn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setContentsMargins(20, 16, 20, 12);
    connect(BitBtn1, &QPushButton::clicked, this, &Fqingkong1::clearChosen);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

QCheckBox *Fqingkong1::box(const QString &objectName) const
{
    for (QCheckBox *b : boxes)
        if (b->objectName() == objectName)
            return b;
    // Returns nullptr when no box has that name.
    return nullptr;
}

void Fqingkong1::clearChosen()
{
    QList<Group> chosen;
    // With nothing ticked, the list is empty and is still passed to clear.
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked())
            chosen.append(groups()[i].group);
    DataModule &dm = DM1();
    try {
        clear(dm.ADOC1, chosen);
    } catch (const DbError &e) {
        // Nothing was cleared: the whole clearing is one transaction.
        Messages::error(QStringLiteral("数据清除失败，数据未作任何改动！\n") + e.message(), this);
        return;
    }
    // The shared datasets of the cleared tables show what is left.
    for (const QString &table : tablesOf(chosen)) {
        for (Dataset *ds : dm.datasets()) {
            // ATdanwei1 is never reloaded here and keeps the rows it already holds.
            if (ds->table() != table || ds == &dm.ATdanwei1)
                continue;
            // A failed reload is ignored: the clearing has already succeeded, and the success
            // message still follows.
            try {
                ds->rebuild(Sql(QStringLiteral("SELECT * from ") + table));
            } catch (const DbError &) {
            }
        }
    }
    Messages::info(QStringLiteral("数据清除完毕！"), this);
    accept();
}
