#include "screens/master/Utjrklx1.h"

#include "data/DataModule.h"

#include <QLineEdit>

Ftjrklx1::Ftjrklx1(const QString &caption, const QString &fieldCaption, QWidget *parent)
    : EditDialog(DM1().AQrklx1, Mode::Add, caption, parent)
{
    setObjectName(QStringLiteral("Ftjrklx1"));
    Edit1 = field(Kind::Text, fieldCaption, QStringLiteral("Edit1"), QStringLiteral("lx"))
                .required(QStringLiteral("异动原因不可为空！"))
                .edit();
    // Entries that came in with blanks around still count as the same reason.
    unique({Edit1}, QStringLiteral("异动原因不可重复！"), Edit1, Compare::Trimmed);
}
