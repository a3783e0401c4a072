#pragma once
// Flb1, the goods categories "商品类别设置", reached from the category field of the goods
// dialog. "选择" puts the chosen category into that field. The services category "服务类" is
// protected by its name: it can be neither renamed nor deleted here.
#include "widgets/NameListDialog.h"

class Flb1 : public NameListDialog {
    Q_OBJECT
public:
    static inline const QString servicesCategory = QStringLiteral("服务类");

    // opener: the goods dialog, whose field Edit1 receives the choice.
    explicit Flb1(QWidget *opener);

protected:
    void deliver(const QString &name) override;
    std::unique_ptr<EditDialog> makeEditor(EditDialog::Mode mode, const QString &caption) override;
};
