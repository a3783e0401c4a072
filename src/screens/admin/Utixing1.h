#pragma once
// Ftixing1, "5天内会员生日提醒": the members whose birthday falls on one of the next five days.
#include "widgets/ListScreen.h"

#include <QDate>

class Ftixing1 : public ListScreen {
    Q_OBJECT
public:
    explicit Ftixing1(QWidget *parent = nullptr);

    // The day buttons, today first: 今天生日, 明天生日, 后天生日, 第四天生日, 第五天生日.
    QList<QToolButton *> dayButtons;
    // Lists the members born on today + offset and names the day in the legend.
    void showDay(int offset);

    // The check after login: whether any member has a birthday within today and the next four
    // days, so that the reminder should open. A database error is shown and counts as none.
    static bool birthdaysAhead(QWidget *messageParent = nullptr);
};
