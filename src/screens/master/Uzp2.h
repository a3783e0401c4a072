#pragma once
// Fzp2, the gift picker ("选择赠品资料"): searches by code and name. "选择" writes code, name,
// unit and points into the redemption opener, whose scanning mark is set back to "sao" when the
// picker closes.
#include "widgets/PickerDialog.h"

class Fzp2 : public PickerDialog {
    Q_OBJECT
public:
    // mark: the opener's mark (xzbj); opener gets the chosen values. See PickTarget.
    Fzp2(PickTarget *opener, const QString &mark, QWidget *parent = nullptr);

};
