/*
 * Lists held consumption tickets in a dialog so that one can be picked by its number. query builds
 * conditions from member card number, member name and, when the date box is ticked, a date range.
 * It always adds the held state and fills the grid in id order. The constructor runs query once,
 * with the last month preset but the date filter off. choose copies the number in the current
 * row's second column into chosen_ and accepts, so the caller reads it through chosenTicket after
 * exec. Enter moves from card number to name, queries from the name field and chooses from the
 * grid.
 */
#include "screens/consumption/Uxzxs1.h"

#include "logic/consumption/ticket_posting.h"
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Decimal.h"
#include "data/Messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// One grid column: its title, the table field it shows, and whether its value is read as a raw
// integer into a Decimal.
struct Column {
    const char16_t *title;
    const char *field;
    bool number;
};
// The order must match the select list in query, since cell c is read from result column c; the
// second entry, 单号, is the one choose returns.
const Column columns[] = {
    {u"审核", "shbj", false},      {u"单号", "dh", false},       {u"销售日期", "rq", false},
    {u"会员卡号", "hybm", false},  {u"会员姓名", "hymc", false}, {u"销售数量", "hjsl", true},
    {u"销售金额", "hjje", true},   {u"本次积分", "bcjf", true},  {u"业务员", "jsr", false},
};

// Numbers sort as numbers when a title is clicked.
class NumberItem : public QTableWidgetItem {
public:
    NumberItem(const QString &text, Decimal value) : QTableWidgetItem(text), value_(value) {}
    bool operator<(const QTableWidgetItem &other) const override
    {
        // Two number cells compare by Decimal value, so 9 sorts before 10; any other pairing falls
        // back to the base text order.
        if (auto *o = dynamic_cast<const NumberItem *>(&other))
            return value_ < o->value_;
        return QTableWidgetItem::operator<(other);
    }

private:
    Decimal value_;
};

}  // namespace

Fxzxs1::Fxzxs1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fxzxs1"));
    setWindowTitle(QStringLiteral("选择挂单（未审销售单）"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setPlaceholderText(QStringLiteral("会员卡号"));
    Edit1->setAccessibleName(QStringLiteral("会员卡号"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setPlaceholderText(QStringLiteral("会员姓名"));
    Edit2->setAccessibleName(QStringLiteral("会员姓名"));
    CheckBox1 = new QCheckBox(QStringLiteral("日期"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(QStringLiteral("日期"));
    auto dateEdit = [this](const QString &name, const QString &hint) {
        auto *d = new QDateEdit(this);
        d->setObjectName(name);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setAccessibleName(hint);
        d->setToolTip(hint);
        return d;
    };
    DateTimePicker1 = dateEdit(QStringLiteral("DateTimePicker1"), QStringLiteral("起始日期"));
    DateTimePicker2 = dateEdit(QStringLiteral("DateTimePicker2"), QStringLiteral("截止日期"));
    auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAccessibleName(caption);
        b->setAutoDefault(false);
        return b;
    };
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("查询"));
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("选择"));
    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("关闭"));

    DBGrid1 = new QTableWidget(0, int(std::size(columns)), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("挂单"));
    QStringList titles;
    for (const Column &c : columns)
        titles << QString::fromUtf16(c.title);
    DBGrid1->setHorizontalHeaderLabels(titles);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    // One width per column, nine in all, matching the columns table.
    const int widths[] = {60, 130, 90, 90, 100, 70, 80, 70, 80};
    for (int c = 0; c < int(std::size(widths)); ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Entry order until a title is clicked.
    DBGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("会员"), this));
    filters->addWidget(Edit1);
    filters->addWidget(Edit2);
    filters->addSpacing(10);
    filters->addWidget(CheckBox1);
    filters->addWidget(DateTimePicker1);
    filters->addWidget(new QLabel(QStringLiteral("至"), this));
    filters->addWidget(DateTimePicker2);
    filters->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(filters);
    outer->addWidget(DBGrid1, 1);
    outer->addLayout(buttons);
    resize(860, 420);

    connect(BitBtn1, &QPushButton::clicked, this, &Fxzxs1::query);
    connect(BitBtn2, &QPushButton::clicked, this, &Fxzxs1::choose);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &Fxzxs1::choose);
    // From never after to.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this](const QDate &from) {
        if (from > DateTimePicker2->date())
            DateTimePicker2->setDate(from);
    });
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, [this](const QDate &to) {
        if (to < DateTimePicker1->date())
            DateTimePicker1->setDate(to);
    });
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2),
                       static_cast<QWidget *>(DBGrid1)})
        w->installEventFilter(this);

    // With to at today and from a month back, from never passes to, so neither handler moves a
    // date here.
    const QDate today = Clock::today();
    DateTimePicker2->setDate(today);
    DateTimePicker1->setDate(today.addMonths(-1));
    // The date range is preset but applies only once the box is ticked.
    CheckBox1->setChecked(false);
    query();
}

void Fxzxs1::query()
{
    Where where;
    where.like(QStringLiteral("hybm"), Edit1->text());
    where.like(QStringLiteral("hymc"), Edit2->text());
    if (CheckBox1->isChecked())
        where.dateRange(QStringLiteral("rq"), Clock::dbDate(DateTimePicker1->date()),
                        Clock::dbDate(DateTimePicker2->date()));
    where.equals(QStringLiteral("shbj"), TicketPosting::Held);
    Sql sql("select shbj, dh, rq, hybm, hymc, hjsl, hjje, bcjf, jsr from xsglz");
    sql.add(where.sql());
    // Ordering by id gives entry order, which the grid shows until a title is clicked.
    sql.add("order by id");

    // Sorting is off while the grid fills: with it on, QTableWidget re-sorts as items are set, and
    // rows would move under the insert index.
    DBGrid1->setSortingEnabled(false);
    DBGrid1->setRowCount(0);
    try {
        Statement q(DM1().ADOC1, sql);
        int row = 0;
        while (q.next()) {
            DBGrid1->insertRow(row);
            for (int c = 0; c < int(std::size(columns)); ++c) {
                QTableWidgetItem *item;
                if (columns[c].number) {
                    // Number columns hold integers in Decimal's raw scale; the item keeps the
                    // value for sorting and shows the plain text.
                    const Decimal value = Decimal::fromRaw(q.integer(c));
                    item = new NumberItem(value.plain(), value);
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                } else {
                    item = new QTableWidgetItem(q.text(c));
                }
                DBGrid1->setItem(row, c, item);
            }
            ++row;
        }
    } catch (const DbError &e) {
        // A database error partway through is shown, and the rows read before it stay in the grid.
        Messages::error(e.message(), this);
    }
    DBGrid1->setSortingEnabled(true);
    // The first row becomes current on the number column, so Enter or 选择 right after a query picks
    // it.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(0, 1);
    DBGrid1->setFocus();
}

void Fxzxs1::choose()
{
    const int row = DBGrid1->currentRow();
    // An empty grid or no current row gives a warning and leaves chosen_ unchanged.
    if (DBGrid1->rowCount() == 0 || row < 0) {
        Messages::warning(QStringLiteral("没有单据可选择！"), this);
        return;
    }
    chosen_ = DBGrid1->item(row, 1)->text();
    accept();
}

bool Fxzxs1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed in all three watched widgets, so it never reaches the dialog's own
        // default handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Edit1)
                Edit2->setFocus();
            else if (watched == Edit2)
                query();
            else
                choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
