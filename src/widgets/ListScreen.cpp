/*
 * Builds the standard list screen: a toolbar of command buttons beside the grid's legend, a
 * DataGrid over a shared Dataset, and a TotalsBar whose panels line up under the summed columns.
 * Every button, menu action, Esc and double-click goes through run. run counts nesting in
 * commandDepth_, names this screen as the writer to ChangeNotices, and hands the command to a
 * registered handler or to defaultCommand. requery builds and opens the list's SELECT
 * progressively, and writeStatus fills in the count and totals once loading ends. Changes from
 * other screens, or from other counters on a server, mark the list stale, and rereadStale then
 * calls refresh, which reads again and restores the current record and scroll position.
 */
#include "widgets/ListScreen.h"

#include "data/ChangeNotices.h"
#include "data/DataModule.h"
#include "data/Messages.h"
#include "data/ServerChanges.h"
#include "widgets/ColumnSets.h"
#include "widgets/ReportCatalog.h"
#include "widgets/ReportList.h"
#include "widgets/UPreview1.h"
#include "widgets/Udc1.h"
#include "widgets/WindowLayout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The status bar of a list: a count, or "总计" with one total under each summed grid column and
// the note naming the default selection at the right.
class TotalsBar : public QWidget {
public:
    // The panels are placed by hand with no layout, so place runs again whenever a grid column is
    // resized, the grid scrolls sideways, or the bar itself is resized.
    TotalsBar(QTableView *grid, QWidget *parent) : QWidget(parent), grid_(grid)
    {
        setObjectName(QStringLiteral("StatusBar1"));
        setFixedHeight(fontMetrics().height() + 10);
        first_ = panel(QStringLiteral("StatusPanel0"));
        second_ = panel(QStringLiteral("StatusPanel1"));
        note_ = panel(QStringLiteral("StatusPanelNote"));
        note_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this] { place(); });
        connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    }

    QLabel *panel(const QString &name)
    {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setIndent(4);
        return l;
    }

    // Count mode: the caption goes in the first panel and the count starts at "0" in the second.
    void setMaster(const QString &caption)
    {
        first_->setText(caption);
        second_->setText(QStringLiteral("0"));
        place();
    }

    // Totals mode: one right-aligned label per summed grid column, keyed by the column's index.
    // The first panel reads 总计, and the second panel is emptied; place then gives it zero width.
    void setRecords(const QList<int> &totalColumns, const QString &note)
    {
        first_->setText(QStringLiteral("总计"));
        second_->clear();
        for (int column : totalColumns) {
            QLabel *l = panel(QStringLiteral("StatusTotal%1").arg(column));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setText(QStringLiteral("0"));
            totals_.insert(column, l);
        }
        note_->setText(note);
        place();
    }

    // A negative count clears the panel. requery uses this while rows are still loading.
    void setCount(int n) { second_->setText(n < 0 ? QString() : QString::number(n)); }
    QString count() const { return second_->text(); }
    // A column without a total label is ignored.
    void setTotal(int column, const QString &text)
    {
        if (QLabel *l = totals_.value(column))
            l->setText(text);
    }
    QString total(int column) const
    {
        QLabel *l = totals_.value(column);
        return l ? l->text() : QString();
    }
    const QMap<int, QLabel *> &totals() const { return totals_; }
    QLabel *note() const { return note_; }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    void place()
    {
        const int h = height();
        const int offset = grid_->verticalHeader()->isVisible() ? grid_->verticalHeader()->width()
                                                                : 0;
        // Without totals, the widths are fixed: the first panel spans 0–110, the second 110–250,
        // and the note takes the rest.
        if (totals_.isEmpty()) {
            first_->setGeometry(0, 0, 110, h);
            second_->setGeometry(110, 0, 140, h);
            note_->setGeometry(250, 0, std::max(0, width() - 250), h);
            return;
        }
        // With totals, the first panel covers the grid's row header plus 40 pixels.
        first_->setGeometry(0, 0, offset + 40, h);
        second_->setGeometry(offset + 40, 0, 0, h);
        int right = offset + 40;
        for (auto it = totals_.cbegin(); it != totals_.cend(); ++it) {
            QHeaderView *header = grid_->horizontalHeader();
            // Each label sits under its column. For example, with a 30-pixel row header, a column
            // at viewport position 200 that is 80 wide, and a frame width of 1, the label spans
            // x=231 to 311 and the note starts at 311.
            const int x = offset + header->sectionViewportPosition(it.key()) + grid_->frameWidth();
            const int w = header->sectionSize(it.key());
            it.value()->setGeometry(x, 0, w, h);
            // A label is hidden when its column is hidden or has scrolled left past the row header
            // (x < offset).
            it.value()->setVisible(!header->isSectionHidden(it.key()) && x >= offset);
            right = std::max(right, x + w);
        }
        // The note fills whatever is left to the right of the rightmost total.
        note_->setGeometry(right, 0, std::max(0, width() - right), h);
    }

    QTableView *grid_;
    QLabel *first_;
    QLabel *second_;
    QLabel *note_;
    QMap<int, QLabel *> totals_;
};

