#pragma once
// Fxstj2 "员工提成表": per employee, the commission earned on the items the employee sold, from
// the two commission settings of each goods item. The filters stand on the screen itself.
#include "logic/finance/statistics.h"
#include "widgets/ListScreen.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class Fxstj2 : public ListScreen {
    Q_OBJECT
public:
    explicit Fxstj2(QWidget *parent = nullptr);

    QCheckBox *CheckBox1;         // 日期范围
    QDateEdit *DateTimePicker1;   // from
    QDateEdit *DateTimePicker2;   // to
    QLineEdit *Edit1;             // 员工

    Statistics::CommissionFilter filter() const;
    // 统计: computes and shows the commission; false when the user cancelled a long run.
    bool compute();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void print();
    bool guardOpen();
};
