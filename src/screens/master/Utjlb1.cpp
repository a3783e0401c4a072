/*
 * Configures the shared name editor for goods categories over AQlb1: label 类别, column lb, and
 * messages for an empty or a duplicate name.
 */
#include "screens/master/Utjlb1.h"

#include "data/DataModule.h"

Ftjlb1::Ftjlb1(Mode mode, const QString &caption, QWidget *parent)
    : NameEditDialog(DM1().AQlb1, mode, caption,
                     {QStringLiteral("类别"), QStringLiteral("lb"), QStringLiteral("类别不可为空！"),
                      QStringLiteral("类别不可重复！")},
                     parent)
{
    setObjectName(QStringLiteral("Ftjlb1"));
}