namespace {

struct CommandInfo {
    const char16_t *caption;
    QStyle::StandardPixmap icon;
    const char *objectName;
};

// Maps each command to its default caption, standard icon and object name. Extra has no caption,
// so its caller has to supply one.
CommandInfo infoOf(ListScreen::Command c)
{
    switch (c) {
    case ListScreen::Command::Extra: return {u"", QStyle::SP_FileDialogStart, "BitBtnExtra"};
    case ListScreen::Command::Add: return {u"新增", QStyle::SP_FileDialogNewFolder, "BitBtnAdd"};
    case ListScreen::Command::Modify:
        return {u"修改", QStyle::SP_FileDialogDetailedView, "BitBtnModify"};
    case ListScreen::Command::Delete: return {u"删除", QStyle::SP_TrashIcon, "BitBtnDelete"};
    case ListScreen::Command::Query:
        return {u"查询", QStyle::SP_FileDialogContentsView, "BitBtnQuery"};
    case ListScreen::Command::Print: return {u"打印", QStyle::SP_DialogSaveButton, "BitBtnPrint"};
    case ListScreen::Command::Export: return {u"导出", QStyle::SP_ArrowForward, "BitBtnExport"};
    case ListScreen::Command::Close: return {u"关闭", QStyle::SP_DialogCloseButton, "BitBtnClose"};
    }
    // Reached only for a value outside the enum.
    return {u"", QStyle::SP_CustomBase, ""};
}

// A picture drawn smaller than the others would lift its caption above theirs, so every
// toolbar picture is centred on a square of the same size.
QIcon toolbarIcon(const QIcon &icon)
{
    constexpr int side = 20;
    const QPixmap pm = icon.pixmap(QSize(side, side));
    const QSizeF size = pm.deviceIndependentSize();
    // An icon that already fills 20×20 at its natural size is returned unchanged.
    if (size.width() >= side && size.height() >= side)
        return icon;
    const qreal ratio = pm.devicePixelRatio();
    // The square is drawn at the pixmap's device pixel ratio so that the small icon keeps its
    // sharpness on high-density screens.
    QPixmap square(QSize(side, side) * ratio);
    square.setDevicePixelRatio(ratio);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    // Centres the picture; for example, a 16×16 picture is drawn at (2, 2).
    painter.drawPixmap(QPointF((side - size.width()) / 2, (side - size.height()) / 2), pm);
    painter.end();
    return QIcon(square);
}

}  // namespace

