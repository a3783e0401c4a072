#pragma once
// Fczfx1, the top-up list "会员充款": today's top-ups and withdrawals with their total. Rows not
// (or no longer) applied to the balance are on light green, withdrawals in red. "反审" takes a
// top-up's amount back off the card so that it can be changed; deleting never touches the card.
#include "widgets/ListScreen.h"

class Fczfx1 : public ListScreen {
    Q_OBJECT
public:
    explicit Fczfx1(QWidget *parent = nullptr);

    // The conditions the list was last read with; a save or un-audit reads it again with them.
    void rememberConditions(const Where &where) { lastWhere_ = where; }
    // Reads the list again with the last conditions and keeps the row `id` current.
    void reread(qint64 id);

    // "反审" on the current row.
    void unauditCurrent();

protected:
    void addRecord() override;
    void modifyRecord() override;
    void queryRecords() override;
    void deleteCurrent() override;

private:
    Where lastWhere_;
};
