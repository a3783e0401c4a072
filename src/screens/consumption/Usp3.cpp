#include "screens/consumption/Usp3.h"

#include "screens/consumption/Utjxsd1.h"
#include "data/DataModule.h"
#include "screens/master/GoodsSearchPanel.h"

#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace {

QList<GridColumn> goodsColumns()
{
    using F = GridColumn::Format;
    return {
        {QStringLiteral("编码"), QStringLiteral("txm"), F::Text, 112},
        {QStringLiteral("商品名称"), QStringLiteral("ppgg"), F::Text, 150},
        {QStringLiteral("单位"), QStringLiteral("dw"), F::Text, 44},
        {QStringLiteral("库存数量"), QStringLiteral("kcsl"), F::Plain, 66},
        {QStringLiteral("销售单价"), QStringLiteral("xj"), F::Money2, 66},
        {QStringLiteral("积分基数"), QStringLiteral("jfjs"), F::Plain, 66},
        {QStringLiteral("描述"), QStringLiteral("ms"), F::Text, 120},
        {QStringLiteral("打折标记"), QStringLiteral("ztbj"), F::Text, 66},
        {QStringLiteral("类别"), QStringLiteral("lb"), F::Text, 80},
    };
}

}  // namespace

Fsp3::Fsp3(Ftjxsd1 *ticket, QWidget *parent) : QWidget(parent), ticket_(ticket)
{
    setObjectName(QStringLiteral("Fsp3"));
    setWindowTitle(QStringLiteral("选择商品资料"));
    panel_ = new GoodsSearchPanel(goodsColumns(), this);
    panel_->setRedText(
        [](const Dataset &ds, int row) {
            const int column = ds.fieldIndex(QStringLiteral("ztbj"));
            return column >= 0 && ds.cellText(row, column) == QLatin1String("不打折");
        },
        QStringLiteral("不打折"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(panel_);
    resize(860, 460);

    connect(panel_, &PickerPanel::chosen, this, &Fsp3::choose);
    connect(panel_, &PickerPanel::addRequested, this,
            [this] { panel_->addGoods(QStringLiteral("新增商品名称")); });
    connect(panel_, &PickerPanel::closeRequested, this, &Fsp3::closeWindow);
}

void Fsp3::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        panel_->restart();
    }
}

void Fsp3::closeWindow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void Fsp3::choose()
{
    if (!ticket_)
        return;
    const Dataset &ds = panel_->dataset();
    TicketPricing::Goods goods;
    goods.lb = ds.text(QStringLiteral("lb"));
    goods.txm = ds.text(QStringLiteral("txm"));
    goods.ppgg = ds.text(QStringLiteral("ppgg"));
    goods.dw = ds.text(QStringLiteral("dw"));
    goods.ztbj = ds.text(QStringLiteral("ztbj"));
    goods.xj = ds.dec(QStringLiteral("xj"));
    goods.kcjg = ds.dec(QStringLiteral("kcjg"));
    goods.jfjs = ds.dec(QStringLiteral("jfjs"));
    ticket_->addGoods(goods);
}
