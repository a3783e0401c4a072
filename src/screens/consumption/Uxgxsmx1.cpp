/*
 * Edits the quantity or unit price of one ticket line in a modal dialog. The constructor fills the
 * fields from the given Line and puts focus on the field that the EditMode names. Typing in price
 * or quantity recomputes the read-only amount through updateAmount. save rounds the three numbers,
 * checks them, and hands them with the line id to saveLineEdit on the ADOC1 connection; the dialog
 * closes only when that returns no refusal. Enter in either editable field, the save button and
 * Esc all go through save, while the back button closes without saving.
 */
#include "screens/consumption/Uxgxsmx1.h"

#include "data/DataModule.h"
#include "data/Messages.h"
#include "data/NumberText.h"
#include "widgets/NumberInput.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace TicketPricing;

Fxgxsmx1::Fxgxsmx1(const Line &line, EditMode mode, QWidget *parent)
    : QDialog(parent), lineId_(line.id), mode_(mode)
{
    setObjectName(QStringLiteral("Fxgxsmx1"));
    setWindowTitle(mode == EditMode::Quantity ? QStringLiteral("修改销售数量")
                                              : QStringLiteral("修改销售单价"));
    // A hidden label whose text carries the edit mode as a tag; it is never shown.
    ST1 = new QLabel(mode == EditMode::Quantity ? QStringLiteral("xgsl") : QStringLiteral("xgjg"), this);
    ST1->setObjectName(QStringLiteral("ST1"));
    ST1->hide();

    auto field = [this](const QString &name, const QString &caption, bool readOnly) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setAccessibleName(caption);
        e->setReadOnly(readOnly);
        e->setMinimumWidth(200);
        // Read-only fields take no focus, so Tab moves only between price and quantity.
        if (readOnly) {
            e->setFocusPolicy(Qt::NoFocus);
            e->setStyleSheet(QStringLiteral("QLineEdit{background:#f2f4f7;}"));
        }
        return e;
    };
    txm = field(QStringLiteral("txm"), QStringLiteral("编　　码"), true);
    ppgg = field(QStringLiteral("ppgg"), QStringLiteral("商品名称"), true);
    jg = field(QStringLiteral("jg"), QStringLiteral("销售单价"), false);
    sl = field(QStringLiteral("sl"), QStringLiteral("销售数量"), false);
    je = field(QStringLiteral("je"), QStringLiteral("销售金额"), true);
    txm->setText(line.txm);
    ppgg->setText(line.ppgg);
    jg->setText(line.jg.plain());
    sl->setText(line.sl.plain());
    je->setText(line.je.plain());

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("编　　码"), txm);
    form->addRow(QStringLiteral("商品名称"), ppgg);
    form->addRow(QStringLiteral("销售单价"), jg);
    auto *qtyRow = new QHBoxLayout;
    qtyRow->addWidget(sl, 1);
    auto *returns = new QLabel(QStringLiteral("数量＜0：退货"), this);
    returns->setStyleSheet(QStringLiteral("color:red;"));
    qtyRow->addWidget(returns);
    form->addRow(QStringLiteral("销售数量"), qtyRow);
    form->addRow(QStringLiteral("销售金额"), je);

    BitBtn1 = new QPushButton(QStringLiteral("保存"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(BitBtn1->text());
    // Without auto-default neither button becomes the default, so Enter in the editable fields
    // reaches eventFilter instead of clicking a button.
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("返回"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAccessibleName(BitBtn2->text());
    BitBtn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons);

    // The price takes no sign; the quantity takes one "-" (a return).
    NumberInput::install(jg, {NumberText::Minus::None, 2});
    NumberInput::install(sl, {NumberText::Minus::Anywhere, 2});
    connect(sl, &QLineEdit::textChanged, this, [this] { updateAmount(true); });
    connect(jg, &QLineEdit::textChanged, this, [this] { updateAmount(false); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { save(); });
    // Calls the base reject directly, so the overridden reject and its save attempt are bypassed.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        closing_ = true;
        QDialog::reject();
    });
    jg->installEventFilter(this);
    sl->installEventFilter(this);

    // The field the edit mode names gets focus with its text selected, so typing replaces the old
    // value.
    QLineEdit *start = mode == EditMode::Quantity ? sl : jg;
    start->setFocus();
    start->selectAll();
}

void Fxgxsmx1::updateAmount(bool quantityChanged)
{
    QLineEdit *changed = quantityChanged ? sl : jg;
    if (changed->text().isEmpty()) {
        changed->setText(QStringLiteral("0"));  // comes back here once more
        return;
    }
    // Both fields are read whichever one changed; NumberText::read gives no value for text that is
    // not yet a number.
    const auto price = NumberText::read(jg->text());
    const auto quantity = NumberText::read(sl->text());
    // A quantity of "-" alone, or a text on its way to a number ("."), is no amount yet.
    je->setText(price && quantity ? lineAmount(*price, *quantity).plain() : QStringLiteral("0"));
}

bool Fxgxsmx1::save()
{
    // A lone minus sign left in quantity counts as zero before rounding.
    if (sl->text() == QLatin1String("-"))
        sl->setText(QStringLiteral("0"));
    // Extra decimals go, but the amount stays the one shown: rounding the price must not make
    // the amount follow it (3 x 10.005 shows 30.02 and keeps it, the price becomes 10.01).
    for (QLineEdit *e : {sl, jg, je}) {
        // Blocking signals stops the rounded price or quantity from firing updateAmount and
        // rewriting je.
        const QSignalBlocker quiet(e);
        e->setText(NumberText::rounded(e->text(), 2));
    }
    // Quantity is checked before price, so a bad quantity is refused first; each refusal returns
    // false and leaves the dialog open.
    const auto quantity = NumberInput::readOrRefuse(sl, QStringLiteral("销售数量"), this);
    if (!quantity)
        return false;
    const auto price = NumberInput::readOrRefuse(jg, QStringLiteral("销售单价"), this);
    if (!price)
        return false;
    // The amount falls back to price times quantity only when je does not read as a number.
    const Decimal amount = NumberText::read(je->text()).value_or(lineAmount(*price, *quantity));
    QString refusal;
    try {
        // saveLineEdit answers with a refusal text, which is empty when the line was written.
        refusal = saveLineEdit(DM1().ADOC1, lineId_, mode_, *quantity, *price, amount);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
        return false;
    }
    if (!refusal.isEmpty()) {
        Messages::info(refusal, this);
        // After a refusal, focus returns to quantity for correction.
        sl->setFocus();
        return false;
    }
    closing_ = true;
    accept();
    return true;
}

void Fxgxsmx1::reject()
{
    // Esc saves what is valid and closes either way.
    if (!closing_) {
        closing_ = true;
        if (save())
            return;
    }
    QDialog::reject();
}

bool Fxgxsmx1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter saves in place; if save refuses, the dialog stays open because its result is
        // ignored here.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            save();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
