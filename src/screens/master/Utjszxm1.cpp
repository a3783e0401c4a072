/*
 * Builds the add dialog for income and expense items on AQszxm1. It has a kind choice and a
 * required item name, and the pair must be unique. showEvent resets the kind and name each time
 * the dialog appears.
 */
#include "screens/master/Utjszxm1.h"

#include "data/DataModule.h"

#include <QComboBox>
#include <QLineEdit>

Ftjszxm1::Ftjszxm1(QWidget *parent)
    : EditDialog(DM1().AQszxm1, Mode::Add, QStringLiteral("新增收支项目"), parent)
{
    setObjectName(QStringLiteral("Ftjszxm1"));
    ComboBox1 = field(Kind::Choice, QStringLiteral("类别"), QStringLiteral("ComboBox1"),
                      QStringLiteral("lb"), {QStringLiteral("收入"), QStringLiteral("支出")})
                    .required(QStringLiteral("类别不可为空！"))
                    .keep()
                    .choice();
    Edit1 = field(Kind::Text, QStringLiteral("项目"), QStringLiteral("Edit1"), QStringLiteral("xm"))
                .required(QStringLiteral("项目不可为空！"))
                .edit();
    // Entries that came in with blanks around still count as the same item.
    unique({ComboBox1, Edit1}, QStringLiteral("项目不可重复！"), Edit1, Compare::Trimmed);
    setFocusAfterSave(Edit1);
}

void Ftjszxm1::showEvent(QShowEvent *event)
{
    // The base handler runs first, so the reset below has the last word over whatever it restores.
    EditDialog::showEvent(event);
    ComboBox1->setCurrentIndex(0);
    Edit1->clear();
    Edit1->setFocus();
}
