#include "screens/master/Utjkh1.h"

#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Messages.h"
#include "screens/master/Udj1.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

const QString unknownName = QStringLiteral("未知");

}  // namespace

Ftjkh1::Ftjkh1(Mode mode, const QString &caption, QWidget *parent)
    : EditDialog(DM1().AQkh1, mode, caption, parent)
{
    setObjectName(QStringLiteral("Ftjkh1"));
    addHint(QStringLiteral("带＊为必填项"));

    bm = addText(QStringLiteral("会员卡号"), QStringLiteral("bm"));
    mm = addText(QStringLiteral("卡密码"), QStringLiteral("mm"));
    mm->setEchoMode(QLineEdit::Password);
    mm->setPlaceholderText(QStringLiteral("录入卡密码"));
    mm->setToolTip(QStringLiteral("录入卡密码"));
    mm->setAccessibleName(QStringLiteral("录入卡密码"));
    mc = addText(QStringLiteral("会员姓名"), QStringLiteral("mc"));
    xb = addChoice(QStringLiteral("会员性别"), QStringLiteral("xb"),
                   {QStringLiteral("男"), QStringLiteral("女")});
    xb->setCurrentText(QStringLiteral("女"));
    ye = addNumber(QStringLiteral("卡内余额"), QStringLiteral("ye"));
    // Birthdays are typed as digits, "19810205"; no date check is made on them.
    csrq = addText(QStringLiteral("出生日期"), QStringLiteral("csrq"));
    csrq->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), csrq));
    auto *birthdayHint = new QLabel(QStringLiteral("格式：19810205"), this);
    birthdayHint->setObjectName(QStringLiteral("Label8"));
    birthdayHint->setStyleSheet(QStringLiteral("color:#808080;"));
    pairWith(csrq, birthdayHint);

    dj = addText(QStringLiteral("会员等级"), QStringLiteral("dj"));
    dj->setReadOnly(true);
    dj->setToolTip(QStringLiteral("双击或回车选择等级"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton1->setToolTip(QStringLiteral("选择等级"));
    SpeedButton1->setAccessibleName(QStringLiteral("选择等级"));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { chooseLevel(); });
    markRequired(dj);  // while the field still has its own row in the form
    pairWith(dj, SpeedButton1);
    zk = addText(QStringLiteral("会员折扣"), QStringLiteral("zk"));
    zk->setReadOnly(true);
    zk->setToolTip(QStringLiteral("会员折扣"));
    // Nothing is typed here: the discount comes with the level.
    zk->setFocusPolicy(Qt::ClickFocus);
    QPalette shaded = zk->palette();
    shaded.setColor(QPalette::Base, shaded.color(QPalette::Window));
    zk->setPalette(shaded);

    lxdh = addText(QStringLiteral("联系方式"), QStringLiteral("lxdh"));
    lxdz = addText(QStringLiteral("联系地址"), QStringLiteral("lxdz"));
    bz = addText(QStringLiteral("备注说明"), QStringLiteral("bz"));
    zjf = addNumber(QStringLiteral("总积分"), QStringLiteral("zjf"));
    zxf = addNumber(QStringLiteral("总消费"), QStringLiteral("zxf"));
    for (QWidget *required : {static_cast<QWidget *>(bm), static_cast<QWidget *>(mc),
                              static_cast<QWidget *>(xb)})
        markRequired(required);

    // A member always has a name: an emptied name reads "未知".
    connect(mc, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.trimmed().isEmpty()) {
            mc->setText(unknownName);
            mc->selectAll();
        }
    });
    mc->setText(unknownName);

    setEnterAction(dj, [this] {
        if (dj->text().trimmed().isEmpty())
            chooseLevel();
        else
            lxdh->setFocus();
        return true;
    });
    setEnterAction(bz, [this] {
        mainAction();
        return true;
    });

    bind(bm, QStringLiteral("bm"));
    bind(mm, QStringLiteral("mm"));
    bind(mc, QStringLiteral("mc"));
    bind(xb, QStringLiteral("xb"), true);
    bind(ye, QStringLiteral("ye"));
    bind(csrq, QStringLiteral("csrq"));
    bind(dj, QStringLiteral("dj"), true);
    bind(lxdh, QStringLiteral("lxdh"));
    bind(lxdz, QStringLiteral("lxdz"));
    bind(bz, QStringLiteral("bz"));
    bind(zjf, QStringLiteral("zjf"));
    bind(zxf, QStringLiteral("zxf"));

    if (mode == Mode::Add) {
        setLevel(QStringLiteral("无卡顾客"), QStringLiteral("1"));
    } else {
        loadCurrentRow();
        if (dataset().isActive() && !dataset().eof())
            zk->setText(dataset().dec(QStringLiteral("zk")).plain());
    }
    // The length limits are for typing: a stored value that is longer must not be cut when it
    // is shown, or saving would write a different balance.
    ye->setMaxLength(std::max<int>(6, int(ye->text().size())));
    csrq->setMaxLength(std::max<int>(8, int(csrq->text().size())));
    setMinimumWidth(380);
}

