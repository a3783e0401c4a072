#pragma once
// Fsp1, the goods and services list "商品资料": the catalogue with its category tree, the
// discount flag commands, the picture viewer, import, add, modify, delete, query, print and
// export. Items whose flag reads "不打折" are drawn in red.
#include "widgets/ListScreen.h"

class GoodsCategoryTree;
class QAction;
class QToolButton;

class Fsp1 : public ListScreen {
    Q_OBJECT
public:
    explicit Fsp1(QWidget *parent = nullptr);

    GoodsCategoryTree *TreeView1;
    QToolButton *BitBtnPicture;  // 看图
    QAction *N2;  // 改标记：不打折
    QAction *N3;  // 改标记：打折

    // The tree's choice: every item, or the items of one category.
    void showCategory(bool all, const QString &category);
    void markNoDiscount();
    void markDiscount();
    void viewPictures();

protected:
    void addRecord() override;
    void modifyRecord() override;
    void queryRecords() override;
    void importRecords() override;

private:
    bool canMark();
};
