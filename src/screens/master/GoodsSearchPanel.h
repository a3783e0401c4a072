#pragma once
// The body of the goods pickers: the category tree of the goods list on the left, the goods grid
// over AQsp1, and the search by name ("按商品名称查询") and code ("按商品编码查询"). Choosing
// a category empties both search fields and lists that category's goods. The modal picker Fsp2
// and the ticket's goods window (which stays open and adds a line per choice) each put one in
// their window with their own columns and their own answer to chosen().
#include "widgets/PickerDialog.h"

class GoodsCategoryTree;

class GoodsSearchPanel : public PickerPanel {
    Q_OBJECT
public:
    // fields: the goods columns the picker shows, in order (ColumnSets "sp").
    explicit GoodsSearchPanel(const QStringList &fields, QWidget *parent = nullptr);

    GoodsCategoryTree *TreeView1;

    // The goods of a tree node: both fields emptied, every item for the root, the items of
    // exactly that category otherwise; then the focus goes to the grid.
    void showCategory(bool all, const QString &category);
    // 新增: the goods dialog (TableDialogs "sp") in add mode with this caption (the goods
    // list's defaults).
    void addGoods(const QString &caption);

    static PickerSpec goodsSpec(const QList<GridColumn> &columns);
};
