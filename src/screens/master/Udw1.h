#pragma once
// Fdw1, the units of measure "计量单位设置", reached from the unit field of the goods dialog
// (mark "tjsp") and of the gift dialog (mark "tjzp"). "选择" puts the chosen unit into the
// opener's unit field; an unknown mark fills nothing.
#include "widgets/NameListDialog.h"

class QLabel;

class Fdw1 : public NameListDialog {
    Q_OBJECT
public:
    explicit Fdw1(QWidget *opener);

    QLabel *xzbj;  // the opener's mark, set before showing

protected:
    void deliver(const QString &name) override;
    std::unique_ptr<EditDialog> makeEditor(EditDialog::Mode mode, const QString &caption) override;
};
