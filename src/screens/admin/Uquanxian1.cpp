/*
 * Builds a modal dialog for one operator's permissions: a combo of operator names read from yhsz
 * and one checkbox per permission name, each with its hint. Choosing an operator ticks exactly the
 * boxes for the permissions that operator holds. 授权 sends the ticked names for the current
 * operator to Operators::grant, which can refuse an empty operator or the administrator. 全选 and 全否
 * only change the boxes; nothing is written until 授权.
 */
#include "screens/admin/Uquanxian1.h"

#include "data/DataModule.h"
#include "data/Messages.h"
#include "logic/admin/operators.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Fquanxian1::Fquanxian1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fquanxian1"));
    setWindowTitle(QStringLiteral("权限设置"));
    setModal(true);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setAccessibleName(QStringLiteral("选择操作员"));
    ComboBox1->setEditable(false);
    auto *group = new QGroupBox(QStringLiteral("选择权限"), this);
    auto *grid = new QGridLayout(group);
    const QStringList names = Operators::permissionNames();
    for (int i = 0; i < names.size(); ++i) {
        // The box text is the permission name itself, used both to tick boxes in showOperator and
        // to build the list in grant, so captions must stay equal to the names.
        auto *box = new QCheckBox(names[i], group);
        box->setObjectName(QStringLiteral("CB%1").arg(i + 1));
        box->setAccessibleName(names[i]);
        boxes.append(box);
        grid->addWidget(box, i, 0);
        grid->addWidget(new QLabel(Operators::permissionHint(names[i]), group), i, 1);
    }
    auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(caption);
        b->setAutoDefault(false);
        return b;
    };
    BitBtn1 = button(QStringLiteral("全选"), "BitBtn1");
    BitBtn2 = button(QStringLiteral("全否"), "BitBtn2");
    BitBtn3 = button(QStringLiteral("授权"), "BitBtn3");
    BitBtn4 = button(QStringLiteral("关闭"), "BitBtn4");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("选择操作员"), ComboBox1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        for (QCheckBox *b : boxes)
            b->setChecked(true);
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        for (QCheckBox *b : boxes)
            b->setChecked(false);
    });
    connect(BitBtn3, &QPushButton::clicked, this, &Fquanxian1::grant);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    // textActivated is emitted for a user choice, not for setCurrentIndex, so the empty start
    // below loads no one's permissions.
    connect(ComboBox1, &QComboBox::textActivated, this, &Fquanxian1::showOperator);

    // Every operator; none chosen, no box ticked.
    try {
        Dataset &ops = DM1().AQyhsz1;
        // The operator dataset is reloaded with every yhsz row before names are read. A failure is
        // reported and leaves the combo with whatever was added before it.
        ops.rebuild(Sql(QStringLiteral("select * from yhsz")));
        for (int row = 0; row < ops.recordCount(); ++row)
            ComboBox1->addItem(ops.cellText(row, ops.fieldIndex(QStringLiteral("yhmc"))));
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    // The dialog starts with no operator chosen and empty current text, so every box stays
    // unticked until a choice is made.
    ComboBox1->setCurrentIndex(-1);
}

void Fquanxian1::showOperator(const QString &name)
{
    try {
        const QStringList held = Operators::permissionsOf(DM1().ADOC1, name);
        for (QCheckBox *b : boxes)
            b->setChecked(held.contains(b->text()));
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}

void Fquanxian1::grant()
{
    QStringList ticked;
    for (QCheckBox *b : boxes)
        if (b->isChecked())
            ticked.append(b->text().trimmed());
    try {
        switch (Operators::grant(DM1().ADOC1, ComboBox1->currentText(), ticked)) {
        case Operators::Refusal::NoOperator:
            Messages::info(QStringLiteral("操作员不可为空！"), this);
            ComboBox1->setFocus();
            return;
        case Operators::Refusal::Administrator:
            Messages::warning(QStringLiteral("不可更改系统管理员权限！"), this);
            ComboBox1->setFocus();
            return;
        // Only None goes on to the success message; both refusals return with focus on the
        // operator combo.
        case Operators::Refusal::None: break;
        }
    } catch (const DbError &e) {
        // A database error shows its message and skips the success message.
        Messages::error(e.message(), this);
        return;
    }
    Messages::info(QStringLiteral("权限设置成功！"), this);
}
