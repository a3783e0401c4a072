/*
 * The constructor builds the fields on the purchase or stock change dataset, then wires the Enter
 * actions, the code lookup and the amount calculation before it loads the row. A save passes
 * through mainAction's checks, then writeExtra, which records whether the stored row is already
 * applied, then postWithRow, which either refuses on that flag or applies the line to stock.
 */
#include "screens/stock/StockLineDialog.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Messages.h"
#include "data/NumberText.h"
#include "screens/master/Usp2.h"
#include "screens/master/Uyg2.h"
#include "widgets/NumberInput.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// These are the two texts of the scanning mark. lookUpCode compares the label with scanning, so
// any other text stops the lookup.
const QString scanning = QStringLiteral("sao");
const QString choosing = QStringLiteral("xuan");

}  // namespace

StockLineDialog::StockLineDialog(StockDocuments::Kind kind, Mode mode, const Texts &t,
                                 QWidget *parent)
    : EditDialog(kind == StockDocuments::Kind::Purchase ? DM1().AQcgfx1 : DM1().AQrkfx1, mode,
                 mode == Mode::Add ? t.addCaption : t.modifyCaption, parent),
      kind_(kind), texts_(t)
{
    DateTimePicker1 = field(Kind::Date, QStringLiteral("日期"), QStringLiteral("DateTimePicker1"),
                            QStringLiteral("rq"))
                          .keep()
                          .date();
    Edit1 = field(Kind::Pick, t.party, QStringLiteral("Edit1"), t.partyColumn)
                .required(t.partyEmpty)
                .keep()
                .picker([this] { pickParty(); }, t.partyHint)
                .edit();
    Edit2 = field(Kind::Pick, QStringLiteral("经办人"), QStringLiteral("Edit2"), QStringLiteral("jsr"))
                .required(QStringLiteral("经办人不可为空！"))
                .keep()
                .picker([this] { pickEmployee(); }, QStringLiteral("选择经办人"))
                .edit();
    Field &code = field(Kind::Pick, QStringLiteral("编码"), QStringLiteral("Edit4"), QStringLiteral("txm"));
    code.picker([this] { pickGoods(); }, QStringLiteral("选择商品"));
    Edit4 = code.edit();
    Edit4->setReadOnly(false);  // typed or scanned; the button picks
    Edit5 = field(Kind::Text, QStringLiteral("商品名称"), QStringLiteral("Edit5"), QStringLiteral("ppgg")).edit();
    Edit5->setReadOnly(true);
    Edit7 = field(Kind::Money, t.price, QStringLiteral("Edit7"), QStringLiteral("jg")).edit();
    Edit7->setReadOnly(!t.priceTyped);
    Edit8 = field(Kind::Quantity, t.quantity, QStringLiteral("Edit8"), QStringLiteral("sl"))
                .notZero(QStringLiteral("数量不可为0！"))
                .edit();
    // Below 0 is the other direction: a return, a decrease.
    NumberInput::install(Edit8, NumberText::Rule{NumberText::Minus::Leading, 2});
    Edit6 = field(Kind::Text, QStringLiteral("单位"), QStringLiteral("Edit6"), QStringLiteral("dw")).edit();
    Edit6->setReadOnly(true);
    Edit6->setToolTip(t.note);
    Edit9 = field(Kind::Money, t.amount, QStringLiteral("Edit9"), QStringLiteral("je")).edit();
    Edit9->setReadOnly(true);
    Edit10 = field(Kind::Text, QStringLiteral("备注"), QStringLiteral("Edit10"), QStringLiteral("bz")).edit();
    addHint(t.note);

    lb = new QLineEdit(this);
    lb->setObjectName(QStringLiteral("lb"));
    lb->hide();
    // In Modify mode the mark starts as choosing, so a code written into Edit4 while the row loads
    // is not looked up and does not overwrite the stored name, unit and price.
    sao = new QLabel(mode == Mode::Add ? scanning : choosing, this);
    sao->setObjectName(QStringLiteral("sao"));
    sao->hide();

    // Enter in the code: on to the price when the goods are known, else the goods picker.
    setEnterAction(Edit4, [this] {
        // A blank name means the typed code matched no single goods row, so the picker opens
        // instead of moving on to the price.
        if (Edit5->text().trimmed().isEmpty())
            pickGoods();
        else
            Edit7->setFocus();
        return true;
    });
    // Enter in the quantity (or the unit and amount beside it) goes to the note.
    for (QLineEdit *e : {Edit8, Edit6, Edit9})
        setEnterAction(e, [this] {
            Edit10->setFocus();
            return true;
        });
    Edit4->installEventFilter(this);  // entering the code field switches scanning on
    // Each change to the code runs a lookup. Price and quantity changes recompute the amount, and
    // that includes the price the lookup writes itself.
    connect(Edit4, &QLineEdit::textChanged, this, [this] { lookUpCode(); });
    connect(Edit7, &QLineEdit::textChanged, this, [this] { computeAmount(); });
    connect(Edit8, &QLineEdit::textChanged, this, [this] { computeAmount(); });
    setFocusAfterSave(Edit4);

    loadCurrentRow();
    if (mode == Mode::Modify && dataset().isActive() && !dataset().eof())
        lb->setText(dataset().text(QStringLiteral("lb")));
}

void StockLineDialog::writePicked(const QString &field, const QString &text)
{
    PickTarget::writeChild(this, field, text);
}

