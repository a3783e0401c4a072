/*
 * Restocks the inventory's current goods row. The supplier field is read-only and is filled
 * through Fghs2, which opens from the button, from Enter on an empty field, or from a
 * double-click. The quantity is typed. mainAction posts an Inventory::Restock with today's date
 * and the session's operator name, and on failure shows the result and focuses the offending
 * field.
 */
#include "screens/stock/Uxgkcfx3.h"

#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Messages.h"
#include "data/Session.h"
#include "logic/stock/inventory.h"
#include "screens/master/Ughs2.h"
#include "screens/stock/FieldButton.h"

#include <QEvent>
#include <QLineEdit>
#include <QToolButton>

Fxgkcfx3::Fxgkcfx3(QWidget *parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Fxgkcfx3"));
    setWindowTitle(QStringLiteral("补货"));
    ghs = addText(QStringLiteral("厂商"), QStringLiteral("ghs"));
    // Read-only, so typing cannot fill the supplier; it comes through the picker opened from the
    // button, Enter or a double-click.
    ghs->setReadOnly(true);
    Edit1 = addText(QStringLiteral("编码"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("商品名称"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("当前库存"), QStringLiteral("Edit3"));
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        e->setReadOnly(true);
    Edit4 = addNumber(QStringLiteral("补货数量"), QStringLiteral("Edit4"));
    Edit4->setText(QStringLiteral("0"));
    setButtons(QStringLiteral("确定"), QStringLiteral("取消"));

    QToolButton *choose = addFieldButton(form(), ghs, QStringLiteral("BitBtn3"), QStringLiteral("…"),
                                         QStringLiteral("选择厂商"));
    connect(choose, &QToolButton::clicked, this, &Fxgkcfx3::pickSupplier);
    // Returns false when a supplier is already filled, so Enter is not handled here. An empty
    // field opens the picker instead.
    setEnterAction(ghs, [this] {
        if (!ghs->text().trimmed().isEmpty())
            return false;
        pickSupplier();
        return true;
    });
    ghs->installEventFilter(this);  // the double-click

    Dataset &ds = DM1().AQkcfx1;
    if (ds.isActive() && !ds.eof()) {
        goodsId_ = ds.integer(QStringLiteral("id"));
        Edit1->setText(ds.text(QStringLiteral("txm")));
        Edit2->setText(ds.text(QStringLiteral("ppgg")));
        // Current stock is shown as the quantity followed by a space and the unit. Without an
        // active row at a record, goodsId_ stays 0 and is posted as is.
        Edit3->setText(ds.dec(QStringLiteral("kcsl")).plain() + QLatin1Char(' ')
                       + ds.text(QStringLiteral("dw")));
    }
}

void Fxgkcfx3::showEvent(QShowEvent *event)
{
    FormDialog::showEvent(event);
    ghs->setFocus();
}

bool Fxgkcfx3::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on the supplier field opens the picker and is consumed by returning true.
    // Every other event goes to the base filter.
    if (watched == ghs && event->type() == QEvent::MouseButtonDblClick) {
        pickSupplier();
        return true;
    }
    return FormDialog::eventFilter(watched, event);
}

void Fxgkcfx3::writePicked(const QString &field, const QString &text)
{
    PickTarget::writeChild(this, field, text);
}

void Fxgkcfx3::pickSupplier()
{
    // Fghs2 gets this dialog as its target with the "xgkc3" key. exec blocks until the picker
    // closes.
    Fghs2 picker(this, QStringLiteral("xgkc3"), this);
    picker.exec();
}

void Fxgkcfx3::mainAction()
{
    if (!roundAndCheckNumbers())
        return;
    Inventory::Restock r;
    r.goodsId = goodsId_;
    r.ghs = ghs->text();
    r.operatorName = session().operatorName();
    // The line's date is always today's text from Clock, not a value the operator can change.
    r.rq = Clock::todayText();
    r.quantity = NumberText::read(Edit4->text()).value_or(Decimal());
    // Inventory::restock does the checks and the writing. The res.field it reports decides the
    // focus after a failure: "quantity" goes to Edit4, and anything else goes to the supplier
    // field.
    const PostResult res = Inventory::restock(DM1().ADOC1, r);
    if (!res.ok()) {
        Posting::show(res, this);
        (res.field == QLatin1String("quantity") ? Edit4 : ghs)->setFocus();
        return;
    }
    accept();
}
