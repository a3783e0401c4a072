/*
 * Shows a sales or purchase statistic as an ordinary list. The dialog's 统计 builds a Filter. The
 * screen computes lines through BackgroundRun on a separate connection, writes them into a
 * temporary table of the main connection and points the shared dataset at it. 明细 turns the current
 * line and the last filter into a Where for the detail list. Choosing a grouping, or opening the
 * dialog again, closes the result and zeroes its totals, so the details asked for match the result
 * shown.
 */
#include "screens/finance/StatisticsScreen.h"

#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Db.h"
#include "data/Messages.h"
#include "screens/consumption/Uxsfx1.h"
#include "screens/finance/BackgroundRun.h"
#include "screens/shell/Screens.h"
#include "widgets/ColumnSets.h"
#include "widgets/ReportCatalog.h"
#include "widgets/ReportList.h"
#include "widgets/UPreview1.h"
#include "widgets/Udc1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

using namespace Statistics;

namespace {

const QString NotOpen = QStringLiteral("数据表未打开，请先统计！");

// The result is handed to the shared dataset through a temporary table of the connection, so
// that the grid, sorting, export and printing read it as any other list.
QString resultTable(Source source)
{
    // Sales and purchases use separate tables, so each source overwrites only its own last result.
    return source == Source::Sales ? QStringLiteral("tj_xstj1") : QStringLiteral("tj_cgtj1");
}

void storeResult(Db &db, Source source, const std::vector<Line> &lines)
{
    const QString table = resultTable(source);
    // The temporary table lasts as long as the connection, so later runs reuse it and only empty
    // it.
    db.exec(Sql(QStringLiteral("create temporary table if not exists ") + table
                + QStringLiteral("(id INTEGER PRIMARY KEY, fenzu TEXT, txm TEXT, ppgg TEXT, "
                                 "dw TEXT, zsl DEC4, zje DEC4, zcb DEC4, zmaoli DEC4)")));
    // The delete and every insert are committed together.
    Transaction t(db);
    db.exec(Sql(QStringLiteral("delete from ") + table));
    const Sql insert(QStringLiteral("insert into ") + table
                     + QStringLiteral("(fenzu,txm,ppgg,dw,zsl,zje,zcb,zmaoli) values(?,?,?,?,?,?,?,?)"));
    // Rows take ascending ids in insertion order, which the select's "order by id" brings back.
    for (const Line &l : lines)
        db.exec(Sql(insert.text(),
                    {l.fenzu, l.txm, l.ppgg, l.dw, l.zsl, l.zje, l.zcb, l.zmaoli}));
    t.commit();
}

}  // namespace

StatisticsScreen::StatisticsScreen(Dataset &dataset, Config config, QWidget *parent)
    : ListScreen(dataset, config.caption, parent), config_(std::move(config))
{
    useTableColumns();  // returns in red under their legend
    setTotals({}, {});
    addCommand(Command::Extra, QStringLiteral("统计"), [this] { openDialog(); });
    // A double-click on a line means 明细, as 修改 does on other lists.
    addCommand(Command::Modify, QStringLiteral("明细"), [this] { showDetail(); });
    addCommand(Command::Print, {}, [this] { print(); });
    addCommand(Command::Export, {}, [this] { exportGrid(); });
    addCommand(Command::Close);
    // The group column stays hidden until a grouping is chosen; discard then titles it and shows
    // it.
    grid()->setColumnShown(QStringLiteral("fenzu"), false);
    applyCostVisibility();
}

void StatisticsScreen::showEvent(QShowEvent *event)
{
    // The grid stays empty until the user computes (no default selection is read).
    QWidget::showEvent(event);
    // Cost columns are set again on each show, so a change in showsCost since the last show takes
    // effect.
    applyCostVisibility();
}

void StatisticsScreen::applyCostVisibility()
{
    const bool show = showsCost();
    for (const QString &field : {QStringLiteral("zcb"), QStringLiteral("zmaoli")}) {
        const int column = grid()->columnOf(field);
        // A field without a grid column gives a negative index and is skipped.
        if (column < 0)
            continue;
        grid()->setColumnShown(field, show);
        // Hidden cost columns also lose their totals, so the footer shows no cost either.
        if (!show)
            setTotalText(column, QString());
    }
}

