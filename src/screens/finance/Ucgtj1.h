#pragma once
// Fcgtj1, the purchase statistics "采购统计表": quantity and amount per item over the purchase
// lines in force, optionally split by supplier or employee; 明细 opens the purchase list behind
// a line.
#include "screens/finance/StatisticsScreen.h"

class Fcgtj1 : public StatisticsScreen {
    Q_OBJECT
public:
    explicit Fcgtj1(QWidget *parent = nullptr);

protected:
    void openDialog() override;
};

// Fcxcgtj1, its statistics dialog.
class Fcxcgtj1 : public StatisticsDialog {
    Q_OBJECT
public:
    explicit Fcxcgtj1(StatisticsScreen &screen, QWidget *parent = nullptr)
        : StatisticsDialog(screen, QStringLiteral("厂　商"), QStringLiteral("进货"),
                           QStringLiteral("厂商分组统计"), parent)
    {
        setObjectName(QStringLiteral("Fcxcgtj1"));
    }
};
