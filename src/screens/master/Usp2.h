#pragma once
// Fsp2, the modal goods picker ("选择商品资料") of purchases, stock changes and unit
// conversion: category tree, search by name and code. "选择" writes the item into the opener;
// the purchase and conversion openers get their scanning mark back to "sao" when it closes.
// The opener decides which price columns show (setColumnShown) before exec().
#include "widgets/PickerDialog.h"

class GoodsSearchPanel;

class Fsp2 : public PickerDialog {
    Q_OBJECT
public:
    // mark: the opener's mark (xzbj); opener gets the chosen values. See PickTarget.
    Fsp2(PickTarget *opener, const QString &mark, QWidget *parent = nullptr);

    GoodsSearchPanel *goods() const { return goods_; }

private:
    GoodsSearchPanel *goods_;
};
