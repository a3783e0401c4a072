/*
 * Builds the picker body and its dialog. PickerPanel re-queries on every change of a search field,
 * and its event filter routes Enter to the next field or to choose(). It only signals chosen,
 * addRequested and closeRequested. PickerDialog hosts a panel that a derived class passes to
 * setPanel(), which must happen before the dialog is shown. On chosen it looks up the fills for
 * the text of its hidden xzbj label and writes them into the opener. done() then resets the
 * opener's sao for the marks registered with resetSaoOnClose().
 */
#include "widgets/PickerDialog.h"

#include "widgets/WindowLayout.h"
#include "data/Db.h"
#include "data/Messages.h"
#include "widgets/ColumnSets.h"
#include "widgets/PickTarget.h"
#include "widgets/TableDialogs.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad modifier is masked out, so both Enter keys match; Shift, Ctrl or Alt with Enter
    // do not, and such keys pass through.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

// ---- PickerPanel ------------------------------------------------------------------------------

PickerPanel::PickerPanel(Dataset &dataset, const PickerSpec &spec, QWidget *parent)
    : QWidget(parent), ds_(dataset), spec_(spec)
{
    DBGrid1 = new DataGrid(ds_, spec_.columns, this);
    // The window's caption names the grid; a window that sets its caption later gets it in
    // showEvent().
    DBGrid1->setAccessibleName(parent ? parent->windowTitle() : QString());
    DBGrid1->setEnterAction(DataGrid::Enter::Activate);
    model_ = DBGrid1->gridModel();
    connect(DBGrid1, &DataGrid::activated, this, &PickerPanel::choose);

    body_ = new QSplitter(Qt::Horizontal, this);
    body_->setObjectName(QStringLiteral("Splitter1"));
    // Neither the grid nor a tree placed in front of it can be dragged down to zero width.
    body_->setChildrenCollapsible(false);
    body_->addWidget(DBGrid1);

    Edit1 = searchField(QStringLiteral("Edit1"), spec_.first.caption, Label1);
    Edit2 = searchField(QStringLiteral("Edit2"), spec_.second.caption, Label2);
    // searchField() creates the labels through its reference parameter, so they only exist from
    // here on.
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    // Each keystroke in either field runs a full search(); restart() blocks these signals while it
    // clears the fields.
    connect(Edit1, &QLineEdit::textChanged, this, &PickerPanel::search);
    connect(Edit2, &QLineEdit::textChanged, this, &PickerPanel::search);

    GridLegend *legend = DBGrid1->legend();
    // The legend is moved out of the grid into the bottom row and stays hidden until setRedText()
    // or colourAsTable() gives it a caption.
    legend->setParent(this);
    legend->caption()->setObjectName(QStringLiteral("Label3"));
    legend->hide();

    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("选择"));
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("新增"));
    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("关闭"));
    BitBtn4 = button(QStringLiteral("BitBtn4"), QStringLiteral("查询"));
    BitBtn4->hide();
    connect(BitBtn1, &QPushButton::clicked, this, &PickerPanel::choose);
    connect(BitBtn2, &QPushButton::clicked, this, &PickerPanel::addRequested);
    connect(BitBtn3, &QPushButton::clicked, this, &PickerPanel::closeRequested);
    connect(BitBtn4, &QPushButton::clicked, this, &PickerPanel::search);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addWidget(Label1);
    bottom->addWidget(Edit1);
    bottom->addSpacing(10);
    bottom->addWidget(Label2);
    bottom->addWidget(Edit2);
    bottom->addSpacing(14);
    bottom->addWidget(legend);
    bottom->addStretch(1);
    bottom->addWidget(BitBtn4);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);
    bottom->addWidget(BitBtn3);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(body_, 1);
    layout->addLayout(bottom);

    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc fires while the focus is anywhere inside the panel; it only emits closeRequested, so the
    // host decides how to close.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &PickerPanel::closeRequested);
}

QPushButton *PickerPanel::button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    // Enter belongs to the search field and the grid ("选择"), never to a default button.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *PickerPanel::searchField(const QString &name, const QString &caption, QLabel *&label)
{
    label = new QLabel(caption, this);
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    e->setAccessibleName(caption);
    e->setFixedWidth(130);
    // Enter in the fields is handled in eventFilter() below.
    e->installEventFilter(this);
    label->setBuddy(e);
    return e;
}

void PickerPanel::setColumnShown(const QString &field, bool shown)
{
    DBGrid1->setColumnShown(field, shown);
}

bool PickerPanel::isColumnShown(const QString &field) const
{
    return DBGrid1->isColumnShown(field);
}

void PickerPanel::setRedText(GridModel::RowTest test, const QString &legend)
{
    DBGrid1->setRedText(std::move(test), legend);
    // An empty legend text hides the square and its caption again.
    DBGrid1->legend()->setVisible(!legend.isEmpty());
}

void PickerPanel::colourAsTable()
{
    ColumnSets::colour(*DBGrid1, ds_.table());
    DBGrid1->legend()->setVisible(!DBGrid1->legend()->text().isEmpty());
}