void StatisticsScreen::discard(Grouping grouping)
{
    // Once the dataset is closed, guardOpen refuses 明细, printing and export until compute succeeds
    // again.
    dataset().close();
    // Every totalled column shows 0, matching the emptied grid.
    for (const GridColumn &c : model()->columns())
        if (c.total)
            setTotalText(grid()->columnOf(c.field), QStringLiteral("0"));
    const QString fenzu = QStringLiteral("fenzu");
    if (grouping != Grouping::None) {
        QList<GridColumn> columns = model()->columns();
        // Only a shown group column is retitled: ByParty gives config_.partyTitle, and ByEmployee
        // gives 经办人.
        for (GridColumn &c : columns)
            if (c.field == fenzu)
                c.title = grouping == Grouping::ByParty ? config_.partyTitle
                                                        : QStringLiteral("经办人");
        setColumns(columns);
    }
    grid()->setColumnShown(fenzu, grouping != Grouping::None);
    filter_ = Filter();
    filter_.grouping = grouping;
    applyCostVisibility();
}

bool StatisticsScreen::compute(const Filter &filter)
{
    std::vector<Line> lines;
    // The work runs on BackgroundRun's own connection; only the lines come back, written through
    // the captured reference before the worker ends.
    const bool done = BackgroundRun::run(this, QStringLiteral("正在统计，请稍候……"), [&](Db &db) {
        lines = Statistics::compute(db, config_.source, filter);
    });
    // On cancel nothing is stored, and the dataset, totals and filter_ stay as they were.
    if (!done)
        return false;
    Dataset &ds = dataset();
    // Controls are held while the table is rewritten and the dataset reopened, and released on
    // both the normal and the throwing path.
    ds.disableControls();
    try {
        // Written through ADOC1 because a temporary table is seen only by the connection that made
        // it, and that is the connection the shared dataset's SQL runs on.
        storeResult(DM1().ADOC1, config_.source, lines);
        QString columns = QStringLiteral("fenzu,txm,ppgg,dw,zsl,zje");
        // Purchase lines store zcb and zmaoli too, but only sales select them.
        if (config_.source == Source::Sales)
            columns += QStringLiteral(",zcb,zmaoli");
        ds.setSql(Sql(QStringLiteral("select ") + columns + QStringLiteral(" from ")
                      + resultTable(config_.source) + QStringLiteral(" order by id")));
        ds.open();
    } catch (...) {
        ds.enableControls();
        throw;
    }
    ds.enableControls();
    filter_ = filter;
    // Totals come from the lines in memory, not from a query on the table.
    const Totals totals = totalsOf(lines);
    setTotalText(grid()->columnOf(QStringLiteral("zsl")), totals.zsl.plain());
    setTotalText(grid()->columnOf(QStringLiteral("zje")), totals.zje.plain());
    if (config_.source == Source::Sales) {
        setTotalText(grid()->columnOf(QStringLiteral("zcb")), totals.zcb.plain());
        setTotalText(grid()->columnOf(QStringLiteral("zmaoli")), totals.zmaoli.plain());
    }
    applyCostVisibility();
    // An empty result leaves no row selected.
    if (!lines.empty())
        grid()->selectRow(0);
    return true;
}

bool StatisticsScreen::guardOpen()
{
    if (!dataset().isActive()) {
        Messages::warning(NotOpen, this);
        return false;
    }
    return true;
}

ListScreen *StatisticsScreen::showDetail()
{
    // A closed result warns through guardOpen; an open but empty one opens nothing silently.
    if (!guardOpen() || dataset().isEmpty())
        return nullptr;
    Dataset &ds = dataset();
    // Only the line's key fields are copied; detail combines them with the filter of the last
    // computation, so the detail follows the grouping and conditions that line came from.
    Line line;
    line.txm = ds.text(QStringLiteral("txm"));
    line.ppgg = ds.text(QStringLiteral("ppgg"));
    line.dw = ds.text(QStringLiteral("dw"));
    line.fenzu = ds.text(QStringLiteral("fenzu"));
    const Where where = detail(config_.source, filter_, line);

    // Either no window or one that is not a ListScreen gives null here, and both cases warn with
    // config_.detailMissing.
    auto *list = qobject_cast<ListScreen *>(Screens::openInner(config_.detailForm));
    if (!list) {
        Messages::warning(config_.detailMissing, this);
        return nullptr;
    }
    list->requery(where);
    // The detail list hides cost and profit from other operators after every reading.
    if (auto *details = qobject_cast<Fxsfx1 *>(list))
        details->applyCostVisibility();
    return list;
}

void StatisticsScreen::print()
{
    if (!guardOpen())
        return;
    if (dataset().isEmpty()) {
        Messages::warning(QStringLiteral("没有数据可打印，请先统计！"), this);
        return;
    }
    ListReport report = listReport(config_.report);
    report.heading = DM1().shop().text(QStringLiteral("mcdy"));
    report.bind(&dataset());
    report.setTotal(QStringLiteral("zsl"), totalText(QStringLiteral("zsl")));
    report.setTotal(QStringLiteral("zje"), totalText(QStringLiteral("zje")));
    // The group column prints with the grid's current title, or with a blank title and hidden
    // values when no grouping is shown.
    if (ReportColumn *group = report.column(QStringLiteral("fenzu"))) {
        const bool shown = grid()->isColumnShown(QStringLiteral("fenzu"));
        const int column = grid()->columnOf(QStringLiteral("fenzu"));
        group->title = shown ? model()->columns().at(column).title : QString();
        group->valuesVisible = shown;
    }
    FdyPreview1::preview(ListReportLayout(report), this);
}

