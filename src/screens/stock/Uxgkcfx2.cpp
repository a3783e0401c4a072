/*
 * Moves stock from the inventory's current goods row into another goods row that uses a different
 * unit. The constructor reads the current goods from DM1().AQkcfx1. The operator either types a
 * target code, which is looked up as it changes, or picks one through Fsp2, and factor × quantity
 * is shown as the total. mainAction hands every field to Inventory::convert. The text of the
 * hidden sao label acts as a switch: lookups run only while it reads scanning, so codes written
 * during picking trigger no query.
 */
#include "screens/stock/Uxgkcfx2.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Messages.h"
#include "logic/stock/inventory.h"
#include "screens/master/Usp2.h"
#include "screens/stock/FieldButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The two values of the sao mark. lookUpCode acts only on scanning; pickGoods sets choosing for as
// long as the picker is open.
const QString scanning = QStringLiteral("sao");
const QString choosing = QStringLiteral("xuan");

}  // namespace

Fxgkcfx2::Fxgkcfx2(QWidget *parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Fxgkcfx2"));
    setWindowTitle(QStringLiteral("同一商品不同单位换算"));
    addHint(QStringLiteral("当前商品"));
    Edit1 = addText(QStringLiteral("编　　码"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("商品名称"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("计量单位"), QStringLiteral("Edit3"));
    Edit4 = addText(QStringLiteral("库存数量"), QStringLiteral("Edit4"));
    addHint(QStringLiteral("换算商品"));
    Edit5 = addText(QStringLiteral("编　　码"), QStringLiteral("Edit5"));
    Edit6 = addText(QStringLiteral("商品名称"), QStringLiteral("Edit6"));
    Edit7 = addText(QStringLiteral("计量单位"), QStringLiteral("Edit7"));
    Edit8 = addNumber(QStringLiteral("换算基数"), QStringLiteral("Edit8"));
    Edit9 = addNumber(QStringLiteral("换算数量"), QStringLiteral("Edit9"));
    Edit10 = addText(QStringLiteral("完成总量"), QStringLiteral("Edit10"));
    // Only the target code, the factor and the quantity stay editable. The current goods come from
    // the dataset, and the target's name and unit come from the lookup or the picker.
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit6, Edit7, Edit10})
        e->setReadOnly(true);
    Edit8->setText(QStringLiteral("0"));
    Edit9->setText(QStringLiteral("0"));
    // Starts at 0.00, the same text computeTotal writes for 0 × 0.
    Edit10->setText(QStringLiteral("0.00"));
    setButtons(QStringLiteral("保存"), QStringLiteral("取消"));

    QToolButton *choose = addFieldButton(form(), Edit5, QStringLiteral("BitBtn3"),
                                         QStringLiteral("选择商品"), QStringLiteral("选择商品"));
    connect(choose, &QToolButton::clicked, this, &Fxgkcfx2::pickGoods);

    // sao is hidden and serves only to hold the scanning or choosing mark.
    sao = new QLabel(scanning, this);
    sao->setObjectName(QStringLiteral("sao"));
    sao->hide();

    // With no active dataset, or when it is at eof, currentId_ stays 0 and the current-goods
    // fields stay empty. That 0 still reaches Inventory::convert.
    Dataset &ds = DM1().AQkcfx1;
    if (ds.isActive() && !ds.eof()) {
        currentId_ = ds.integer(QStringLiteral("id"));
        Edit1->setText(ds.text(QStringLiteral("txm")));
        Edit2->setText(ds.text(QStringLiteral("ppgg")));
        Edit3->setText(ds.text(QStringLiteral("dw")));
        Edit4->setText(ds.dec(QStringLiteral("kcsl")).plain());
    }

    // Enter in any current-goods field moves straight on to the target code.
    auto toTarget = [this] {
        Edit5->setFocus();
        return true;
    };
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4})
        setEnterAction(e, toTarget);
    // Enter in the code field opens the picker while no name has been found yet, and otherwise
    // moves on to the factor.
    setEnterAction(Edit5, [this] {
        if (Edit6->text().trimmed().isEmpty())
            pickGoods();
        else
            Edit8->setFocus();
        return true;
    });
    for (QLineEdit *e : {Edit6, Edit7})
        setEnterAction(e, [this] {
            Edit8->setFocus();
            return true;
        });
    // Enter in the quantity runs mainAction directly.
    setEnterAction(Edit9, [this] {
        mainAction();
        return true;
    });
    // The code lookup reruns on every edit of Edit5, and the total is recomputed on every change
    // of factor or quantity, so Edit10 follows the typing.
    connect(Edit5, &QLineEdit::textChanged, this, [this] { lookUpCode(); });
    connect(Edit8, &QLineEdit::textChanged, this, [this] { computeTotal(); });
    connect(Edit9, &QLineEdit::textChanged, this, [this] { computeTotal(); });
    Edit5->installEventFilter(this);
}