ListScreen::ListScreen(Dataset &dataset, const QString &caption, QWidget *parent)
    : QWidget(parent), ds_(dataset)
{
    setWindowTitle(caption);
    resize(860, 520);
    WindowLayout::keep(this);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setAutoFillBackground(true);
    toolbar_ = new QHBoxLayout(bar);
    toolbar_->setContentsMargins(6, 2, 6, 2);
    toolbar_->setSpacing(2);
    grid_ = new DataGrid(ds_, this);
    grid_->setAccessibleName(caption);
    // Enter moves on as Tab does; a double-click is 修改 (or the screen's command in its place).
    grid_->setEnterAction(DataGrid::Enter::NextCell);
    // Goes through run, so a handler registered for Modify replaces the default on a double-click
    // too.
    connect(grid_, &DataGrid::activated, this, [this] { run(Command::Modify); });
    GridLegend *legend = grid_->legend();
    // The legend moves into the toolbar ahead of the stretch, so the buttons added later line up
    // on the right.
    legend->setParent(bar);
    toolbar_->addWidget(legend);
    toolbar_->addStretch(1);

    QAction *del = grid_->popupMenu()->addAction(QStringLiteral("删除"));
    // The popup's 删除 runs the same Delete path as the button, including guard and canDelete.
    connect(del, &QAction::triggered, this, [this] { run(Command::Delete); });

    status_ = new TotalsBar(grid_, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(grid_, 1);
    layout->addWidget(status_);

    // While the dataset is rebuilt or walked the grid takes no input (the grid itself stops
    // repainting).
    connect(&ds_, &Dataset::controlsEnabledChanged, grid_, [this](bool on) { grid_->setEnabled(on); });
    // The count and totals of a long list follow its last rows.
    connect(&ds_, &Dataset::loadFinished, this, [this] {
        // Writes the status only when requery left it pending because the rows were still loading.
        if (statusPending_)
            writeStatus();
    });
    connect(&ChangeNotices::instance(), &ChangeNotices::changed, this,
            &ListScreen::tableChanged);
    // What other counters write on a shared server (nothing runs for a file).
    staleRetry_ = new QTimer(this);
    // Single-shot at 250 ms: rereadStale restarts it for as long as the list cannot be read again
    // yet.
    staleRetry_->setSingleShot(true);
    staleRetry_->setInterval(250);
    connect(staleRetry_, &QTimer::timeout, this, &ListScreen::rereadStale);
    // Server notices are listened for only when DM1 exists and its ADOC1 is a server. Table names
    // are compared in lower case.
    if (hasDM1() && DM1().ADOC1.isServer()) {
        ServerChanges &changes = ServerChanges::of(DM1());
        connect(&changes, &ServerChanges::tablesChanged, this, [this](const QSet<QString> &tables) {
            if (tables.contains(ds_.table().toLower()))
                markStale(true);
        });
        connect(&changes, &ServerChanges::noticesMissed, this, [this] { markStale(true); });
        changes.start();
    }

    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut is scoped to this screen and its children, so Esc in another window does not
    // close it.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { run(Command::Close); });
}

ListScreen::~ListScreen() = default;

void ListScreen::setColumns(const QList<GridColumn> &columns)
{
    grid_->setColumns(columns);
    // model_ is taken from the grid after its columns are set. setTotals, writeStatus and
    // printRecords dereference model_, so setColumns or useTableColumns has to come before them.
    model_ = grid_->gridModel();
}

void ListScreen::useTableColumns()
{
    setColumns(ColumnSets::of(ds_.table()));
    ColumnSets::colour(*grid_, ds_.table());
}

void ListScreen::setLegend(Legend legend, const QString &caption)
{
    grid_->legend()->set(legend, caption);
}

void ListScreen::setRedText(GridModel::RowTest test) { grid_->setRedText(std::move(test)); }

void ListScreen::setGreenBackground(GridModel::RowTest test)
{
    grid_->setGreenBackground(std::move(test));
}

void ListScreen::setCountCaption(const QString &caption)
{
    countCaption_ = caption;
    status_->setMaster(caption);
}

void ListScreen::setTotals(const QString &sumsSelect, const QString &note)
{
    sumsSelect_ = sumsSelect;
    note_ = note;
    QList<int> columns;
    // Totals are keyed by grid column index, taken from the columns flagged total, in column
    // order.
    for (int i = 0; i < model_->columns().size(); ++i)
        if (model_->columns().at(i).total)
            columns << i;
    status_->setRecords(columns, note);
}

void ListScreen::setEmptyMessages(const QString &modify, const QString &remove,
                                  const QString &print)
{
    // An empty argument keeps the message already set.
    if (!modify.isEmpty())
        modifyEmpty_ = modify;
    if (!remove.isEmpty())
        deleteEmpty_ = remove;
    if (!print.isEmpty())
        printEmpty_ = print;
}

void ListScreen::setReport(const QString &module, const QString &name)
{
    reportModule_ = module;
    reportName_ = name;
}

void ListScreen::addCommand(Command command, const QString &caption, std::function<void()> handler)
{
    const CommandInfo info = infoOf(command);
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(info.objectName));
    // An empty caption falls back to the command's default caption from infoOf.
    const QString text = caption.isEmpty() ? QString::fromUtf16(info.caption) : caption;
    b->setText(text);
    b->setToolTip(text);
    b->setAccessibleName(text);
    b->setIcon(toolbarIcon(style()->standardIcon(info.icon)));
    b->setIconSize(QSize(20, 20));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(52);
    buttons_.insert(command, b);
    // Without a handler, run sends the command to defaultCommand.
    if (handler)
        handlers_.insert(command, std::move(handler));
    connect(b, &QToolButton::clicked, this, [this, command] { run(command); });
    // All the buttons are taken out and added again, so the toolbar order follows buttons_ rather
    // than the order of the addCommand calls.
    layoutButtons();
}

