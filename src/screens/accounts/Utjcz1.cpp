/*
 * Builds and runs the top-up dialog for the Fczfx1 list. Any change to hybm runs loadMember, which
 * fills hymc and ye, or empties them together with mm. Enter or a double-click on hybm and jsr
 * opens the Fkh2 and Fyg2 pickers, which write back through writePicked. mainAction normalizes je,
 * checks the entry, prints when CheckBox1 is ticked, adds or modifies, and rereads the list on the
 * returned id. It then closes in 修改 or clears for the next card in 新增.
 */
#include "screens/accounts/Utjcz1.h"

#include "screens/accounts/AccountForms.h"
#include "screens/accounts/Uczfx1.h"
#include "screens/master/Ukh2.h"
#include "screens/master/Uyg2.h"
#include "logic/accounts/top_up_receipt.h"
#include "reports/receipt_printer.h"
#include "data/Clock.h"
#include "data/DataModule.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The same mark goes to both pickers this dialog opens, with the dialog as their target.
const QString Mark = QStringLiteral("tjcz");
}

Ftjcz1::Ftjcz1(Fczfx1 &list, EditDialog::Mode mode, QWidget *parent)
    : FormDialog(parent), list_(list), mode_(mode)
{
    const bool adding = mode == EditDialog::Mode::Add;
    setObjectName(QStringLiteral("Ftjcz1"));
    setWindowTitle(adding ? QStringLiteral("新增会员充款") : QStringLiteral("修改会员充款"));
    // ST1 is hidden and only carries the mode's text.
    ST1 = new QLabel(adding ? QStringLiteral("新增") : QStringLiteral("修改"), this);
    ST1->setObjectName(QStringLiteral("ST1"));
    ST1->hide();

    hybm = addText(QStringLiteral("会员卡号"), QStringLiteral("hybm"));
    hymc = AccountForms::readOnlyText(this, QStringLiteral("hymc"), QStringLiteral("会员姓名"));
    AccountForms::addPickButton(form(), hybm, QStringLiteral("选择会员"),
                                [this] { openMemberPicker(); }, hymc);
    mm = addText(QStringLiteral("卡密码"), QStringLiteral("mm"));
    mm->setEchoMode(QLineEdit::Password);
    ye = AccountForms::readOnlyText(this, QStringLiteral("ye"), QStringLiteral("卡内余额"));
    ye->setText(QStringLiteral("0"));
    form()->addRow(QStringLiteral("卡内余额"), ye);
    // Minus::Leading lets the amount start with a minus, which is how a withdrawal is entered.
    je = addNumber(QStringLiteral("本次充款"), QStringLiteral("je"),
                   NumberText::Rule{NumberText::Minus::Leading, 2});
    {
        int row = -1;
        QFormLayout::ItemRole role;
        // addNumber put je in a row of its own. Its row index is read, je is taken out, and a box
        // holding je and the hint label is put into that row's field slot, so the hint sits beside
        // the amount without adding a row.
        form()->getWidgetPosition(je, &row, &role);
        form()->removeWidget(je);
        auto *box = new QWidget(this);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(je, 1);
        h->addWidget(new QLabel(QStringLiteral("充款＜0：提款"), box));
        form()->setWidget(row, QFormLayout::FieldRole, box);
    }
    DateTimePicker1 = new QDateEdit(Clock::today(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    addField(QStringLiteral("日期"), DateTimePicker1);
    jsr = addText(QStringLiteral("经办人"), QStringLiteral("jsr"));
    jsr->setReadOnly(true);
    AccountForms::addPickButton(form(), jsr, QStringLiteral("选择经办人"),
                                [this] { openEmployeePicker(); });
    bz = addText(QStringLiteral("备注"), QStringLiteral("bz"));
    CheckBox1 = new QCheckBox(QStringLiteral("充值后立即打印"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(false);
    outer()->insertWidget(outer()->count() - 1, CheckBox1);
    setButtons(QStringLiteral("保存"), QStringLiteral("关闭"));
    mainButton()->setObjectName(QStringLiteral("BitBtn1"));

    // The filter lets a double-click on either field open its picker; see eventFilter.
    for (QLineEdit *e : {hybm, jsr})
        e->installEventFilter(this);
    // Every change to hybm, whether typed or set from code (the picker, the 修改 load, clearing
    // after a save), looks the member up again.
    connect(hybm, &QLineEdit::textChanged, this, [this] { loadMember(); });
    // Enter on the card number: the picker while no member is loaded, else on to the password.
    setEnterAction(hybm, [this] {
        // Returning false gives Enter back to the form's normal handling.
        if (!hymc->text().isEmpty())
            return false;
        openMemberPicker();
        return true;
    });
    setEnterAction(jsr, [this] {
        // jsr is read-only, so for the operator the picker is the only way to fill it; Enter opens
        // it only while jsr is blank after trimming.
        if (!jsr->text().trimmed().isEmpty())
            return false;
        openEmployeePicker();
        return true;
    });

    // In 修改 the fields come from the list's current row. Setting hybm runs loadMember, which fills
    // the name and balance, and mm is left empty so the card password has to be typed again.
    if (!adding) {
        const Dataset &ds = list.dataset();
        id_ = ds.integer(QStringLiteral("id"));
        const QDate date = QDate::fromString(ds.text(QStringLiteral("rq")), QStringLiteral("yyyy-MM-dd"));
        // An rq text that does not parse as yyyy-MM-dd leaves the picker on today.
        if (date.isValid())
            DateTimePicker1->setDate(date);
        hybm->setText(ds.text(QStringLiteral("hybm")));
        jsr->setText(ds.text(QStringLiteral("jsr")));
        je->setText(ds.text(QStringLiteral("je")));
        bz->setText(ds.text(QStringLiteral("bz")));
        mm->clear();
    } else {
        je->setText(QStringLiteral("0"));
    }
}

void Ftjcz1::showEvent(QShowEvent *event)
{
    // After the base show, the focus goes to hybm in 新增 and to mm in 修改, where the card is already
    // filled.
    FormDialog::showEvent(event);
    (mode_ == EditDialog::Mode::Add ? hybm : mm)->setFocus();
}

TopUps::Entry Ftjcz1::entry() const
{
    // The values go in TopUps::Entry's member order, with the date written as yyyy-MM-dd text.
    return {DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd")), hybm->text(),
            mm->text(), je->text(), jsr->text(), bz->text()};
}

void Ftjcz1::loadMember()
{
    std::optional<TopUps::Member> member;
    try {
        // A DbError is swallowed and handled like an unknown card.
        member = TopUps::findMember(DM1().ADOC1, hybm->text());
    } catch (const DbError &) {
    }
    if (member) {
        hymc->setText(member->mc);
        ye->setText(member->ye.plain());
        return;
    }
    // When no member is found, the name and password are emptied and the balance shows 0.
    hymc->clear();
    mm->clear();
    ye->setText(QStringLiteral("0"));
}

void Ftjcz1::writePicked(const QString &field, const QString &text)
{
    PickTarget::writeChild(this, field, text);
}

void Ftjcz1::openMemberPicker()
{
    Fkh2 picker(this, Mark, this);
    picker.exec();
}

void Ftjcz1::openEmployeePicker()
{
    Fyg2 picker(this, Mark, this);
    picker.exec();
}

bool Ftjcz1::eventFilter(QObject *watched, QEvent *event)
{
    // Only double-clicks on hybm and jsr are taken, and returning true keeps the click from
    // reaching the field; every other event goes to FormDialog's filter.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == hybm) {
            openMemberPicker();
            return true;
        }
        if (watched == jsr) {
            openEmployeePicker();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

// Maps the field a posting names to the control that gets the focus on a refusal; any name other
// than these four gives null.
QWidget *Ftjcz1::controlOf(const QString &field) const
{
    if (field == QLatin1String("hybm"))
        return hybm;
    if (field == QLatin1String("mm"))
        return mm;
    if (field == QLatin1String("je"))
        return je;
    if (field == QLatin1String("jsr"))
        return jsr;
    return nullptr;
}

void Ftjcz1::mainAction()
{
    // je is rewritten in normalized form before entry() reads it, so the amount shown and the
    // amount posted are the same text.
    je->setText(TopUps::normalizedAmount(je->text()));
    const TopUps::Entry e = entry();
    Db &db = DM1().ADOC1;
    auto refuse = [this](const PostResult &r) {
        AccountForms::showRefusal(r, this, [this](const QString &f) { return controlOf(f); });
    };
    // The check comes first, so an entry it refuses is neither printed nor posted.
    if (const PostResult r = TopUps::check(db, e); !r.ok()) {
        refuse(r);
        return;
    }
    // The receipt goes out before anything is saved: a printer that fails leaves it unsaved.
    if (CheckBox1->isChecked()) {
        ReceiptResult printed;
        try {
            // A DbError while the receipt is loaded becomes a failed ReceiptResult, so a load
            // failure also stops the save through showReceiptFailure.
            const TopUpReceipt receipt = loadTopUpReceipt(db, e);
            printed = printTopUpReceipt(receipt, receipt.dy);
        } catch (const DbError &error) {
            printed = ReceiptResult::failure(error.message(), ReceiptResult::Kind::Error);
        }
        if (!printed.ok) {
            showReceiptFailure(printed, this);
            return;
        }
    }
    // Both postings return the row's id in r.id, and the reread makes that row current.
    const PostResult r = mode_ == EditDialog::Mode::Add ? TopUps::add(db, e)
                                                        : TopUps::modify(db, id_, e);
    if (!r.ok()) {
        refuse(r);
        return;
    }
    // The list is read again before the dialog closes or clears, so it already shows the saved
    // row.
    list_.reread(r.id);
    if (mode_ == EditDialog::Mode::Modify) {
        accept();
        return;
    }
    hybm->clear();  // clears the member's name, password and balance with it
    mm->clear();
    bz->clear();
    je->setText(QStringLiteral("0"));
    hybm->setFocus();
}
