/*
 * Builds the member edit dialog over AQkh1 from card, password, name, sex, balance, birthday,
 * level with read-only discount, contact, remark, points and total fields. Enter on the level
 * field opens the level dialog when the field is empty and otherwise moves on. Enter on the remark
 * field runs the main action. On every save, writeExtra stamps kkrq with today's date and, for new
 * cards only, sets ztbj to 可用.
 */
#include "screens/master/Utjkh1.h"

#include "data/Clock.h"
#include "data/DataModule.h"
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

    bm = field(Kind::Text, QStringLiteral("会员卡号"), QStringLiteral("bm"), QStringLiteral("bm"))
             .required(QStringLiteral("会员卡号不可为空！"))
             .edit();
    mm = field(Kind::Text, QStringLiteral("卡密码"), QStringLiteral("mm"), QStringLiteral("mm")).edit();
    mm->setEchoMode(QLineEdit::Password);
    mm->setPlaceholderText(QStringLiteral("录入卡密码"));
    mm->setToolTip(QStringLiteral("录入卡密码"));
    mm->setAccessibleName(QStringLiteral("录入卡密码"));
    // A member always has a name: an emptied name reads "未知".
    mc = field(Kind::Text, QStringLiteral("会员姓名"), QStringLiteral("mc"), QStringLiteral("mc"))
             .required(QStringLiteral("会员姓名不可为空！"))
             .whenEmpty(unknownName)
             .edit();
    xb = field(Kind::Choice, QStringLiteral("会员性别"), QStringLiteral("xb"), QStringLiteral("xb"),
               {QStringLiteral("男"), QStringLiteral("女")})
             .required(QStringLiteral("会员性别不可为空！"))
             .keep()
             .choice();
    // This is the default for a new member; it is set before the row is loaded at the end of the
    // constructor.
    xb->setCurrentText(QStringLiteral("女"));
    // The balance is capped at six characters, so 999.99 fits but 1000.00 does not.
    ye = field(Kind::Money, QStringLiteral("卡内余额"), QStringLiteral("ye"), QStringLiteral("ye"))
             .maxLength(6)
             .edit();
    // Birthdays are typed as digits, "19810205"; no date check is made on them.
    csrq = field(Kind::Text, QStringLiteral("出生日期"), QStringLiteral("csrq"), QStringLiteral("csrq"))
               .maxLength(8)
               .edit();
    // Only digits and dots are accepted, and together with the eight-character cap 19810205 fits
    // exactly; an empty birthday also passes.
    csrq->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), csrq));
    auto *birthdayHint = new QLabel(QStringLiteral("格式：19810205"), this);
    birthdayHint->setObjectName(QStringLiteral("Label8"));
    birthdayHint->setStyleSheet(QStringLiteral("color:#808080;"));
    pairWith(csrq, birthdayHint);

    // The edit and the picker button come from one Field, so both sit on one form row and the
    // button calls chooseLevel.
    Field &level = field(Kind::Pick, QStringLiteral("会员等级"), QStringLiteral("dj"),
                         QStringLiteral("dj"))
                       .required(QStringLiteral("会员等级不可为空！"))
                       .keep()
                       .picker([this] { chooseLevel(); }, QStringLiteral("选择等级"));
    dj = level.edit();
    dj->setToolTip(QStringLiteral("双击或回车选择等级"));
    SpeedButton1 = level.button();
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // The button is reachable by Tab, but clicking it does not take focus away from the edit.
    SpeedButton1->setFocusPolicy(Qt::TabFocus);
    markRequired(dj);
    // Nothing is typed here: the discount comes with the level.
    zk = field(Kind::Rate, QStringLiteral("会员折扣"), QStringLiteral("zk"), QStringLiteral("zk"))
             .keep()
             .edit();
    zk->setReadOnly(true);
    zk->setToolTip(QStringLiteral("会员折扣"));
    zk->setFocusPolicy(Qt::ClickFocus);
    // The read-only discount takes the window colour as its base so that it looks inert, while
    // ClickFocus still lets it be selected with the mouse.
    QPalette shaded = zk->palette();
    shaded.setColor(QPalette::Base, shaded.color(QPalette::Window));
    zk->setPalette(shaded);

    lxdh = field(Kind::Text, QStringLiteral("联系方式"), QStringLiteral("lxdh"), QStringLiteral("lxdh")).edit();
    lxdz = field(Kind::Text, QStringLiteral("联系地址"), QStringLiteral("lxdz"), QStringLiteral("lxdz")).edit();
    bz = field(Kind::Text, QStringLiteral("备注说明"), QStringLiteral("bz"), QStringLiteral("bz")).edit();
    zjf = field(Kind::Quantity, QStringLiteral("总积分"), QStringLiteral("zjf"), QStringLiteral("zjf")).edit();
    zxf = field(Kind::Money, QStringLiteral("总消费"), QStringLiteral("zxf"), QStringLiteral("zxf")).edit();
    for (QWidget *required : {static_cast<QWidget *>(bm), static_cast<QWidget *>(mc),
                              static_cast<QWidget *>(xb)})
        markRequired(required);
    // The card number is taken: the name is what the operator most likely mistyped.
    unique({bm}, QStringLiteral("会员卡号不可重复！"), mc);

    // With an empty level, Enter opens the level dialog; otherwise focus jumps to lxdh, past the
    // read-only discount.
    setEnterAction(dj, [this] {
        if (dj->text().trimmed().isEmpty())
            chooseLevel();
        else
            lxdh->setFocus();
        return true;
    });
    // Enter on bz saves through mainAction, even though zjf and zxf follow it in the form.
    setEnterAction(bz, [this] {
        mainAction();
        return true;
    });

    // A discount of 1 is the rate that leaves prices unchanged.
    if (mode == Mode::Add)
        setLevel(QStringLiteral("无卡顾客"), QStringLiteral("1"));
    else
        loadCurrentRow();
    setMinimumWidth(380);
}

// The field is taken out of its form row and returned inside a horizontal box, stretching, with
// beside to its right. A widget that is not in the form leaves row at -1 and nothing is changed.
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

// The level is plain text with no lookup, so the caller must pass the discount that belongs to
// that level.
void Ftjkh1::setLevel(const QString &level, const QString &discount)
{
    dj->setText(level);
    zk->setText(discount);
}

void Ftjkh1::chooseLevel()
{
    // The level dialog gets this dialog by reference, and through it the chosen level and discount
    // reach dj and zk.
    Fdj1 dialog(*this, this);
    dialog.exec();
}

// The base calls this when writing the row. kkrq gets today's text on every save, while ztbj is
// set only for new cards, so modifying keeps a card's state.
void Ftjkh1::writeExtra(Dataset &ds)
{
    ds.setValue(QStringLiteral("kkrq"), Clock::todayText());
    if (adding())
        ds.setValue(QStringLiteral("ztbj"), QStringLiteral("可用"));
}
