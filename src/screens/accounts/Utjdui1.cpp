#include "screens/accounts/Utjdui1.h"

#include "screens/accounts/AccountForms.h"
#include "screens/accounts/Uduihuan1.h"
#include "screens/master/Ukh2.h"
#include "screens/master/Uyg2.h"
#include "screens/master/Uzp2.h"
#include "data/Clock.h"
#include "data/DataModule.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Picking and Scanning are the two texts of the hidden sao label. lookUpGift skips its work while
// the label holds Picking, and setSao lets other code set the label.
const QString Mark = QStringLiteral("tjdui");
const QString Picking = QStringLiteral("xuan");
const QString Scanning = QStringLiteral("sao");

}  // namespace

Ftjdui1::Ftjdui1(Fduihuan1 &list, EditDialog::Mode mode, QWidget *parent)
    : FormDialog(parent), list_(list), mode_(mode)
{
    const bool adding = mode == EditDialog::Mode::Add;
    setObjectName(QStringLiteral("Ftjdui1"));
    setWindowTitle(adding ? QStringLiteral("新增兑换赠品") : QStringLiteral("修改兑换赠品"));
    ST1 = new QLabel(adding ? QStringLiteral("新增") : QStringLiteral("修改"), this);
    ST1->setObjectName(QStringLiteral("ST1"));
    ST1->hide();
    // sao starts at Scanning, the state in which gift lookups run.
    sao = new QLabel(Scanning, this);
    sao->setObjectName(QStringLiteral("sao"));
    sao->hide();

    DateTimePicker1 = new QDateEdit(Clock::today(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    addField(QStringLiteral("日期"), DateTimePicker1);

    Edit1 = addText(QStringLiteral("会员卡号"), QStringLiteral("Edit1"));
    Edit2 = AccountForms::readOnlyText(this, QStringLiteral("Edit2"), QStringLiteral("会员姓名"));
    AccountForms::addPickButton(form(), Edit1, QStringLiteral("选择会员"),
                                [this] { openMemberPicker(); }, Edit2);
    Edit11 = AccountForms::readOnlyText(this, QStringLiteral("Edit11"), QStringLiteral("会员积分"));
    form()->addRow(QStringLiteral("会员积分"), Edit11);

    Edit3 = addText(QStringLiteral("经办人"), QStringLiteral("Edit3"));
    Edit3->setReadOnly(true);
    AccountForms::addPickButton(form(), Edit3, QStringLiteral("选择经办人"),
                                [this] { openEmployeePicker(); });

    Edit4 = addText(QStringLiteral("编码"), QStringLiteral("Edit4"));
    Edit5 = AccountForms::readOnlyText(this, QStringLiteral("Edit5"), QStringLiteral("赠品名称"));
    AccountForms::addPickButton(form(), Edit4, QStringLiteral("选择增品"),
                                [this] { openGiftPicker(); }, Edit5);
    Edit7 = AccountForms::readOnlyText(this, QStringLiteral("Edit7"), QStringLiteral("扣分基数"));
    form()->addRow(QStringLiteral("扣分基数"), Edit7);

    // Minus::None does not let the quantity start with a minus.
    Edit8 = addNumber(QStringLiteral("兑换数量"), QStringLiteral("Edit8"),
                      NumberText::Rule{NumberText::Minus::None, 2});
    Edit6 = AccountForms::readOnlyText(this, QStringLiteral("Edit6"), QStringLiteral("计量单位"));
    {
        // Edit8's row gets a box with the quantity and the unit Edit6 side by side, stretched 2 to
        // 1, in the same field slot.
        int row = -1;
        QFormLayout::ItemRole role;
        form()->getWidgetPosition(Edit8, &row, &role);
        form()->removeWidget(Edit8);
        auto *box = new QWidget(this);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(Edit8, 2);
        h->addWidget(Edit6, 1);
        form()->setWidget(row, QFormLayout::FieldRole, box);
    }
    Edit9 = AccountForms::readOnlyText(this, QStringLiteral("Edit9"), QStringLiteral("本次扣分"));
    form()->addRow(QStringLiteral("本次扣分"), Edit9);
    Edit10 = addText(QStringLiteral("备注"), QStringLiteral("Edit10"));
    setButtons(QStringLiteral("保存"), QStringLiteral("关闭"));
    mainButton()->setObjectName(QStringLiteral("BitBtn1"));

    // These are set before the connections below are made, so setting them runs no lookup and no
    // recompute.
    for (QLineEdit *e : {Edit7, Edit8, Edit9, Edit11})
        e->setText(QStringLiteral("0"));
    // The filter gives double-click pickers on all three fields and marks the code as entered when
    // Edit4 takes the focus.
    for (QLineEdit *e : {Edit1, Edit3, Edit4})
        e->installEventFilter(this);

    // loadMember does not check loading_, so in 修改 the member's name and points are fetched as
    // soon as Edit1 is filled.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { loadMember(); });
    // This runs on every change to Edit4, including changes made from code; lookUpGift's own
    // guards decide whether it does anything.
    connect(Edit4, &QLineEdit::textChanged, this, [this] { lookUpGift(); });
    // Typing in the code field counts as having entered it (the focus may not have moved).
    connect(Edit4, &QLineEdit::textEdited, this, [this] {
        codeEntered_ = true;
        lookUpGift();
    });
    // The points follow the quantity and the gift alike.
    connect(Edit8, &QLineEdit::textChanged, this, [this] { recomputePoints(); });
    // A change to the base, whether typed, looked up or reset, recomputes the points just as a
    // change to the quantity does.
    connect(Edit7, &QLineEdit::textChanged, this, [this] { recomputePoints(); });

    // Enter on the card number: the picker while no member is loaded, else on to the employee.
    setEnterAction(Edit1, [this] {
        if (Edit2->text().isEmpty())
            openMemberPicker();
        else
            Edit3->setFocus();
        // Both branches return true, so Enter on Edit1 never falls back to the form's normal
        // handling, unlike on Edit3.
        return true;
    });
    setEnterAction(Edit3, [this] {
        if (!Edit3->text().trimmed().isEmpty())
            return false;
        openEmployeePicker();
        return true;
    });
    // Enter on the code: the picker while no gift is named, else on to the quantity.
    setEnterAction(Edit4, [this] {
        if (Edit5->text().isEmpty())
            openGiftPicker();
        else
            Edit8->setFocus();
        return true;
    });

    if (!adding) {
        const Dataset &ds = list.dataset();
        id_ = ds.integer(QStringLiteral("id"));
        // loading_ is raised while the row is copied in, so the stored gift name, unit, base and
        // points are shown as they were saved, without a fresh lookup or recompute.
        loading_ = true;
        const QDate date =
            QDate::fromString(ds.text(QStringLiteral("rq")), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            DateTimePicker1->setDate(date);
        Edit1->setText(ds.text(QStringLiteral("hybm")));
        Edit3->setText(ds.text(QStringLiteral("jsr")));
        Edit4->setText(ds.text(QStringLiteral("txm")));
        Edit5->setText(ds.text(QStringLiteral("ppgg")));
        Edit6->setText(ds.text(QStringLiteral("dw")));
        Edit7->setText(ds.text(QStringLiteral("jfjs")));
        Edit8->setText(ds.text(QStringLiteral("sl")));
        // bcjf is read as a Decimal and shown with two decimals; the other columns are copied as
        // their text.
        Edit9->setText(ds.dec(QStringLiteral("bcjf")).format2());
        Edit10->setText(ds.text(QStringLiteral("bz")));
        loading_ = false;
    }
}

void Ftjdui1::showEvent(QShowEvent *event)
{
    FormDialog::showEvent(event);
    // Both modes start on the card number.
    Edit1->setFocus();
}

Redemptions::Entry Ftjdui1::entry() const
{
    Redemptions::Entry e;
    e.rq = DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd"));
    e.hybm = Edit1->text();
    e.jsr = Edit3->text();
    e.txm = Edit4->text();
    e.ppgg = Edit5->text();
    e.dw = Edit6->text();
    // A base that does not parse becomes a default Decimal; the quantity stays as text for the
    // posting to read.
    e.jfjs = Decimal::parse(Edit7->text()).value_or(Decimal());
    e.quantity = Edit8->text();
    e.bz = Edit10->text();
    return e;
}

void Ftjdui1::loadMember()
{
    std::optional<Redemptions::Member> member;
    try {
        member = Redemptions::findMember(DM1().ADOC1, Edit1->text());
    } catch (const DbError &) {
    }
    // A DbError and an unknown card both leave the name empty and the points at 0.
    Edit2->setText(member ? member->mc : QString());
    Edit11->setText(member ? member->zjf.plain() : QStringLiteral("0"));
}

void Ftjdui1::lookUpGift()
{
    // Not while the picker fills the gift, nor while a stored row is shown; in "修改" only once
    // the operator has gone into the code field.
    if (loading_ || sao->text() == Picking)
        return;
    // In 修改 a stored row's gift is kept until the code field has had the focus or been typed in.
    if (mode_ == EditDialog::Mode::Modify && !codeEntered_)
        return;
    std::optional<Redemptions::Gift> gift;
    try {
        gift = Redemptions::findGiftByCode(DM1().ADOC1, Edit4->text());
    } catch (const DbError &) {
    }
    Edit5->setText(gift ? gift->ppgg : QString());
    Edit6->setText(gift ? gift->dw : QString());
    // An unknown code empties the name and unit and sets the base to 0; through Edit7's connection
    // this recomputes Edit9 as well.
    Edit7->setText(gift ? gift->jfjs.plain() : QStringLiteral("0"));
}

void Ftjdui1::recomputePoints()
{
    if (loading_)
        return;
    const Decimal jfjs = Decimal::parse(Edit7->text()).value_or(Decimal());
    // Values that do not parse fall back to a default Decimal, so a half-typed quantity still
    // gives a result instead of ending the recompute.
    const Decimal sl = Redemptions::quantityOf(Edit8->text()).value_or(Decimal());
    Edit9->setText(Redemptions::pointsFor(jfjs, sl).format2());
}

void Ftjdui1::writePicked(const QString &field, const QString &text)
{
    PickTarget::writeChild(this, field, text);
}

void Ftjdui1::setSao(const QString &mark) { sao->setText(mark); }

void Ftjdui1::openMemberPicker()
{
    Fkh2 picker(this, Mark, this);
    picker.exec();
}

void Ftjdui1::openEmployeePicker()
{
    Fyg2 picker(this, Mark, this);
    picker.exec();
}

void Ftjdui1::openGiftPicker()
{
    // sao holds Picking for the whole time the picker is open, so changes to Edit4 made then are
    // not looked up; Scanning comes back once exec returns.
    sao->setText(Picking);
    Fzp2 picker(this, Mark, this);
    picker.exec();
    sao->setText(Scanning);
}

bool Ftjdui1::eventFilter(QObject *watched, QEvent *event)
{
    // The focus entering Edit4 counts as entering the code even without typing; the event is not
    // consumed and still goes on to the checks below.
    if (event->type() == QEvent::FocusIn && watched == Edit4)
        codeEntered_ = true;
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Edit1) {
            openMemberPicker();
            return true;
        }
        if (watched == Edit3) {
            openEmployeePicker();
            return true;
        }
        if (watched == Edit4) {
            openGiftPicker();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

// Maps posting field names to controls for a refusal; ppgg points at the read-only Edit5, and any
// other name gives null.
QWidget *Ftjdui1::controlOf(const QString &field) const
{
    if (field == QLatin1String("hybm"))
        return Edit1;
    if (field == QLatin1String("jsr"))
        return Edit3;
    if (field == QLatin1String("ppgg"))
        return Edit5;
    if (field == QLatin1String("sl"))
        return Edit8;
    return nullptr;
}

void Ftjdui1::mainAction()
{
    // The base, quantity and points are rewritten with two decimals. entry() reads Edit7 and Edit8
    // but not Edit9, and when a rewrite changes Edit7 or Edit8, their connections recompute Edit9
    // before its own turn in the loop.
    for (QLineEdit *e : {Edit7, Edit8, Edit9})
        e->setText(FormDialog::twoDecimals(e->text()));
    const Redemptions::Entry e = entry();
    Db &db = DM1().ADOC1;
    // No separate check runs first; a refusal from add or modify is shown against the control the
    // posting names.
    const PostResult r = mode_ == EditDialog::Mode::Add ? Redemptions::add(db, e)
                                                        : Redemptions::modify(db, id_, e);
    if (!r.ok()) {
        AccountForms::showRefusal(r, this, [this](const QString &f) { return controlOf(f); });
        return;
    }
    list_.reread(r.id);
    if (mode_ == EditDialog::Mode::Modify) {
        accept();
        return;
    }
    loadMember();  // the points now left
    // The member, employee and date stay for the next gift; the gift fields and the remark are
    // emptied and the numbers reset to 0.
    for (QLineEdit *x : {Edit4, Edit5, Edit6, Edit10})
        x->clear();
    for (QLineEdit *x : {Edit7, Edit8, Edit9})
        x->setText(QStringLiteral("0"));
    // The focus goes back to the code, ready for another gift on the same card.
    Edit4->setFocus();
}
