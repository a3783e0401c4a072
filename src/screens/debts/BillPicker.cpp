/*
 * Lets the user pick one debt bill of a side and hands its counterparty and number back to the
 * dialog that opened it. The constructor builds the filter fields, the buttons and a grid over a
 * dataset of its own. Showing the dialog empties the filters and runs search, which rebuilds the
 * SQL from the filter texts and reopens the dataset. choose copies the current row's columns into
 * the opener through PickTarget::writePicked, keyed by the opener's field object names, then
 * accepts. Enter in a filter steps to the next filter, and from the last one it searches.
 */
#include "screens/debts/BillPicker.h"

#include "screens/debts/DebtSide.h"
#include "data/DataModule.h"
#include "data/Messages.h"
#include "widgets/ColumnSets.h"
#include "widgets/DataGrid.h"
#include "widgets/PickTarget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The debt table's columns, the amount headed "欠款" as the bill selection calls it.
QList<GridColumn> billColumns(const QString &table)
{
    QList<GridColumn> columns = ColumnSets::of(table);
    for (GridColumn &c : columns) {
        if (c.field == QLatin1String("qk"))
            c.title = QStringLiteral("欠款");
        // Totals are switched off on every column, not only on qk.
        c.total = false;
    }
    return columns;
}

}  // namespace

// The dataset is built here from the side's debt table under a name of its own (AQxzys1 or
// AQxzyf1), so it is a separate cursor from the shared DebtSide::debts dataset that the list
// screen reads.
BillPicker::BillPicker(Ledger::Book book, PickTarget *opener, QWidget *parent)
    : QDialog(parent), book_(book), opener_(opener),
      bills_(DM1().ADOC1,
             DebtSide::customers(book) ? QStringLiteral("AQxzys1") : QStringLiteral("AQxzyf1"),
             DebtSide::debts(book).table())
{
    const bool customers = DebtSide::customers(book);
    setObjectName(customers ? QStringLiteral("Fxzys1") : QStringLiteral("Fxzyf1"));
    setWindowTitle(DebtSide::texts(book).billCaption);
    setModal(true);
    resize(760, 440);

    auto *filters = new QHBoxLayout;
    // Each filter is appended to filters_ in creation order, and eventFilter relies on that order
    // to move Enter on. An empty caption adds no label, so the customer name field follows the
    // card number without a label of its own.
    auto addFilter = [&](const QString &caption, const QString &name, const QString &hint) {
        if (!caption.isEmpty())
            filters->addWidget(new QLabel(caption, this));
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setAccessibleName(hint);
        e->setPlaceholderText(hint);
        e->installEventFilter(this);
        filters->addWidget(e);
        filters_ << e;
        return e;
    };
    if (customers) {
        Edit1 = addFilter(QStringLiteral("会员"), QStringLiteral("Edit1"), QStringLiteral("会员卡号"));
        Edit2 = addFilter(QString(), QStringLiteral("Edit2"), QStringLiteral("会员姓名"));
    } else {
        Edit1 = addFilter(QStringLiteral("厂商"), QStringLiteral("Edit1"), QStringLiteral("厂商"));
        Edit2 = nullptr;
    }
    Edit3 = addFilter(QStringLiteral("单号"), QStringLiteral("Edit3"), QStringLiteral("单号"));
    auto button = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAccessibleName(caption);
        // With autoDefault off these buttons do not become the dialog's default button, so Enter
        // is left to the filters and the grid.
        b->setAutoDefault(false);
        filters->addWidget(b);
        return b;
    };
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("查询"));
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("选择"));
    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("关闭"));

    DBGrid1 = new DataGrid(bills_, billColumns(bills_.table()), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(windowTitle());
    // Enter on a grid row emits activated, which the connection below turns into choose, just as
    // the 选择 button does.
    DBGrid1->setEnterAction(DataGrid::Enter::Activate);
    ColumnSets::colour(*DBGrid1, bills_.table());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(filters);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { search(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { choose(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { reject(); });
    connect(DBGrid1, &DataGrid::activated, this, [this] { choose(); });
}

// The bill dataset belongs to this dialog and is closed with it.
BillPicker::~BillPicker() { bills_.close(); }

void BillPicker::search()
{
    // One like condition is added per counterparty field: card and name on the customer side,
    // supplier on the other. The number condition applies on both sides.
    Where where;
    if (DebtSide::customers(book_)) {
        where.like(QStringLiteral("hybm"), Edit1->text());
        where.like(QStringLiteral("hymc"), Edit2->text());
    } else {
        where.like(QStringLiteral("ghs"), Edit1->text());
    }
    where.like(QStringLiteral("dh"), Edit3->text());
    try {
        // Controls stay disabled while the SQL is replaced and rows are read. They are re-enabled
        // on both the success path and the DbError path, so a failed query does not leave the grid
        // frozen.
        bills_.disableControls();
        bills_.setSql(Sql(QStringLiteral("SELECT * FROM ") + bills_.table())
                          .add(where.sql())
                          .add(QStringLiteral("order by id")));
        bills_.openProgressively();
        bills_.enableControls();
    } catch (const DbError &e) {
        bills_.enableControls();
        Messages::error(e.message(), this);
        // After a failed query no row is selected and the focus is not moved.
        return;
    }
    if (!bills_.isEmpty())  // not recordCount(): that would read all the bills first
        DBGrid1->selectRow(0);
    // Focus ends in the grid, so Enter there chooses the selected bill straight away.
    DBGrid1->setFocus();
}

void BillPicker::choose()
{
    // Nothing is chosen when no query is open or the cursor is past the last row, as after a
    // search that found no debts.
    if (!bills_.isActive() || bills_.eof()) {
        Messages::warning(QStringLiteral("没有帐单可选择！"), this);
        return;
    }
    // Fields are written by the opener's object names. On the customer side the card number and
    // name go to Edit1 and Edit2; on the supplier side the supplier goes to Edit1 and no Edit2 is
    // written. Edit3 always gets the number. Without an opener the dialog still accepts.
    if (opener_) {
        if (DebtSide::customers(book_)) {
            opener_->writePicked(QStringLiteral("Edit1"), bills_.text(QStringLiteral("hybm")));
            opener_->writePicked(QStringLiteral("Edit2"), bills_.text(QStringLiteral("hymc")));
        } else {
            opener_->writePicked(QStringLiteral("Edit1"), bills_.text(QStringLiteral("ghs")));
        }
        opener_->writePicked(QStringLiteral("Edit3"), bills_.text(QStringLiteral("dh")));
    }
    accept();
}

void BillPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every showing starts from empty filters and a fresh search, so text typed during an earlier
    // showing never narrows the next one.
    for (QLineEdit *e : std::as_const(filters_))
        e->clear();
    search();
}

bool BillPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A watched object that is not one of the filter line edits gives -1 and falls through to
        // QDialog. Example on the customer side: filters_ is Edit1, Edit2, Edit3, so Enter in
        // Edit1 (at 0) moves to Edit2, Edit2 moves to Edit3, and Edit3 (at 2, the last) runs
        // search. On the supplier side Edit1 goes straight to Edit3.
        const int at = filters_.indexOf(qobject_cast<QLineEdit *>(watched));
        if (at >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Enter walks the filters; in the number it searches.
            if (at + 1 < filters_.size())
                filters_.at(at + 1)->setFocus();
            else
                search();
            // The key is consumed here, so this Enter goes no further.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
