#include "screens/master/Uzp1.h"

#include "data/DataModule.h"
#include "widgets/Udr1.h"
#include "screens/master/Ucxzp1.h"
#include "screens/master/Utjzp1.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QWheelEvent>

namespace {

Fzp1 *openList = nullptr;

// The grid whose rows lie under `watched`, when that is the rows area of a data grid. The date
// pickers' calendars are tables too; their wheel keeps turning the month.
QTableView *dataGridOf(QObject *watched)
{
    auto *viewport = qobject_cast<QWidget *>(watched);
    if (!viewport)
        return nullptr;
    auto *grid = qobject_cast<QTableView *>(viewport->parentWidget());
    if (!grid || grid->viewport() != viewport || !grid->model())
        return nullptr;
    for (QWidget *w = grid; w; w = w->parentWidget())
        if (qobject_cast<QCalendarWidget *>(w))
            return nullptr;
    return grid;
}

}  // namespace

Fzp1::Fzp1(QWidget *parent) : ListScreen(DM1().AQzp1, QStringLiteral("赠品资料"), parent)
{
    setObjectName(QStringLiteral("Fzp1"));
    useTableColumns();  // stock at or below 0 in red
    setTotals(QStringLiteral("SELECT sum(sl),sum(je) FROM zp"), QStringLiteral("默认显示全部库存"));
    addCommand(Command::Extra, QStringLiteral("导入"), [this] { importRecords(); });
    addRecordCommands();
    setDeleteQuestion(QStringLiteral("确定要删除此赠品么？"));
    setReport(QStringLiteral("Fdyzp1"));

    new GridWheelStepper(this);
    openList = this;
}

Fzp1::~Fzp1()
{
    if (openList == this)
        openList = nullptr;
}

Fzp1 *Fzp1::current() { return openList; }

void Fzp1::addRecord()
{
    Ftjzp1 dialog(EditDialog::Mode::Add, this);
    dialog.exec();
}

void Fzp1::modifyRecord()
{
    Ftjzp1 dialog(EditDialog::Mode::Modify, this);
    dialog.exec();
}

void Fzp1::queryRecords()
{
    Fcxzp1 dialog(*this, this);
    dialog.exec();
}

void Fzp1::importRecords() { Udr1::showImport(*this, QStringLiteral("zp")); }

GridWheelStepper::GridWheelStepper(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

GridWheelStepper::~GridWheelStepper() { qApp->removeEventFilter(this); }

bool GridWheelStepper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    // Shift or Ctrl with the wheel, and sideways wheels, keep their usual meaning.
    if (wheel->modifiers() != Qt::NoModifier || wheel->angleDelta().y() == 0
        || wheel->angleDelta().x() != 0)
        return false;
    QTableView *grid = dataGridOf(watched);
    if (!grid || !grid->isEnabled())
        return false;
    if (lastGrid_ != grid) {
        lastGrid_ = grid;
        pending_ = 0;
    }
    // The direction of the hand, also where the system reverses the scrolling.
    const int delta = wheel->inverted() ? -wheel->angleDelta().y() : wheel->angleDelta().y();
    pending_ += delta;
    const int notches = pending_ / 120;
    pending_ -= notches * 120;
    const int rows = grid->model()->rowCount(grid->rootIndex());
    if (notches == 0 || rows == 0)
        return true;
    const QModelIndex at = grid->currentIndex();
    int column = at.isValid() ? at.column() : 0;
    while (column < grid->model()->columnCount(grid->rootIndex()) - 1
           && grid->isColumnHidden(column))
        ++column;
    // A notch away from the user (positive) goes up.
    const int row = std::clamp((at.isValid() ? at.row() : -1) - notches, 0, rows - 1);
    const QModelIndex target = grid->model()->index(row, column, grid->rootIndex());
    grid->setCurrentIndex(target);
    grid->scrollTo(target);
    return true;
}
