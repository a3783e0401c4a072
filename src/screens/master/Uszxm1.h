#pragma once
// Fszxm1, "收支项目设置": the income/expense items, kept and picked in one dialog. Opened from the
// other income/expense dialog's button "选择收支项目"; the chosen item name goes into the
// dialog's item field (the record's own kind is left alone).
#include "widgets/PickListDialog.h"

class Fszxm1 : public PickListDialog {
    Q_OBJECT
public:
    // target: the field that receives the chosen item name (收支项目), or null.
    explicit Fszxm1(QLineEdit *target = nullptr, QWidget *parent = nullptr);

    // Shows the list modally over `parent`; true when an item was chosen into `target`.
    static bool pick(QLineEdit *target, QWidget *parent);

};
