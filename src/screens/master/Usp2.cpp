#include "screens/master/Usp2.h"

#include "screens/master/GoodsSearchPanel.h"

namespace {

QList<GridColumn> goodsColumns()
{
    using F = GridColumn::Format;
    return {
        {QStringLiteral("编码"), QStringLiteral("txm"), F::Text, 112},
        {QStringLiteral("商品名称"), QStringLiteral("ppgg"), F::Text, 150},
        {QStringLiteral("单位"), QStringLiteral("dw"), F::Text, 44},
        {QStringLiteral("库存数量"), QStringLiteral("kcsl"), F::Plain, 66},
        {QStringLiteral("采购单价"), QStringLiteral("jj"), F::Money2, 66},
        {QStringLiteral("库存单价"), QStringLiteral("kcjg"), F::Money2, 66},
        {QStringLiteral("描述"), QStringLiteral("ms"), F::Text, 120},
        {QStringLiteral("打折标记"), QStringLiteral("ztbj"), F::Text, 66},
        {QStringLiteral("类别"), QStringLiteral("lb"), F::Text, 80},
    };
}

}  // namespace

Fsp2::Fsp2(PickTarget *opener, const QString &mark, QWidget *parent)
    : PickerDialog(QStringLiteral("选择商品资料"), opener, mark, parent)
{
    setObjectName(QStringLiteral("Fsp2"));
    goods_ = new GoodsSearchPanel(goodsColumns(), this);
    setPanel(goods_);
    resize(width() + 140, height());  // room for the tree
    const QString lb = QStringLiteral("lb"), txm = QStringLiteral("txm"),
                  ppgg = QStringLiteral("ppgg"), dw = QStringLiteral("dw");
    addMark(QStringLiteral("tjcg"), {{lb, lb},
                                     {QStringLiteral("Edit4"), txm},
                                     {QStringLiteral("Edit5"), ppgg},
                                     {QStringLiteral("Edit6"), dw},
                                     {QStringLiteral("Edit7"), QStringLiteral("jj")}});
    addMark(QStringLiteral("tjrk"), {{lb, lb},
                                     {QStringLiteral("Edit4"), txm},
                                     {QStringLiteral("Edit5"), ppgg},
                                     {QStringLiteral("Edit6"), dw},
                                     {QStringLiteral("Edit7"), QStringLiteral("kcjg")}});
    addMark(QStringLiteral("xgkc2"), {{QStringLiteral("Edit5"), txm},
                                      {QStringLiteral("Edit6"), ppgg},
                                      {QStringLiteral("Edit7"), dw}});
    // The purchase and conversion code fields skipped their lookup while the picker filled them.
    resetSaoOnClose({QStringLiteral("tjcg"), QStringLiteral("xgkc2")});
}

void Fsp2::openAddDialog() { goods_->addGoods(QStringLiteral("新增商品资料")); }
