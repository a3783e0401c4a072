#pragma once
// Ftjdw1, the unit edit dialog: one name, required, unique when added.
#include "widgets/NameListDialog.h"

class Ftjdw1 : public NameEditDialog {
    Q_OBJECT
public:
    // caption: "新增计量单位" / "修改计量单位".
    Ftjdw1(Mode mode, const QString &caption, QWidget *parent = nullptr);
};