void Ftjkh1::pairWith(QWidget *field, QWidget *beside)
{
    int row = -1;
    QFormLayout::ItemRole role;
    form()->getWidgetPosition(field, &row, &role);
    if (row < 0)
        return;
    form()->removeWidget(field);
    auto *box = new QWidget(this);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(field, 1);
    h->addWidget(beside);
    form()->setWidget(row, QFormLayout::FieldRole, box);
}

void Ftjkh1::setLevel(const QString &level, const QString &discount)
{
    dj->setText(level);
    zk->setText(discount);
}

void Ftjkh1::chooseLevel()
{
    Fdj1 dialog(*this, this);
    dialog.exec();
}

bool Ftjkh1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dj && event->type() == QEvent::MouseButtonDblClick) {
        chooseLevel();
        return true;
    }
    return EditDialog::eventFilter(watched, event);
}

void Ftjkh1::mainAction()
{
    // The key filters let a lone "." through, and a stored value may be anything: a number that
    // does not read as one is refused rather than saved as 0.
    const std::pair<QLineEdit *, const char16_t *> numbers[] = {
        {ye, u"卡内余额"}, {zk, u"会员折扣"}, {zjf, u"总积分"}, {zxf, u"总消费"}};
    for (const auto &[field, caption] : numbers) {
        if (!Decimal::parse(field->text())) {
            Messages::info(QString::fromUtf16(caption) + QStringLiteral("必须是有效的数字！"),
                           this);
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    EditDialog::mainAction();
}

bool Ftjkh1::validate()
{
    const std::pair<QWidget *, const char16_t *> required[] = {
        {bm, u"会员卡号不可为空！"},
        {mc, u"会员姓名不可为空！"},
        {xb, u"会员性别不可为空！"},
        {dj, u"会员等级不可为空！"}};
    for (const auto &[field, message] : required) {
        const QString text = field == xb ? xb->currentText()
                                         : static_cast<QLineEdit *>(field)->text();
        if (text.trimmed().isEmpty()) {
            Messages::info(QString::fromUtf16(message), this);
            field->setFocus();
            return false;
        }
    }
    return true;
}

bool Ftjkh1::isUnique()
{
    const QVariant taken = DM1().ADOC1.scalar(
        Sql(QStringLiteral("select bm from kh where bm=?"), {bm->text().trimmed()}));
    if (taken.isValid()) {
        Messages::warning(QStringLiteral("会员卡号不可重复！"), this);
        mc->setFocus();
        return false;
    }
    return true;
}

void Ftjkh1::writeExtra(Dataset &ds)
{
    ds.setValue(QStringLiteral("zk"), Decimal::parseOrZero(zk->text()));
    ds.setValue(QStringLiteral("kkrq"), Clock::todayText());
    if (adding())
        ds.setValue(QStringLiteral("ztbj"), QStringLiteral("可用"));
}
