#pragma once
// Fghs1, the supplier list "厂商资料": the shop's suppliers with import, add, modify, delete,
// query, print and export. Other documents name a supplier by its name only, so nothing here
// follows a rename or a deletion into them.
#include "widgets/ListScreen.h"

class Fghs1 : public ListScreen {
    Q_OBJECT
public:
    explicit Fghs1(QWidget *parent = nullptr);

protected:
    void addRecord() override;
    void modifyRecord() override;
    void queryRecords() override;
    void importRecords() override;
};
