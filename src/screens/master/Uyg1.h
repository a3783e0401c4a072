#pragma once
// Fyg1, the employee list "员工资料": add, modify, delete and export. Documents copy an
// employee's name, so a rename or a deletion here leaves them as they are.
#include "widgets/ListScreen.h"

class Fyg1 : public ListScreen {
    Q_OBJECT
public:
    explicit Fyg1(QWidget *parent = nullptr);

protected:
    void addRecord() override;
    void modifyRecord() override;
};
