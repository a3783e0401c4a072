#include "screens/master/Utjrklx1.h"

#include "data/DataModule.h"
#include "data/Messages.h"

#include <QLineEdit>

Ftjrklx1::Ftjrklx1(const QString &caption, const QString &fieldCaption, QWidget *parent)
    : EditDialog(DM1().AQrklx1, Mode::Add, caption, parent)
{
    setObjectName(QStringLiteral("Ftjrklx1"));
    Edit1 = addText(fieldCaption, QStringLiteral("Edit1"));
    bind(Edit1, QStringLiteral("lx"));
}

bool Ftjrklx1::validate()
{
    if (Edit1->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("异动原因不可为空！"), this);
        Edit1->setFocus();
        return false;
    }
    return true;
}

bool Ftjrklx1::isUnique()
{
    // Entries that came in with blanks around still count as the same reason.
    const QVariant taken = DM1().ADOC1.scalar(
        Sql(QStringLiteral("select lx from rklx where trim(lx)=?"), {Edit1->text().trimmed()}));
    if (taken.isValid()) {
        Messages::warning(QStringLiteral("异动原因不可重复！"), this);
        Edit1->setFocus();
        return false;
    }
    return true;
}
