#pragma once
// Ftjrklx1, the add dialog of the stock-change reasons: adds reasons one after another. Its
// caption and the field's caption are the opener's.
#include "widgets/EditDialog.h"

class QLineEdit;

class Ftjrklx1 : public EditDialog {
    Q_OBJECT
public:
    Ftjrklx1(const QString &caption, const QString &fieldCaption, QWidget *parent = nullptr);

    QLineEdit *Edit1;
};
