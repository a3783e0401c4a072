#pragma once
// Ftjlb1, the category edit dialog: one name, required, unique when added.
#include "widgets/NameListDialog.h"

class Ftjlb1 : public NameEditDialog {
    Q_OBJECT
public:
    // caption: "新增商品类别" / "修改商品类别".
    Ftjlb1(Mode mode, const QString &caption, QWidget *parent = nullptr);
};
