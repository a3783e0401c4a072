/*
 * Shows the goods categories as children of one root node, which stands for all goods.
 * categoryChosen is emitted when the user picks a node with the mouse or the keyboard. goodsWhere
 * and goodsSql turn that choice into the condition and query over sp. reload rebuilds the nodes
 * from lb in id order and makes the root current.
 */
#include "screens/master/GoodsCategoryTree.h"

#include "data/DataModule.h"
#include "data/Db.h"

#include <QHeaderView>
#include <QStyle>

GoodsCategoryTree::GoodsCategoryTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setAccessibleName(QStringLiteral("商品类别"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setIndentation(16);
    setUniformRowHeights(true);
    setMinimumWidth(120);
    // A mouse click reports the node on release (itemClicked), so clicking the node that is
    // already current reloads too; the keyboard reports through the current node.
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { choose(item); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // While a mouse press is being handled, the current-item change is ignored so the click
        // reports once, through itemClicked. hasFocus keeps out changes made in code, such as the
        // one in reload, while the tree is not focused.
        if (!pressing_ && item && hasFocus())
            choose(item);
    });
}

void GoodsCategoryTree::reload()
{
    clear();
    auto *root = new QTreeWidgetItem(this, {rootText});
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirHomeIcon));
    QIcon leaf;
    leaf.addPixmap(style()->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal, QIcon::Off);
    leaf.addPixmap(style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected, QIcon::Off);
    Statement st(DM1().ADOC1, Sql(QStringLiteral("select lb from lb order by id")));
    while (st.next()) {
        auto *node = new QTreeWidgetItem(root, {st.text(0)});
        node->setIcon(0, leaf);
    }
    root->setExpanded(true);
    // This can report through currentItemChanged only when the tree has the focus.
    setCurrentItem(root);
}

QTreeWidgetItem *GoodsCategoryTree::categoryItem(const QString &category) const
{
    QTreeWidgetItem *root = rootItem();
    // Only the root's direct children are searched. The result is nullptr when nothing matches or
    // the tree is empty.
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->text(0) == category)
            return root->child(i);
    return nullptr;
}

void GoodsCategoryTree::choose(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (currentItem() != item) {
        // The blocker stops the currentItemChanged handler from calling choose again and emitting
        // twice.
        const QSignalBlocker quiet(this);
        setCurrentItem(item);
    }
    const bool all = item == rootItem();
    // The root reports all as true with an empty category.
    emit categoryChosen(all, all ? QString() : item->text(0));
}

Where GoodsCategoryTree::goodsWhere(bool all, const QString &category)
{
    Where where;
    // With all set the condition stays empty, so goodsSql selects every row of sp.
    if (!all)
        where.equals(QStringLiteral("lb"), category);
    return where;
}

Sql GoodsCategoryTree::goodsSql(bool all, const QString &category)
{
    return Sql(QStringLiteral("select * from sp"))
        .add(goodsWhere(all, category).sql())
        .add(QStringLiteral("order by id"));
}

void GoodsCategoryTree::mousePressEvent(QMouseEvent *event)
{
    // The flag is set only while the base class handles the press.
    pressing_ = true;
    QTreeWidget::mousePressEvent(event);
    pressing_ = false;
}
