/*
 * Configures the shared name editor for units over AQdw1: label 单位, column dw, and messages for an
 * empty or a duplicate name.
 */
#include "screens/master/Utjdw1.h"

#include "data/DataModule.h"

Ftjdw1::Ftjdw1(Mode mode, const QString &caption, QWidget *parent)
    : NameEditDialog(DM1().AQdw1, mode, caption,
                     {QStringLiteral("单位"), QStringLiteral("dw"), QStringLiteral("单位不可为空！"),
                      QStringLiteral("单位不可重复！")},
                     parent)
{
    setObjectName(QStringLiteral("Ftjdw1"));
}
