#pragma once
// Fyg2, the employee picker ("选择员工资料"): searches by name and (when filled) department.
// "选择" writes the name into the handler or salesperson field of the opener.
#include "widgets/PickerDialog.h"

class Fyg2 : public PickerDialog {
    Q_OBJECT
public:
    // mark: the opener's mark (xzbj); opener gets the chosen values. See PickTarget.
    Fyg2(PickTarget *opener, const QString &mark, QWidget *parent = nullptr);

};
