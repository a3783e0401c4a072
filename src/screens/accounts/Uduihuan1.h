#pragma once
// Fduihuan1, the redemption list "积分兑换赠品": today's redemptions with the total quantity and
// points. "反审" gives the points and the gifts back so that a redemption can be changed; deleting
// gives nothing back.
#include "widgets/ListScreen.h"

class Fduihuan1 : public ListScreen {
    Q_OBJECT
public:
    explicit Fduihuan1(QWidget *parent = nullptr);

    void rememberConditions(const Where &where) { lastWhere_ = where; }
    void reread(qint64 id);
    void unauditCurrent();

protected:
    void addRecord() override;
    void modifyRecord() override;
    void queryRecords() override;
    void deleteCurrent() override;

private:
    Where lastWhere_;
};
