#include "screens/master/Utjzp1.h"

#include "data/DataModule.h"
#include "data/Messages.h"
#include "screens/master/Udw1.h"
#include "screens/master/Uzp1.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

Ftjzp1::Ftjzp1(Mode mode, QWidget *parent)
    : EditDialog(DM1().AQzp1, mode,
                 mode == Mode::Add ? QStringLiteral("新增赠品资料") : QStringLiteral("修改赠品资料"),
                 parent)
{
    setObjectName(QStringLiteral("Ftjzp1"));
    Edit1 = addText(QStringLiteral("赠品名称"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("赠品编码"), QStringLiteral("Edit2"));

    // The unit is picked from the unit list; the button and the field's double-click open it.
    Edit3 = addText(QStringLiteral("计量单位"), QStringLiteral("Edit3"));
    Edit3->setReadOnly(true);
    Edit3->installEventFilter(this);
    {
        int row = -1;
        QFormLayout::ItemRole role;
        form()->getWidgetPosition(Edit3, &row, &role);
        form()->removeWidget(Edit3);
        auto *box = new QWidget(this);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(Edit3, 1);
        SpeedButton1 = new QToolButton(box);
        SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
        SpeedButton1->setText(QStringLiteral("…"));
        SpeedButton1->setToolTip(QStringLiteral("选择计量单位"));
        SpeedButton1->setAccessibleName(QStringLiteral("选择计量单位"));
        SpeedButton1->setFocusPolicy(Qt::NoFocus);
        SpeedButton1->setFixedSize(Edit3->sizeHint().height(), Edit3->sizeHint().height());
        h->addWidget(SpeedButton1);
        form()->setWidget(row, QFormLayout::FieldRole, box);
    }
    connect(SpeedButton1, &QToolButton::clicked, this, &Ftjzp1::chooseUnit);
    setEnterAction(Edit3, [this] {
        if (!Edit3->text().trimmed().isEmpty())
            return false;
        chooseUnit();
        return true;
    });

    Edit4 = addNumber(QStringLiteral("库存数量"), QStringLiteral("Edit4"));
    Edit5 = addNumber(QStringLiteral("库存单价"), QStringLiteral("Edit5"));
    Edit6 = addNumber(QStringLiteral("所需积分"), QStringLiteral("Edit6"));

    // A gift always has a code: an emptied code reads "无", selected so typing replaces it.
    connect(Edit2, &QLineEdit::textChanged, Edit2, [this](const QString &text) {
        if (text.trimmed().isEmpty()) {
            Edit2->setText(QStringLiteral("无"));
            Edit2->selectAll();
        }
    });
    Edit2->setText(QStringLiteral("无"));

    bind(Edit1, QStringLiteral("ppgg"), true);
    bind(Edit2, QStringLiteral("txm"));
    bind(Edit3, QStringLiteral("dw"), true);
    bind(Edit4, QStringLiteral("sl"), true);
    bind(Edit5, QStringLiteral("jg"), true);
    bind(Edit6, QStringLiteral("jfjs"), true);
    loadCurrentRow();
}

void Ftjzp1::chooseUnit()
{
    Fdw1 dialog(this);
    dialog.xzbj->setText(QStringLiteral("tjzp"));
    dialog.exec();
}

bool Ftjzp1::validate()
{
    if (Edit1->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("品名规格型号不可为空！"), this);
        Edit1->setFocus();
        return false;
    }
    if (Decimal::parseOrZero(Edit4->text()).isZero()) {
        Messages::info(QStringLiteral("数量不可为0！"), this);
        Edit4->setFocus();
        return false;
    }
    return true;
}

bool Ftjzp1::isUnique()
{
    const QVariant taken = DM1().ADOC1.scalar(
        Sql(QStringLiteral("select ppgg,txm,dw from zp where ppgg=? and txm=? and dw=?"),
            {Edit1->text().trimmed(), Edit2->text().trimmed(), Edit3->text().trimmed()}));
    if (taken.isValid()) {
        Messages::warning(QStringLiteral("商品不可重复！"), this);
        Edit2->setFocus();
        return false;
    }
    return true;
}

void Ftjzp1::writeExtra(Dataset &ds)
{
    const Decimal sl = Decimal::parseOrZero(Edit4->text());
    const Decimal jg = Decimal::parseOrZero(Edit5->text());
    ds.setValue(QStringLiteral("je"), (sl * jg).round2());
}

void Ftjzp1::clearForNext()
{
    saved_ = true;
    EditDialog::clearForNext();  // empties the code only; it reads "无" again
    Edit1->setFocus();
    Edit1->selectAll();
}

void Ftjzp1::accept()
{
    saved_ = true;
    EditDialog::accept();
}

void Ftjzp1::mainAction()
{
    saved_ = false;
    EditDialog::mainAction();
    if (saved_)
        if (Fzp1 *list = Fzp1::current())
            list->refreshTotals();
}

bool Ftjzp1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit3 && event->type() == QEvent::MouseButtonDblClick) {
        chooseUnit();
        return true;
    }
    return EditDialog::eventFilter(watched, event);
}
