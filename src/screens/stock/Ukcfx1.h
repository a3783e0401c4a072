#pragma once
// Fkcfx1, "库存明细表": the stock of every goods row by category, with the quantity and value
// totals. From here the stock shown is zeroed ("归零"), converted between units ("换算") and
// restocked ("补货"). Stock prices (unit cost, value, value total, the priced printout) are
// shown only to operators allowed to see them; zeroing needs its own right, converting and
// restocking the purchasing right.
#include "widgets/ListScreen.h"

class GoodsCategoryTree;
class QMenu;

class Fkcfx1 : public ListScreen {
    Q_OBJECT
public:
    explicit Fkcfx1(QWidget *parent = nullptr);

    GoodsCategoryTree *TreeView1;
    QMenu *PrintMenu;
    QAction *N1;  // 1、不带库存价打印
    QAction *N2;  // 2、带库存价打印

    // Reads the goods with these conditions, the totals first; prices stay hidden from whom
    // they are hidden.
    void reread(const Where &where);

    void zeroShown();        // 归零
    void convertCurrent();   // 换算
    void restockCurrent();   // 补货
    void viewPicture();      // 看图
    void printWithoutPrices();
    void printWithPrices();

protected:
    void queryRecords() override;
    void showEvent(QShowEvent *event) override;

private:
    void hidePrices();
    void print(const QString &module);
    void rereadKeeping(qint64 id);

    bool prices_ = false;
    Where lastWhere_;
};
