/*
 * Builds the common part of the query dialogs. Derived dialogs add their own fields, may add the
 * date range, and supply their conditions. Each time the dialog is shown, its line edits are
 * emptied, its drop-downs return to their first entry, and the date range is unticked and reset to
 * the month up to today. The main action asks the list screen to requery with the derived dialog's
 * conditions. It closes the dialog only when that succeeds; on a database error the message is
 * shown and the dialog stays open with what was entered.
 */
#include "widgets/QueryDialog.h"

#include "data/Clock.h"
#include "data/Db.h"
#include "widgets/ListScreen.h"
#include "data/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

QueryDialog::QueryDialog(ListScreen &list, QWidget *parent) : FormDialog(parent), list_(list)
{
    setWindowTitle(QStringLiteral("按条件查询"));
}

void QueryDialog::addDateRange(const QString &toCaption)
{
    dateCheck_ = new QCheckBox(QStringLiteral("日期从"), this);
    dateCheck_->setObjectName(QStringLiteral("CheckBox1"));
    dateCheck_->setAccessibleName(QStringLiteral("日期从"));
    auto makePicker = [this](const QString &name, const QString &accessible) {
        auto *d = new QDateEdit(this);
        d->setObjectName(name);
        d->setAccessibleName(accessible);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    from_ = makePicker(QStringLiteral("DateTimePicker1"), QStringLiteral("日期从"));
    to_ = makePicker(QStringLiteral("DateTimePicker2"), toCaption.trimmed());
    auto *row = new QWidget(this);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(from_);
    toLabel_ = new QLabel(toCaption, row);
    toLabel_->setObjectName(QStringLiteral("LabelTo"));
    toLabel_->setBuddy(to_);
    h->addWidget(toLabel_);
    h->addWidget(to_);
    form()->addRow(dateCheck_, row);
    // Each picker pushes the other along so the range never inverts. Moving "from" past "to" drags
    // "to" with it, and moving "to" before "from" drags "from" back. The second setDate fires the
    // other slot, which then finds the dates in order and changes nothing.
    connect(from_, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (d > to_->date())
            to_->setDate(d);
    });
    connect(to_, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (d < from_->date())
            from_->setDate(d);
    });
}

void QueryDialog::addDateCondition(Where &where, const QString &column) const
{
    // dateCheck_ stays null on dialogs that never called addDateRange, so those dialogs add no
    // date condition.
    if (dateCheck_ && dateCheck_->isChecked())
        where.dateRange(column, Clock::dbDate(from_->date()), Clock::dbDate(to_->date()));
}

void QueryDialog::showEvent(QShowEvent *event)
{
    FormDialog::showEvent(event);
    for (QWidget *f : fields()) {
        if (auto *e = qobject_cast<QLineEdit *>(f))
            e->clear();
        else if (auto *c = qobject_cast<QComboBox *>(f))
            c->setCurrentIndex(0);
    }
    // The range is reset to one month before today up to today, unticked, so a fresh query is not
    // limited by date.
    if (dateCheck_) {
        dateCheck_->setChecked(false);
        const QDate today = Clock::today();
        to_->setDate(today);
        from_->setDate(today.addMonths(-1));
    }
    // Focus goes to the first field so typing can start at once; a dialog without fields keeps the
    // default focus.
    if (!fields().isEmpty())
        fields().first()->setFocus();
}

void QueryDialog::mainAction()
{
    try {
        // requery may throw DbError; returning before accept keeps the dialog open so the
        // conditions can be changed.
        list_.requery(conditions());
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
        return;
    }
    accept();
}