void StockLineDialog::setSao(const QString &mark) { sao->setText(mark); }

void StockLineDialog::pickEmployee()
{
    Fyg2 picker(this, texts_.goodsMark, this);
    picker.exec();
}

void StockLineDialog::pickGoods()
{
    // The mark is set to choosing before the picker opens, so the code the picker writes is not
    // looked up again. Focusing the code afterwards turns scanning back on through the event
    // filter.
    sao->setText(choosing);
    Fsp2 picker(this, texts_.goodsMark, this);
    const bool purchase = kind_ == StockDocuments::Kind::Purchase;
    picker.setColumnShown(QStringLiteral("jj"), purchase);
    picker.setColumnShown(QStringLiteral("kcjg"), !purchase);
    picker.exec();
    Edit4->setFocus();
}

void StockLineDialog::lookUpCode()
{
    if (sao->text() != scanning)
        return;
    QString foundLb, name, unit;
    Decimal price;
    bool one = false;
    try {
        // A limit of 2 is enough to tell one match from several, because the second next()
        // succeeds only when the code is shared. The price column comes from the texts and is read
        // as a raw integer into Decimal.
        Statement st(DM1().ADOC1, Sql(QStringLiteral("select lb, ppgg, dw, ") + texts_.priceColumn
                                          + QStringLiteral(" from sp where txm = ? order by id limit 2"),
                                      {Edit4->text()}));
        if (st.next()) {
            foundLb = st.text(0);
            name = st.text(1);
            unit = st.text(2);
            price = Decimal::fromRaw(st.integer(3));
            one = !st.next();
        }
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    // No row, two rows or a database error all clear the category, name and unit and set the price
    // to 0. For example, a code shared by two goods fills nothing.
    if (!one) {
        foundLb.clear();
        name.clear();
        unit.clear();
        price = Decimal();
    }
    lb->setText(foundLb);
    Edit5->setText(name);
    Edit6->setText(unit);
    Edit7->setText(one ? price.format2() : QStringLiteral("0"));
}

void StockLineDialog::computeAmount()
{
    // A price of 12.50 and a quantity of -2 give -25.00. The product is rounded to two places
    // before it is formatted, so 0.333 × 3 shows 1.00.
    const auto price = NumberText::read(Edit7->text());
    const auto quantity = NumberText::read(Edit8->text());
    // A lone "-" on the way to a negative quantity, or a field being emptied, counts as 0.
    Edit9->setText(price && quantity ? (*price * *quantity).round2().format2() : QStringLiteral("0"));
}

// The party is checked before the employee. The first empty field gets the message and the focus,
// and the base class's checks and save run only when all three fields pass.
void StockLineDialog::mainAction()
{
    // The goods come before the quantity, and their refusal puts the focus on the code.
    for (QLineEdit *e : {Edit1, Edit2}) {
        if (e->text().trimmed().isEmpty()) {
            Messages::info(e == Edit1 ? texts_.partyEmpty : QStringLiteral("经办人不可为空！"), this);
            e->setFocus();
            return;
        }
    }
    if (Edit5->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("商品不可为空！"), this);
        Edit4->setFocus();
        return;
    }
    EditDialog::mainAction();
}

void StockLineDialog::writeExtra(Dataset &ds)
{
    // The flag is reset on every save, so a refusal from an earlier modify does not carry over.
    // When adding, it is never read from the table.
    wasAudited_ = false;
    if (!adding()) {
        // The state as stored now, not as the list read it.
        wasAudited_ = DM1().ADOC1.scalar(Sql(QStringLiteral("select shbj from ")
                                                 + StockDocuments::tableOf(kind_)
                                                 + QStringLiteral(" where id = ?"),
                                             {ds.value(QStringLiteral("id"))}))
                          .toString()
                      == AuditState::Applied;
    }
    ds.setValue(QStringLiteral("shbj"), AuditState::Applied);
    ds.setValue(QStringLiteral("lb"), lb->text().trimmed());
    // The amount stands as shown: price x quantity of the rounded fields.
    ds.setValue(QStringLiteral("je"), NumberText::read(Edit9->text()).value_or(Decimal()));
}

QString StockLineDialog::postWithRow(Db &db)
{
    // The refusal comes before applyToStock. An empty return means success; any other text is the
    // reason.
    if (wasAudited_)
        return QStringLiteral("审核数据不可修改，请先反审！");
    const PostResult r = StockDocuments::applyToStock(db, kind_, dataset().integer(QStringLiteral("id")));
    return r.ok() ? QString() : r.message;
}

void StockLineDialog::afterSave() { emit saved(); }

void StockLineDialog::clearForNext()
{
    // After the base class clears its fields, the lookup's results and the hidden category are
    // cleared too, and scanning is switched on, so the next code typed is looked up.
    EditDialog::clearForNext();
    sao->setText(scanning);
    lb->clear();
    Edit5->clear();
    Edit6->clear();
    Edit7->setText(QStringLiteral("0"));
}

void StockLineDialog::showEvent(QShowEvent *event)
{
    EditDialog::showEvent(event);
    (adding() ? Edit1 : Edit4)->setFocus();
}

bool StockLineDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus entering the code field changes the mark. Every event still passes on to the base
    // class filter.
    if (watched == Edit4 && event->type() == QEvent::FocusIn)
        sao->setText(scanning);
    return EditDialog::eventFilter(watched, event);
}
