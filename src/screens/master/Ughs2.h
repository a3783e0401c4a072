#pragma once
// Fghs2, the supplier picker ("选择厂商资料"): searches by name and (when filled) address.
// "选择" writes the supplier name into the purchase, payable or restock opener.
#include "widgets/PickerDialog.h"

class Fghs2 : public PickerDialog {
    Q_OBJECT
public:
    // mark: the opener's mark (xzbj); opener gets the chosen values. See PickTarget.
    Fghs2(PickTarget *opener, const QString &mark, QWidget *parent = nullptr);

};
