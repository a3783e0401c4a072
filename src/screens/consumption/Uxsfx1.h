#pragma once
// Fxsfx1, the consumption-detail list "会员消费明细表": one row per settled ticket line, with
// totals of quantity, amount, cost and gross profit. Cost and gross profit are the shop owner's
// business: only the operator "系统管理员" sees those two columns and their totals.
#include "widgets/ListScreen.h"

class Fxsfx1 : public ListScreen {
    Q_OBJECT
public:
    explicit Fxsfx1(QWidget *parent = nullptr);
    ~Fxsfx1() override;

    // The open detail list, or nullptr.
    static Fxsfx1 *current();

    // Whether the logged-in operator may see cost and gross profit.
    static bool showsCost();
    // Hides the cost and profit columns and empties their totals for any other operator; run
    // after every reading of the list.
    void applyCostVisibility();

protected:
    void queryRecords() override;
    void showEvent(QShowEvent *event) override;
};
