#pragma once
// The category tree beside every goods list (the goods list itself and the goods pickers): a
// root "全部类别" and one node per category row, in entry order. Choosing a node tells the
// owner which goods to show; the owner reloads its dataset with goodsSql().
#include "data/Sql.h"

#include <QTreeWidget>

class GoodsCategoryTree : public QTreeWidget {
    Q_OBJECT
public:
    static inline const QString rootText = QStringLiteral("全部类别");

    explicit GoodsCategoryTree(QWidget *parent = nullptr);

    // Builds the nodes from the category table (once, when the owner is created; categories
    // added later appear the next time). Throws DbError.
    void reload();

    QTreeWidgetItem *rootItem() const { return topLevelItem(0); }
    // The category node with this exact name, or null.
    QTreeWidgetItem *categoryItem(const QString &category) const;
    // Chooses a node as a click would.
    void choose(QTreeWidgetItem *item);

    // The goods of a node: every row for the root, otherwise the rows whose category is exactly
    // the node's name. goodsSql() is the whole statement, in entry order.
    static Where goodsWhere(bool all, const QString &category);
    static Sql goodsSql(bool all, const QString &category);

signals:
    // all: the root was chosen (category is then empty).
    void categoryChosen(bool all, const QString &category);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool pressing_ = false;
};