void Fxgkcfx2::showEvent(QShowEvent *event)
{
    FormDialog::showEvent(event);
    // Focus lands on the target code at each show, because the current goods are already filled
    // in.
    Edit5->setFocus();
}

void Fxgkcfx2::writePicked(const QString &field, const QString &text)
{
    PickTarget::writeChild(this, field, text);
}

// Override through which the mark can be set from outside. Lookups resume only when it is set back
// to scanning.
void Fxgkcfx2::setSao(const QString &mark) { sao->setText(mark); }

void Fxgkcfx2::pickGoods()
{
    // While the picker is open, the mark makes lookUpCode return at once, so codes written into
    // Edit5 then cause no query. After exec returns, the mark is scanning again whatever the
    // picker did.
    sao->setText(choosing);
    Fsp2 picker(this, QStringLiteral("xgkc2"), this);
    // The stock price and description columns are hidden in this picker.
    picker.setColumnShown(QStringLiteral("kcjg"), false);
    picker.setColumnShown(QStringLiteral("ms"), false);
    picker.exec();
    sao->setText(scanning);
}

void Fxgkcfx2::lookUpCode()
{
    // Skips the query whenever the mark is not scanning, for example choosing.
    if (sao->text() != scanning)
        return;
    QString name, unit;
    try {
        // limit 2 is enough to tell a unique code from a duplicated one. A single row fills in
        // name and unit. A second row clears both, so a code shared by two goods leaves the target
        // name and unit blank.
        Statement st(DM1().ADOC1, Sql(QStringLiteral("select ppgg, dw from sp where txm = ? order by id limit 2"),
                                      {Edit5->text()}));
        if (st.next()) {
            name = st.text(0);
            unit = st.text(1);
            if (st.next())
                name.clear(), unit.clear();
        }
    } catch (const DbError &e) {
        // On a database error the message is shown, and whatever was read before the error is
        // still written to the fields.
        Messages::error(e.message(), this);
    }
    // A code with no matching row writes empty name and unit.
    Edit6->setText(name);
    Edit7->setText(unit);
}

void Fxgkcfx2::computeTotal()
{
    // Text that cannot be read falls back to a default Decimal instead of failing. For example,
    // factor 12 and quantity 3 give 36, shown as 36.00.
    const Decimal factor = NumberText::read(Edit8->text()).value_or(Decimal());
    const Decimal quantity = NumberText::read(Edit9->text()).value_or(Decimal());
    Edit10->setText((factor * quantity).round2().format2());
}

void Fxgkcfx2::mainAction()
{
    // Nothing is posted when the base dialog's number check fails.
    if (!roundAndCheckNumbers())
        return;
    Inventory::Conversion c;
    c.currentId = currentId_;
    c.currentDw = Edit3->text();
    c.target = {Edit5->text(), Edit6->text(), Edit7->text()};
    c.factor = NumberText::read(Edit8->text()).value_or(Decimal());
    c.quantity = NumberText::read(Edit9->text()).value_or(Decimal());
    // Inventory::convert does the checks and the writing; the dialog only gathers inputs. On
    // failure, r.field picks the focus: "factor" goes to Edit8, "quantity" to Edit9, and anything
    // else to the target code.
    const PostResult r = Inventory::convert(DM1().ADOC1, c);
    if (!r.ok()) {
        Posting::show(r, this);
        (r.field == QLatin1String("factor")     ? Edit8
         : r.field == QLatin1String("quantity") ? Edit9
                                                : Edit5)
            ->setFocus();
        return;
    }
    // The id from the result is kept for targetId() before accept closes the dialog.
    targetId_ = r.id;
    accept();
}