void ListScreen::addUnauditCommand(std::function<void()> handler)
{
    // The 反审 button and the 反审核 popup entry both go through run as Command::Extra.
    addCommand(Command::Extra, QStringLiteral("反审"), std::move(handler));
    button(Command::Extra)->setToolTip(QStringLiteral("取消审核"));
    QAction *unaudit = popupMenu()->addAction(QStringLiteral("反审核"));
    connect(unaudit, &QAction::triggered, this, [this] { run(Command::Extra); });
}

void ListScreen::addRecordCommands()
{
    for (Command c : {Command::Add, Command::Modify, Command::Delete, Command::Query,
                      Command::Print, Command::Export, Command::Close})
        addCommand(c);
}

void ListScreen::placeBesideGrid(QWidget *panel, int panelWidth)
{
    auto *column = qobject_cast<QVBoxLayout *>(layout());
    // Works only while the screen's layout is the vertical column built in the constructor;
    // otherwise the panel is not placed.
    if (!column)
        return;
    const int at = column->indexOf(grid_);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("Splitter1"));
    split->setChildrenCollapsible(false);
    split->addWidget(panel);
    split->addWidget(grid_);
    split->setStretchFactor(1, 1);
    // The panel goes on the left at panelWidth and the grid takes the rest of the screen's
    // preferred width, then stretches with it.
    split->setSizes({panelWidth, sizeHint().width() - panelWidth});
    column->insertWidget(at, split, 1);
}

void ListScreen::layoutButtons()
{
    // Remove and re-add in place order after the stretch.
    for (QToolButton *b : std::as_const(buttons_))
        toolbar_->removeWidget(b);
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        toolbar_->addWidget(it.value());
}

