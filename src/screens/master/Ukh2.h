#pragma once
// Fkh2, the member picker ("选择会员资料"): searches by card number and name, unusable cards
// in red. "选择" writes the card number into the opener (ticket, top-up, redemption,
// receivable), whose card field then looks the member up as if it had been typed. "新增" adds
// members without a level, so each new member must be given one before it can be saved.
#include "widgets/PickerDialog.h"

class Fkh2 : public PickerDialog {
    Q_OBJECT
public:
    // mark: the opener's mark (xzbj); opener gets the chosen values. See PickTarget.
    Fkh2(PickTarget *opener, const QString &mark, QWidget *parent = nullptr);
};
