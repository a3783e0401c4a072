#pragma once
// Fzp1, the gift list "赠品资料": the gifts members take for points, with their own small stock.
// The list carries the total quantity and the total stock value; gifts whose quantity fell to 0
// or below are drawn in red, as abnormal stock.
#include "widgets/ListScreen.h"

#include <QPointer>

class QTableView;

class Fzp1 : public ListScreen {
    Q_OBJECT
public:
    explicit Fzp1(QWidget *parent = nullptr);
    ~Fzp1() override;

    // The open gift list, or nullptr. The gift dialog refreshes its totals after a save, also
    // when it was opened from elsewhere (the gift picker).
    static Fzp1 *current();

    // The two totals summed over the rows the list shows.
    void refreshTotals() { refreshStatusFromRows(); }

protected:
    void addRecord() override;
    void modifyRecord() override;
    void queryRecords() override;
    void importRecords() override;
};

// While the gift list is open, the wheel over any data grid of the program moves that grid's
// current row: one row per notch, towards the user = down. Fzp1 owns one; it is public so the
// behaviour can be checked on its own.
class GridWheelStepper : public QObject {
    Q_OBJECT
public:
    explicit GridWheelStepper(QObject *parent = nullptr);
    ~GridWheelStepper() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QTableView> lastGrid_;
    int pending_ = 0;  // eighths of a degree on lastGrid_ not yet a whole notch
};