void ListScreen::run(Command command)
{
    // What the list's own commands write, the list has taken in already.
    const ChangeNotices::Writer writer(this);
    ++commandDepth_;
    // The depth drops again even when the command throws. operatorBusy reads this depth.
    const auto done = qScopeGuard([this] { --commandDepth_; });
    try {
        if (handlers_.contains(command))
            handlers_.value(command)();
        else
            defaultCommand(command);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}

// Refuses with a warning when the dataset is closed, and with the given message when it holds no
// rows.
bool ListScreen::guard(const QString &emptyMessage)
{
    if (!ds_.isActive()) {
        Messages::warning(QStringLiteral("数据表未打开，请先查询！"), this);
        return false;
    }
    if (ds_.isEmpty()) {
        Messages::warning(emptyMessage, this);
        return false;
    }
    return true;
}

void ListScreen::defaultCommand(Command command)
{
    switch (command) {
    case Command::Extra: extraCommand(); break;
    case Command::Add: addRecord(); break;
    case Command::Modify:
        if (guard(modifyEmpty_))
            modifyRecord();
        break;
    case Command::Delete:
        if (!guard(deleteEmpty_) || !canDelete())
            return;
        // The grid asks deleteQuestion_ and calls deleteCurrent. Only after a delete that went
        // through is the status counted again from the rows.
        if (grid_->deleteCurrent(deleteQuestion_, [this] { deleteCurrent(); }))
            refreshStatusFromRows();
        break;
    case Command::Query: queryRecords(); break;
    case Command::Print:
        if (guard(printEmpty_))
            printRecords();
        break;
    case Command::Export:
        if (!ds_.isActive()) {
            Messages::warning(QStringLiteral("数据表未打开，请先查询！"), this);
            return;
        }
        // Every row is read first, so the export holds the whole list and not only the rows loaded
        // so far.
        ds_.fetchAll();
        Udc1::ExportGrid(model_, Udc1::columnsOf(grid_), this);
        break;
    case Command::Close:
        // Inside an MDI area the sub-window is closed, which takes this screen with it; on its
        // own, the screen closes itself.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
        break;
    }
}

void ListScreen::deleteCurrent() { ds_.remove(); }

void ListScreen::printRecords()
{
    // Without a report set by setReport, 打印 does nothing.
    if (reportModule_.isEmpty())
        return;
    ds_.fetchAll();  // the report pages through every row
    ListReport report = listReport(reportModule_, reportName_);
    report.heading = DM1().shop().text(QStringLiteral("mcdy"));
    report.bind(&ds_);
    // The printed totals are the texts from the status panels, keyed by field, so they match what
    // the screen shows, including empty texts under hidden columns.
    for (auto it = status_->totals().cbegin(); it != status_->totals().cend(); ++it)
        report.setTotal(model_->columns().at(it.key()).field, it.value()->text());
    FdyPreview1::preview(ListReportLayout(report), this);
}

void ListScreen::requery(const Where &where)
{
    where_ = where;
    // The rows are always ordered by id. refresh relies on this when it searches an unsorted list.
    listSql_ = Sql(QStringLiteral("SELECT * FROM ") + ds_.table())
                   .add(where.sql())
                   .add(QStringLiteral("order by id"));
    ds_.disableControls();
    try {
        ds_.setSql(listSql_);
        // A journal can hold years of rows: the grid shows as soon as its first screenful is in,
        // before anything is counted or summed.
        ds_.openProgressively();
    } catch (...) {
        ds_.enableControls();
        throw;
    }
    ds_.enableControls();
    // The first loaded row is selected only when some rows arrived.
    if (ds_.loadedCount() > 0)
        grid_->selectRow(0);
    if (ds_.isLoading()) {
        // Nothing stale meanwhile: the panels stay empty until the count and totals are in.
        statusPending_ = true;
        if (!countCaption_.isEmpty())
            status_->setCount(-1);
        for (auto it = status_->totals().cbegin(); it != status_->totals().cend(); ++it)
            it.value()->clear();
        totals_.clear();
    } else {
        writeStatus();
    }
}

// Recounts the rows and totals with the controls disabled, for example after a delete.
void ListScreen::refreshStatusFromRows()
{
    ds_.disableControls();
    writeStatus();
    ds_.enableControls();
}

// The count, or each total summed over the listed rows: the rows are the ones the list's
// conditions select, so the sums are those of the totals statement, without a second pass over
// the table. A total under a column hidden from the operator stays empty.
void ListScreen::writeStatus()
{
    statusPending_ = false;
    if (!countCaption_.isEmpty())
        setCount(ds_.recordCount());
    // The statement is built at most once per call, and only when some total's field is not among
    // the rows. Column i of its result pairs with the i-th total in column order. For example,
    // with totals on grid columns 3 and 5 where only column 5's field is missing from the rows,
    // that total comes from result column 1.
    std::unique_ptr<Statement> sums;  // only for a total the rows do not hold
    totals_.clear();
    int i = 0;
    for (auto it = status_->totals().cbegin(); it != status_->totals().cend(); ++it, ++i) {
        const int field = ds_.fieldIndex(model_->columns().at(it.key()).field);
        Decimal total;
        if (field >= 0) {
            total = ds_.sum(field);
        } else if (!sumsSelect_.isEmpty()) {
            try {
                if (!sums) {
                    sums = std::make_unique<Statement>(DM1().ADOC1,
                                                       Sql(sumsSelect_).add(where_.sql()));
                    sums->next();
                }
                // A NULL sum gives a default Decimal. After a DbError the message is shown, the
                // total keeps its default, and the other totals still run.
                total = sums->isNull(i) ? Decimal() : Decimal::fromRaw(sums->integer(i));
            } catch (const DbError &e) {
                Messages::error(e.message(), this);
            }
        }
        const bool hidden = grid_->isColumnHidden(it.key());
        // A hidden column gets no text and no entry in totals_, so total() returns nothing for its
        // field.
        it.value()->setText(hidden ? QString() : total.plain());
        if (!hidden)
            totals_.insert(model_->columns().at(it.key()).field, total);
    }
    sums.reset();
    // listLoaded runs after the count and totals are in place.
    listLoaded();
}

void ListScreen::refresh()
{
    // Does nothing unless the dataset still holds this screen's statement with the same values.
    if (!ds_.isActive() || ds_.sql().text() != listSql_.text()
        || ds_.sql().values() != listSql_.values())
        return;  // closed, or another screen reads the shared dataset now
    const int idField = ds_.fieldIndex(QStringLiteral("id"));
    const int row = ds_.currentRow();
    // With no current record (eof) or no id field, the id is -1 and no search follows.
    const qint64 id = !ds_.eof() && idField >= 0 ? ds_.integer(QStringLiteral("id")) : -1;
    const QString sort = ds_.sort();
    const int sortedColumn = model_ ? model_->sortedColumn() : -1;
    // Where the current record stood in the window, and how far the grid was scrolled sideways.
    const int top = grid_->rowAt(0);
    // The distance of the current record from the top visible row, or 0 when that row is not known
    // or lies below the record.
    const int above = top >= 0 && row >= top ? row - top : 0;
    const int sideways = grid_->horizontalScrollBar()->value();
    requery(where_);
    if (!sort.isEmpty()) {
        // requery's reset drops the sort, so the saved sort and bold title are put back.
        ds_.setSort(sort);
        model_->setSortedColumn(sortedColumn);
    }
    if (id < 0 || ds_.isEmpty())
        return;
    // The record where it was; else where it has gone; else the same place in the list. Unsorted
    // rows come in id order, so the search reads rows still to come only up to the record's id.
    int found = -1;
    // This is the fast path for a record that is still in the same row.
    if (row < ds_.loadedCount() && ds_.cell(row, idField).toLongLong() == id)
        found = row;
    const bool idOrder = ds_.sort().isEmpty();
    for (int r = 0; found < 0; ++r) {
        const QVariant cell = ds_.cell(r, idField);
        // An invalid cell means the rows have run out.
        if (!cell.isValid())
            break;
        if (cell.toLongLong() == id)
            found = r;
        else if (idOrder && cell.toLongLong() > id)
            break;
    }
    const int target = found >= 0 ? found : std::min(row, ds_.loadedCount() - 1);
    ds_.setCurrentRow(target);
    grid_->selectRow(target);
    if (top >= 0) {
        // A record that was found keeps its old distance from the top of the window. Otherwise the
        // old top row is kept unless it lies below the target.
        const int first = found >= 0 ? std::max(0, target - above) : std::min(top, target);
        grid_->scrollTo(model_->index(first, 0), QAbstractItemView::PositionAtTop);
        grid_->scrollTo(model_->index(target, 0));  // the window may have grown shorter
    }
    grid_->horizontalScrollBar()->setValue(sideways);
}

void ListScreen::rereadAt(qint64 id, const std::function<void()> &reread)
{
    // Runs reread, reads every row, puts the sort back, and selects the row holding id. With no
    // match, or no id field, the selection is left as reread left it.
    const QString sort = ds_.sort();
    reread();
    ds_.fetchAll();
    if (!sort.isEmpty())
        ds_.setSort(sort);
    const int field = ds_.fieldIndex(QStringLiteral("id"));
    for (int r = 0; field >= 0 && r < ds_.recordCount(); ++r) {
        if (ds_.cell(r, field).toLongLong() == id) {
            ds_.setCurrentRow(r);
            grid_->selectRow(r);
            return;
        }
    }
}

void ListScreen::tableChanged(const TableChange &change)
{
    // Only changes to this screen's table, compared in lower case, are considered.
    if (change.table != ds_.table().toLower())
        return;
    for (const QObject *w : change.writers) {
        // A change is ignored when its only writers are this screen or its dataset. Any other
        // writer marks the list stale as a local change. A change with no writers does nothing.
        if (w != this && w != &ds_) {
            markStale(false);
            return;
        }
    }
}

void ListScreen::markStale(bool otherCounter)
{
    // Before the first show nothing is marked, because showEvent's first query reads everything
    // anyway.
    if (!shown_)
        return;  // it reads when it first shows
    stale_ = true;
    // A server change stays recorded until a reread succeeds in starting, even if local changes
    // arrive meanwhile.
    staleFromServer_ = staleFromServer_ || otherCounter;
    rereadStale();
}

void ListScreen::rereadStale()
{
    if (!stale_)
        return;
    if (!ds_.isActive() || ds_.sql().text() != listSql_.text()
        || ds_.sql().values() != listSql_.values()) {
        // The flags are dropped because the dataset now holds another statement, or none, so this
        // list has nothing left to reread.
        stale_ = staleFromServer_ = false;  // closed, or read by another screen now
        return;
    }
    // The stale flag is kept, and showEvent picks it up when the screen shows again.
    if (!isVisible() || window()->isMinimized())
        return;  // showEvent comes back here
    // Reading again would drop a row being edited; another counter's change also waits for the
    // operator's dialog, menu or click to end, so the record acted on stays the one chosen.
    if (ds_.state() != Dataset::State::Browse || (staleFromServer_ && operatorBusy())) {
        // Retries every 250 ms until the dataset is browsing and, for a server change, the
        // operator is no longer busy.
        staleRetry_->start();
        return;
    }
    // Both flags are cleared before refresh, so a failing read does not retry by itself.
    const bool fromServer = std::exchange(staleFromServer_, false);
    stale_ = false;
    try {
        refresh();
    } catch (const DbError &e) {
        // Unasked, a server that has gone away is not reported here: the operator's next
        // command is, and the listening connection comes back by itself.
        if (fromServer)
            qWarning("list %s not read again: %s", qPrintable(ds_.table()), qPrintable(e.message()));
        else
            Messages::error(e.message(), this);
    }
}

// The operator counts as busy during a command of this screen, while a modal dialog or popup is
// open, or while a mouse button is held down.
bool ListScreen::operatorBusy() const
{
    return commandDepth_ > 0 || QApplication::activeModalWidget() != nullptr
           || QApplication::activePopupWidget() != nullptr
           || QApplication::mouseButtons() != Qt::NoButton;
}

void ListScreen::setCount(int count) { status_->setCount(count); }
QString ListScreen::countText() const { return status_->count(); }
QLabel *ListScreen::noteLabel() const { return status_->note(); }
void ListScreen::setTotalText(int column, const QString &text) { status_->setTotal(column, text); }

// Returns the total under the first grid column that shows this field, or an empty text.
QString ListScreen::totalText(const QString &field) const
{
    for (int i = 0; i < model_->columns().size(); ++i)
        if (model_->columns().at(i).field == field)
            return status_->total(i);
    return {};
}

// Returns nothing for a field that has no total, or whose column is hidden.
std::optional<Decimal> ListScreen::total(const QString &field) const
{
    const auto it = totals_.constFind(field);
    return it == totals_.cend() ? std::nullopt : std::optional<Decimal>(*it);
}

void ListScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // On later shows the stale list is read again through a zero-delay timer, so rereadStale runs
    // only once the show has completed.
    if (shown_) {
        // Shown again (restored, or its window brought back): what changed meanwhile.
        if (stale_)
            QTimer::singleShot(0, this, &ListScreen::rereadStale);
        return;
    }
    shown_ = true;
    try {
        // The first show runs the first query, under defaultWhere_ when one is set and an empty
        // Where otherwise.
        requery(defaultWhere_ ? defaultWhere_() : Where());
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}

void ListScreen::closeEvent(QCloseEvent *event)
{
    // Closing the screen closes the shared dataset, so other screens on it then find it inactive.
    ds_.close();
    QWidget::closeEvent(event);
}
