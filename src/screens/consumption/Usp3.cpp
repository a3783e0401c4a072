/*
 * Builds the goods picker that sits beside a consumption ticket. Its search panel lists goods, and
 * each choice reads the panel's current row into a Goods record and passes it to the ticket's
 * addGoods, which prices and stores the line. The ticket is held through a QPointer, so choices
 * are ignored once the ticket screen is gone.
 */
#include "screens/consumption/Usp3.h"

#include "screens/consumption/Utjxsd1.h"
#include "data/DataModule.h"
#include "screens/master/GoodsSearchPanel.h"

#include <QMdiSubWindow>
#include <QVBoxLayout>

Fsp3::Fsp3(Ftjxsd1 *ticket, QWidget *parent) : QWidget(parent), ticket_(ticket)
{
    setObjectName(QStringLiteral("Fsp3"));
    setWindowTitle(QStringLiteral("选择商品资料"));
    panel_ = new GoodsSearchPanel({QStringLiteral("txm"), QStringLiteral("ppgg"), QStringLiteral("dw"),
                                   QStringLiteral("kcsl"), QStringLiteral("xj"), QStringLiteral("jfjs"),
                                   QStringLiteral("ms"), QStringLiteral("ztbj"), QStringLiteral("lb")},
                                  this);
    // Goods sold at list price whatever the member's discount stand out in red, as on the goods
    // list ("不打折商品").
    panel_->colourAsTable();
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
    // The panel is restarted only on the first show, so later shows, such as after a restore, keep
    // the search as the user left it.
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
    // A null ticket pointer means the ticket screen was destroyed, and the choice is dropped
    // without a message.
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
