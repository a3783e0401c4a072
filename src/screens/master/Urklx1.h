#pragma once
// Frklx1, "异动原因设置": the stock-change reasons, kept and picked in one dialog. Opened from the
// stock-change dialog's reason field; the chosen reason goes into that field.
#include "widgets/PickListDialog.h"

class Frklx1 : public PickListDialog {
    Q_OBJECT
public:
    // target: the field that receives the chosen reason (异动原因), or null.
    explicit Frklx1(QLineEdit *target = nullptr, QWidget *parent = nullptr);

    // Shows the list modally over `parent`; true when a reason was chosen into `target`.
    static bool pick(QLineEdit *target, QWidget *parent);

};
