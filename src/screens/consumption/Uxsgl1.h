#pragma once
// Fxsgl1, the ticket list "会员消费单": today's consumption tickets with their totals. From here
// a ticket is looked at in the viewer, deleted with its details and receivable, or un-audited
// back to a held ticket. Held tickets have the light green background.
#include "widgets/ListScreen.h"

class Fllxsd1;

class Fxsgl1 : public ListScreen {
    Q_OBJECT
public:
    explicit Fxsgl1(QWidget *parent = nullptr);
    ~Fxsgl1() override;

    // The open ticket list, or nullptr.
    static Fxsgl1 *current();

    // The conditions the list was last read with; an un-audit reads the list again with them.
    void rememberConditions(const Where &where) { lastWhere_ = where; }
    // The viewer, once "查单" has opened it.
    Fllxsd1 *viewer() const;

    // "反审": the exact way back from checkout for the current ticket.
    void unauditCurrent();

protected:
    void modifyRecord() override;  // "查单"
    void queryRecords() override;
    void deleteCurrent() override;
    void showEvent(QShowEvent *event) override;

private:
    // Reads the list again with the last conditions and keeps the ticket `dh` current.
    void reread(const QString &dh);

    Where lastWhere_;
    bool sorted_ = false;
};
