#pragma once
// The list of a stock document: purchases "采购入库" (Fcgfx1) or stock changes "库存异动"
// (Frkfx1). Today's lines with the sums of quantity and amount; "反审" takes the current line
// back out of stock; only a line taken back may be modified; deleting never touches stock.
// Lines taken back have the light green background.
#include "logic/stock/stock_documents.h"
#include "widgets/ListScreen.h"

class StockLineList : public ListScreen {
    Q_OBJECT
public:
    StockDocuments::Kind kind() const { return kind_; }

    // The conditions the list was last read with (the query dialog sets them).
    void rememberConditions(const Where &where) { lastWhere_ = where; }
    // "反审": the current line out of stock, after the question.
    void unauditCurrent();
    // After a save: the sums over the rows shown.
    void recomputeSums() { refreshStatusFromRows(); }

protected:
    StockLineList(StockDocuments::Kind kind, const QString &caption, const QString &note,
                  const QString &reportName, QWidget *parent);

    void addRecord() override;
    void modifyRecord() override;
    virtual void openDialog(bool adding) = 0;

private:
    StockDocuments::Kind kind_;
    Where lastWhere_;
};