void StatisticsScreen::exportGrid()
{
    if (!guardOpen())
        return;
    // Unlike printing, export has no empty-result check; an open empty grid is passed on as it is.
    Udc1::ExportGrid(model(), Udc1::columnsOf(grid()), this);
}

// ---------------------------------------------------------------------------------------------

StatisticsDialog::StatisticsDialog(StatisticsScreen &screen, const QString &partyCaption,
                                   const QString &outCaption, const QString &partyGroupCaption,
                                   QWidget *parent)
    : QueryDialog(screen, parent), screen_(screen)
{
    setWindowTitle(QStringLiteral("按条件统计"));
    auto *groups = new QWidget(this);
    auto *h = new QHBoxLayout(groups);
    h->setContentsMargins(0, 0, 0, 0);
    auto radio = [&](const QString &caption, const char *name) {
        auto *b = new QRadioButton(caption, groups);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(caption);
        // The filter turns Enter on a radio button into a move to the code field (see
        // eventFilter).
        b->installEventFilter(this);
        h->addWidget(b);
        return b;
    };
    RB1 = radio(QStringLiteral("不分组统计"), "RB1");
    RB2 = radio(partyGroupCaption, "RB2");
    RB3 = radio(QStringLiteral("员工分组统计"), "RB3");
    // The group makes the three buttons exclusive, so a change of grouping turns exactly one of
    // them on.
    auto *group = new QButtonGroup(this);
    for (QRadioButton *b : {RB1, RB2, RB3})
        group->addButton(b);
    form()->addRow(groups);

    addDateRange();
    ComboBox1 = addChoice(QStringLiteral("类　型"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("全部"), outCaption, QStringLiteral("退货")});
    Edit4 = addText(partyCaption, QStringLiteral("Edit4"));
    Edit1 = addText(QStringLiteral("编　　码"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("商品名称"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("员　　工"), QStringLiteral("Edit3"));
    setButtons(QStringLiteral("统计"), QStringLiteral("关闭"));

    // Choosing a grouping discards the result shown.
    for (QRadioButton *b : {RB1, RB2, RB3})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // toggled also fires for the button turning off, so acting only on true discards once
            // per change.
            if (on)
                screen_.discard(grouping());
        });
}

Grouping StatisticsDialog::grouping() const
{
    if (RB2->isChecked())
        return Grouping::ByParty;
    if (RB3->isChecked())
        return Grouping::ByEmployee;
    return Grouping::None;
}

Filter StatisticsDialog::filter() const
{
    Filter f;
    f.party = Edit4->text();
    f.code = Edit1->text();
    f.name = Edit2->text();
    f.employee = Edit3->text();
    // Index 1 is the outgoing kind named by outCaption and index 2 is returns; index 0 and any
    // other index mean all.
    f.kind = ComboBox1->currentIndex() == 1   ? Kind::Out
             : ComboBox1->currentIndex() == 2 ? Kind::Returns
                                              : Kind::All;
    f.grouping = grouping();
    // With the date box unticked, from and to keep Filter's defaults and no date range is applied.
    if (dateCheck()->isChecked()) {
        f.from = Clock::dbDate(dateFrom()->date());
        f.to = Clock::dbDate(dateTo()->date());
    }
    return f;
}

void StatisticsDialog::showEvent(QShowEvent *event)
{
    QueryDialog::showEvent(event);
    // setChecked emits nothing when RB1 is already checked, so discard is also called directly
    // below; each opening thus starts from an empty result with no grouping.
    RB1->setChecked(true);
    screen_.discard(Grouping::None);
    RB1->setFocus();
}

bool StatisticsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == RB1 || watched == RB2 || watched == RB3)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed here and not passed on to the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit1->setFocus();
            return true;
        }
    }
    return QueryDialog::eventFilter(watched, event);
}

// A DbError from computing or storing is shown and the dialog stays open; any other exception
// passes on. Only a finished run reports 统计完毕 and closes the dialog.
void StatisticsDialog::mainAction()
{
    try {
        if (!screen_.compute(filter()))
            return;  // cancelled: the dialog stays for another try
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
        return;
    }
    Messages::info(QStringLiteral("统计完毕！"), this);
    accept();
}
