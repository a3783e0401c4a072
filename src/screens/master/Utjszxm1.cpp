#include "screens/master/Utjszxm1.h"

#include "data/DataModule.h"
#include "data/Messages.h"

#include <QComboBox>
#include <QLineEdit>

Ftjszxm1::Ftjszxm1(QWidget *parent)
    : EditDialog(DM1().AQszxm1, Mode::Add, QStringLiteral("新增收支项目"), parent)
{
    setObjectName(QStringLiteral("Ftjszxm1"));
    ComboBox1 = addChoice(QStringLiteral("类别"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("收入"), QStringLiteral("支出")});
    Edit1 = addText(QStringLiteral("项目"), QStringLiteral("Edit1"));
    bind(ComboBox1, QStringLiteral("lb"), true);
    bind(Edit1, QStringLiteral("xm"));
}

void Ftjszxm1::showEvent(QShowEvent *event)
{
    EditDialog::showEvent(event);
    ComboBox1->setCurrentIndex(0);
    Edit1->clear();
    Edit1->setFocus();
}

bool Ftjszxm1::validate()
{
    if (ComboBox1->currentText().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("类别不可为空！"), this);
        ComboBox1->setFocus();
        return false;
    }
    if (Edit1->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("项目不可为空！"), this);
        Edit1->setFocus();
        return false;
    }
    return true;
}

bool Ftjszxm1::isUnique()
{
    // Entries that came in with blanks around still count as the same item.
    const QVariant taken = DM1().ADOC1.scalar(
        Sql(QStringLiteral("select lb,xm from szxm where trim(lb)=? and trim(xm)=?"),
            {ComboBox1->currentText().trimmed(), Edit1->text().trimmed()}));
    if (taken.isValid()) {
        Messages::warning(QStringLiteral("项目不可重复！"), this);
        Edit1->setFocus();
        return false;
    }
    return true;
}

void Ftjszxm1::clearForNext()
{
    EditDialog::clearForNext();
    Edit1->setFocus();
}
