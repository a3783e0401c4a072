#include "screens/master/Utjdj1.h"

#include "data/DataModule.h"
#include "data/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

Ftjdj1::Ftjdj1(Mode mode, QWidget *parent)
    : EditDialog(DM1().AQdj1, mode,
                 mode == Mode::Add ? QStringLiteral("新增会员等级") : QStringLiteral("修改会员等级"),
                 parent)
{
    setObjectName(QStringLiteral("Ftjdj1"));
    addHint(QStringLiteral("带＊为必填项"));
    Edit1 = addText(QStringLiteral("等级"), QStringLiteral("Edit1"));
    markRequired(Edit1);
    // The rate is kept as typed (0.85 stays 0.85), so it is not one of the two-decimal number
    // fields; an emptied rate means no discount.
    Edit2 = addText(QStringLiteral("折扣"), QStringLiteral("Edit2"));
    Edit2->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), Edit2));
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty()) {
            Edit2->setText(QStringLiteral("1"));
            Edit2->selectAll();
        }
    });
    Edit2->setText(QStringLiteral("1"));

    int row = -1;
    QFormLayout::ItemRole role;
    form()->getWidgetPosition(Edit2, &row, &role);
    form()->removeWidget(Edit2);
    auto *box = new QWidget(this);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Edit2, 1);
    auto *hint = new QLabel(QStringLiteral("格式：八折写成0.8"), box);
    hint->setObjectName(QStringLiteral("Label3"));
    hint->setStyleSheet(QStringLiteral("color:#808080;"));
    h->addWidget(hint);
    form()->setWidget(row, QFormLayout::FieldRole, box);

    bind(Edit1, QStringLiteral("dj"));
    if (mode == Mode::Modify) {
        loadCurrentRow();
        if (dataset().isActive() && !dataset().eof())
            Edit2->setText(dataset().dec(QStringLiteral("zk")).plain());
    }
    setMinimumWidth(340);
}

bool Ftjdj1::validate()
{
    if (Edit1->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("等级不可为空！"), this);
        Edit1->setFocus();
        return false;
    }
    // The key filter lets a lone "." through; it is no rate.
    if (!Decimal::parse(Edit2->text())) {
        Messages::info(QStringLiteral("折扣必须是有效的数字！"), this);
        Edit2->setFocus();
        Edit2->selectAll();
        return false;
    }
    return true;
}

bool Ftjdj1::isUnique()
{
    const QVariant taken = DM1().ADOC1.scalar(
        Sql(QStringLiteral("select dj from dj where dj=?"), {Edit1->text().trimmed()}));
    if (taken.isValid()) {
        Messages::warning(QStringLiteral("等级不可重复！"), this);
        Edit1->setFocus();
        return false;
    }
    return true;
}

void Ftjdj1::writeExtra(Dataset &ds)
{
    ds.setValue(QStringLiteral("zk"), Decimal::parseOrZero(Edit2->text()));
}

void Ftjdj1::clearForNext()
{
    EditDialog::clearForNext();
    Edit2->setText(QStringLiteral("1"));
    Edit1->setFocus();
}
