#include "screens/consumption/Uxgxsmx1.h"

#include "data/DataModule.h"
#include "widgets/FormDialog.h"
#include "data/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TicketPricing;

Fxgxsmx1::Fxgxsmx1(const Line &line, EditMode mode, QWidget *parent)
    : QDialog(parent), lineId_(line.id), mode_(mode)
{
    setObjectName(QStringLiteral("Fxgxsmx1"));
    setWindowTitle(mode == EditMode::Quantity ? QStringLiteral("修改销售数量")
                                              : QStringLiteral("修改销售单价"));
    ST1 = new QLabel(mode == EditMode::Quantity ? QStringLiteral("xgsl") : QStringLiteral("xgjg"), this);
    ST1->setObjectName(QStringLiteral("ST1"));
    ST1->hide();

    auto field = [this](const QString &name, const QString &caption, bool readOnly) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setAccessibleName(caption);
        e->setReadOnly(readOnly);
        e->setMinimumWidth(200);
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

    connect(sl, &QLineEdit::textChanged, this, [this] { updateAmount(true); });
    connect(jg, &QLineEdit::textChanged, this, [this] { updateAmount(false); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { save(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        closing_ = true;
        QDialog::reject();
    });
    jg->installEventFilter(this);
    sl->installEventFilter(this);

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
    if (sl->text() == QLatin1String("-")) {
        je->setText(QStringLiteral("0"));
        return;
    }
    je->setText(lineAmount(Decimal::parseOrZero(jg->text()), Decimal::parseOrZero(sl->text())).plain());
}

bool Fxgxsmx1::save()
{
    if (sl->text() == QLatin1String("-"))
        sl->setText(QStringLiteral("0"));
    for (QLineEdit *e : {sl, jg, je})
        e->setText(FormDialog::twoDecimals(e->text()));
    QString refusal;
    try {
        refusal = saveLineEdit(DM1().ADOC1, lineId_, mode_, Decimal::parseOrZero(sl->text()),
                               Decimal::parseOrZero(jg->text()));
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
        return false;
    }
    if (!refusal.isEmpty()) {
        Messages::info(refusal, this);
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
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            save();
            return true;
        }
        const QString text = key->text();
        auto *field = static_cast<QLineEdit *>(watched);
        if (!text.isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QChar c = text.at(0);
            const bool minusAllowed = field == sl;
            if (c.isDigit() || c == QChar(8) || c == QChar(127) || c == QChar(27))
                return QDialog::eventFilter(watched, event);
            QString rest = field->text();
            if (field->hasSelectedText())
                rest.remove(field->selectionStart(), field->selectedText().size());
            if (c == QChar('.') && !rest.contains(c))
                return QDialog::eventFilter(watched, event);
            if (c == QChar('-') && minusAllowed && !rest.contains(c))
                return QDialog::eventFilter(watched, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
