/*
 * Builds the goods picker body: a PickerPanel over AQsp1 with name and code searches, plus a
 * GoodsCategoryTree inserted at the left of the panel's splitter. Choosing a tree node runs
 * showCategory, which empties both search edits with their signals blocked, reloads the dataset
 * from that node's statement and moves the focus to the grid. A failed tree build or reload is
 * shown to the operator, and the panel stays open.
 */
#include "screens/master/GoodsSearchPanel.h"

#include "data/DataModule.h"
#include "data/Db.h"
#include "data/Messages.h"
#include "screens/master/GoodsCategoryTree.h"
#include "screens/master/MasterDialogs.h"
#include "widgets/ColumnSets.h"
#include "widgets/TableDialogs.h"

#include <QLineEdit>
#include <QSplitter>
#include <QTableView>

PickerSpec GoodsSearchPanel::goodsSpec(const QList<GridColumn> &columns)
{
    // The true flags make both searches apply even when empty, as with mc in the supplier picker
    // and unlike its lxdz.
    return {columns,
            {QStringLiteral("按商品名称查询"), QStringLiteral("ppgg"), true},
            {QStringLiteral("按商品编码查询"), QStringLiteral("txm"), true},
            QStringLiteral("没有项目可选择！")};
}

GoodsSearchPanel::GoodsSearchPanel(const QStringList &fields, QWidget *parent)
    : PickerPanel(DM1().AQsp1, goodsSpec(ColumnSets::pick(QStringLiteral("sp"), fields)), parent)
{
    // This runs first so that addGoods can find the "sp" dialog in TableDialogs; calls after the
    // first return at once.
    MasterDialogs::registerAll();
    // Built once, when the picker is made: categories added later show the next time.
    TreeView1 = new GoodsCategoryTree(this);
    // Index 0 puts the tree before the grid, so the grid pane becomes index 1 and takes all extra
    // width; 140 and 800 are the starting widths.
    body()->insertWidget(0, TreeView1);
    body()->setStretchFactor(1, 1);
    body()->setSizes({140, 800});
    try {
        TreeView1->reload();
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    connect(TreeView1, &GoodsCategoryTree::categoryChosen, this, &GoodsSearchPanel::showCategory);
}

void GoodsSearchPanel::showCategory(bool all, const QString &category)
{
    {
        // Emptying the fields must not search: the category's goods are what is asked for.
        const QSignalBlocker quiet1(Edit1);
        const QSignalBlocker quiet2(Edit2);
        Edit1->clear();
        Edit2->clear();
    }
    try {
        load(GoodsCategoryTree::goodsSql(all, category));
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    // The focus moves to the grid even when the load failed.
    DBGrid1->setFocus();
}

void GoodsSearchPanel::addGoods(const QString &caption)
{
    // The "sp" handler shows Ftjsp1 with this caption; an empty caption would fall back to 新增商品资料.
    TableDialogs::open(QStringLiteral("sp"), {EditDialog::Mode::Add, caption, this, true});
}