Sql PickerPanel::searchSql() const
{
    Where where;
    // With always set, the condition is added even for a blank field; otherwise a blank field adds
    // nothing. So "张" in Edit1 filters on the first column, and a blank Edit2 with always false
    // leaves the second column unfiltered.
    const auto add = [&where](const PickerSearch &search, const QLineEdit *field) {
        if (search.always)
            where.like(search.column, field->text());
        else
            where.likeIfFilled(search.column, field->text());
    };
    add(spec_.first, Edit1);
    add(spec_.second, Edit2);
    return Sql(QStringLiteral("SELECT * FROM ") + ds_.table())
        .add(where.sql())
        .add(QStringLiteral("order by id"));
}

void PickerPanel::load(const Sql &sql)
{
    // Controls are re-enabled on both paths; the catch rethrows so that search() can show the
    // DbError, and the grid's controls are not left disabled.
    ds_.disableControls();
    try {
        ds_.setSql(sql);
        // A keystroke must not wait for a hundred thousand members: the first screenful is read
        // now, the rest while the operator reads it (or types the next character).
        ds_.openProgressively();
    } catch (...) {
        ds_.enableControls();
        throw;
    }
    ds_.enableControls();
}

void PickerPanel::search()
{
    try {
        load(searchSql());
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}

void PickerPanel::restart()
{
    {
        // The blockers end with this block, so clearing both fields causes no search, and the
        // single search() below runs with the signals restored.
        const QSignalBlocker quiet1(Edit1);
        const QSignalBlocker quiet2(Edit2);
        Edit1->clear();
        Edit2->clear();
    }
    search();
}

void PickerPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (DBGrid1->accessibleName().isEmpty())
        DBGrid1->setAccessibleName(window()->windowTitle());
}

// Unlike the list dialogs, being at end-of-file already counts as having nothing to choose.
bool PickerPanel::hasRows() const { return ds_.isActive() && !ds_.isEmpty() && !ds_.eof(); }

void PickerPanel::choose()
{
    if (!hasRows()) {
        Messages::warning(spec_.emptyMessage, this);
        return;
    }
    emit chosen();
}

bool PickerPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (isEnter(event)) {
        if (watched == Edit1) {
            Edit2->setFocus();
            // Returning true consumes the key. Other keys, and Enter in any other watched object,
            // take the default path.
            return true;
        }
        if (watched == Edit2) {
            choose();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- PickerDialog -----------------------------------------------------------------------------

PickerDialog::PickerDialog(const QString &caption, PickTarget *opener, const QString &mark,
                           QWidget *parent)
    : QDialog(parent), opener_(opener)
{
    setWindowTitle(caption);
    WindowLayout::keep(this);
    setModal(true);
    // writeChosen() and done() read the mark back from this label's text, so its current text
    // decides which fills are written.
    xzbj = new QLabel(mark, this);
    xzbj->setObjectName(QStringLiteral("xzbj"));
    xzbj->hide();
    auto *layout = new QVBoxLayout(this);
    // The layout starts empty; setPanel() adds the panel to it through layout().
    layout->setContentsMargins(8, 8, 8, 8);
}

void PickerDialog::setPanel(PickerPanel *panel)
{
    panel_ = panel;
    panel_->DBGrid1->setAccessibleName(windowTitle());
    layout()->addWidget(panel_);
    connect(panel_, &PickerPanel::chosen, this, &PickerDialog::writeChosen);
    connect(panel_, &PickerPanel::addRequested, this, &PickerDialog::addRecord);
    connect(panel_, &PickerPanel::closeRequested, this, &QDialog::reject);
    int width = 60;
    for (const GridColumn &c : panel_->spec().columns)
        width += c.width;
    // The width is 60 plus the column widths, kept between 640 and 980: columns of 500 give 560,
    // which becomes 640; columns of 1000 give 1060, which becomes 980.
    resize(std::clamp(width, 640, 980), 500);
}

void PickerDialog::addMark(const QString &mark, const QList<PickFill> &fills)
{
    // Registering the same mark again replaces its earlier fills.
    marks_.insert(mark, fills);
}

void PickerDialog::resetSaoOnClose(const QStringList &marks)
{
    for (const QString &m : marks)
        saoMarks_.insert(m);
}

void PickerDialog::choose() { panel_->choose(); }

void PickerDialog::addRecord()
{
    openAddDialog();
    panel_->DBGrid1->setFocus();
}

void PickerDialog::openAddDialog()
{
    TableDialogs::open(panel_->dataset().table(),
                       {EditDialog::Mode::Add, addCaption_, this, true});
}

void PickerDialog::setColumnShown(const QString &field, bool shown)
{
    panel_->setColumnShown(field, shown);
}

void PickerDialog::writeChosen()
{
    // All values are read before the first is written: writing a field can make the opener
    // look something up, and that may re-query this very dataset.
    const Dataset &ds = panel_->dataset();
    QList<std::pair<QString, QString>> values;
    // A mark with no entry yields an empty list: nothing is written, but the dialog still accepts.
    for (const PickFill &fill : marks_.value(xzbj->text()))
        values.append({fill.field, ds.text(fill.column)});
    if (opener_)
        for (const auto &[field, text] : values)
            opener_->writePicked(field, text);
    accept();
}

void PickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // Only the first show clears the fields and lists the whole table; later shows keep the last
    // search.
    panel_->restart();
    panel_->Edit1->setFocus();
}

void PickerDialog::done(int result)
{
    // This runs on accept and on reject alike, and after writeChosen() has written its fields.
    if (opener_ && saoMarks_.contains(xzbj->text()))
        opener_->setSao(QStringLiteral("sao"));
    QDialog::done(result);
}
