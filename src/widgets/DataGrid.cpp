/*
 * Two widgets live here: a legend that pairs a small colour square with a caption, and a read-only
 * single-row grid over a shared Dataset. The grid builds a GridModel from its columns and keeps
 * the dataset's current row and its own selection in step in both directions. The red and green
 * row tests are stored on the grid and handed to every new model, so they survive setColumns.
 * Title clicks go to GridSort while sorting is on, and Enter either steps through cells or emits
 * activated() as a double-click does. The legend and the pop-up menu are made only when first
 * asked for.
 */
#include "widgets/DataGrid.h"

#include "data/Db.h"
#include "data/Messages.h"
#include "widgets/GridSort.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

// ---- GridLegend -------------------------------------------------------------------------------

GridLegend::GridLegend(QWidget *parent) : QWidget(parent)
{
    // The square stays hidden until set() is given a kind other than None.
    square_ = new QLabel(this);
    square_->setObjectName(QStringLiteral("Shape1"));
    square_->setFixedSize(28, 14);
    square_->hide();
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("Label1"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(square_);
    row->addWidget(caption_);
}

void GridLegend::set(Kind kind, const QString &caption)
{
    kind_ = kind;
    caption_->setText(caption);
    square_->setVisible(kind != Kind::None);
    // Text colouring shows a red square; background colouring the background's own green.
    const QColor c = kind == Kind::RedText ? QColor(Qt::red) : GridModel::lightGreen;
    // The style is applied even for None, but then the square is hidden, so it does not show.
    square_->setStyleSheet(QStringLiteral("background:%1; border:1px solid #808080;").arg(c.name()));
    square_->setAccessibleName(caption);
}

QString GridLegend::text() const { return caption_->text(); }

// ---- DataGrid ---------------------------------------------------------------------------------

DataGrid::DataGrid(Dataset &dataset, QWidget *parent) : QTableView(parent), ds_(dataset)
{
    init();
}

DataGrid::DataGrid(Dataset &dataset, const QList<GridColumn> &columns, QWidget *parent)
    : QTableView(parent), ds_(dataset)
{
    init();
    setColumns(columns);
}

void DataGrid::init()
{
    setObjectName(QStringLiteral("DBGrid1"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    // Each row is the font's height plus 6 pixels, and the row header is a fixed 14-pixel strip.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(14);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // The corner button selects all rows; screen readers need a name for it too.
    for (QAbstractButton *corner : findChildren<QAbstractButton *>())
        corner->setAccessibleName(QStringLiteral("全选"));

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    // The dataset's current row is set before the signal, so a handler of activated() reads the
    // row that was double-clicked.
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        ds_.setCurrentRow(index.row());
        emit activated();
    });
    // A dataset row outside the model, such as -1 when there is none, leaves the selection as it
    // is.
    connect(&ds_, &Dataset::currentRowChanged, this, [this](int row) {
        if (model_ && row >= 0 && row < model_->rowCount())
            selectRow(row);
    });
    // A rebuild or a walk over the rows shows once, when it is done.
    connect(&ds_, &Dataset::controlsEnabledChanged, this, [this](bool on) { setUpdatesEnabled(on); });
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    // The old model is deleted only after setModel() has installed the new one, so the view never
    // points at a freed model. The stored colour tests go to the new model.
    GridModel *old = model_;
    model_ = new GridModel(ds_, columns, this);
    model_->setRedText(red_);
    model_->setGreenBackground(green_);
    setModel(model_);
    delete old;
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns.at(i).width);
    // setModel() gives the view a new selection model, so this link is made again for each model.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    ds_.setCurrentRow(current.row());
            });
}

const QList<GridColumn> &DataGrid::columns() const
{
    // A static empty list keeps the returned reference valid when there is no model.
    static const QList<GridColumn> none;
    return model_ ? model_->columns() : none;
}

int DataGrid::columnOf(const QString &field) const
{
    const QList<GridColumn> &cs = columns();
    for (int i = 0; i < cs.size(); ++i)
        if (cs.at(i).field == field)
            return i;
    return -1;
}

void DataGrid::setColumnShown(const QString &field, bool shown)
{
    const int column = columnOf(field);
    if (column >= 0)
        setColumnHidden(column, !shown);
}

bool DataGrid::isColumnShown(const QString &field) const
{
    const int column = columnOf(field);
    return column >= 0 && !isColumnHidden(column);
}

void DataGrid::setSortable(bool sortable)
{
    sortable_ = sortable;
    horizontalHeader()->setSectionsClickable(sortable);
}

// The test is stored even without a model, so a model set later gets it too. An empty caption
// leaves the legend as it was.
void DataGrid::setRedText(GridModel::RowTest test, const QString &legendCaption)
{
    red_ = std::move(test);
    if (model_)
        model_->setRedText(red_);
    if (!legendCaption.isEmpty())
        legend()->set(GridLegend::Kind::RedText, legendCaption);
}

void DataGrid::setGreenBackground(GridModel::RowTest test, const QString &legendCaption)
{
    green_ = std::move(test);
    if (model_)
        model_->setGreenBackground(green_);
    if (!legendCaption.isEmpty())
        legend()->set(GridLegend::Kind::GreenBackground, legendCaption);
}

GridLegend *DataGrid::legend()
{
    // The legend is parented to the grid's parent, when there is one, so the window can place it
    // beside the grid.
    if (!legend_)
        legend_ = new GridLegend(parentWidget() ? parentWidget() : this);
    return legend_;
}

QMenu *DataGrid::popupMenu()
{
    if (!popup_) {
        popup_ = new QMenu(this);
        // Right clicks switch to this menu only once it has been asked for; other grids keep the
        // default behaviour.
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &pos) { popup_->exec(viewport()->mapToGlobal(pos)); });
    }
    return popup_;
}

void DataGrid::titleClicked(int section)
{
    if (sortable_ && model_)
        GridSort::titleClicked(*model_, section);
}

void DataGrid::stepToNextCell()
{
    if (!model_ || model_->rowCount() == 0)
        return;
    const QModelIndex at = currentIndex();
    // With no current cell the walk starts at row 0, column -1, so it lands on the first shown
    // column. For example, with three columns, column 2 hidden and the current cell at (0,1):
    // column 2 is skipped, column 3 wraps to 0 on row 1, giving (1,0). Past the last row nothing
    // moves.
    int row = at.isValid() ? at.row() : 0;
    int column = at.isValid() ? at.column() : -1;
    do {
        if (++column >= model_->columnCount()) {
            column = 0;
            ++row;
        }
    } while (row < model_->rowCount() && isColumnHidden(column));
    if (row < model_->rowCount())
        setCurrentIndex(model_->index(row, column));
}

bool DataGrid::hasCurrentRow() const { return ds_.isActive() && !ds_.isEmpty() && !ds_.eof(); }

bool DataGrid::deleteCurrent(const QString &question, const std::function<void()> &remove)
{
    // Cancel returns false without touching the row.
    if (!Messages::ask(question, Messages::Buttons::OkCancel, this))
        return false;
    try {
        if (remove)
            remove();
        else
            ds_.remove();
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
        return false;
    }
    return true;
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter from the keypad counts as Enter. Shift+Enter and other modified presses go to the
    // default handling.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                       && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter) {
        QTableView::keyPressEvent(event);
        return;
    }
    // The key is accepted, so it does not go on to the parent, such as a dialog's default button.
    event->accept();
    if (enter_ == Enter::NextCell)
        stepToNextCell();
    else
        emit activated();
}
