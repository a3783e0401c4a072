#pragma once
// Fxstj1, the sales statistics "销售统计表": quantity, amount, cost and gross profit per item over
// the consumption details, optionally split by member or employee; 明细 opens the consumption
// details behind a line. Cost and profit are shown only to "系统管理员".
#include "screens/finance/StatisticsScreen.h"

class Fxstj1 : public StatisticsScreen {
    Q_OBJECT
public:
    explicit Fxstj1(QWidget *parent = nullptr);

protected:
    bool showsCost() const override;
    void openDialog() override;
};

// Fcxxstj1, its statistics dialog.
class Fcxxstj1 : public StatisticsDialog {
    Q_OBJECT
public:
    explicit Fcxxstj1(StatisticsScreen &screen, QWidget *parent = nullptr)
        : StatisticsDialog(screen, QStringLiteral("会　员"), QStringLiteral("销货"),
                           QStringLiteral("会员分组统计"), parent)
    {
        setObjectName(QStringLiteral("Fcxxstj1"));
    }
};
