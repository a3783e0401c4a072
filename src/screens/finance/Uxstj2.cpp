/*
 * Computes each employee's commission on demand. The 统计 command reads the filters on the screen,
 * runs the commission query in the background through BackgroundRun, and copies the rows into a
 * temporary table on the main connection. The screen's dataset is then pointed at that table, and
 * the three columns are summed into the totals row. Print and export both require the dataset to
 * be open, and print also requires rows. The report prints the totals exactly as they are shown.
 */
#include "screens/finance/Uxstj2.h"

#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Db.h"
#include "data/Messages.h"
#include "screens/finance/BackgroundRun.h"
#include "widgets/ReportCatalog.h"
#include "widgets/ReportList.h"
#include "widgets/UPreview1.h"
#include "widgets/Udc1.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Statistics;

namespace {

const QString NotOpen = QStringLiteral("数据表未打开，请先统计！");
// The three money columns that are totalled on the screen and in the report.
const QStringList TotalFields = {QStringLiteral("sltc"), QStringLiteral("jetc"), QStringLiteral("ztc")};

}  // namespace

Fxstj2::Fxstj2(QWidget *parent) : ListScreen(DM1().AQxstj2, QStringLiteral("员工提成表"), parent)
{
    setObjectName(QStringLiteral("Fxstj2"));
    useTableColumns();  // a negative total commission in red
    // No totals query is given; compute sets the totals by hand from the rows it got.
    setTotals({}, {});
    for (const QString &field : TotalFields)
        setTotalText(grid()->columnOf(field), QStringLiteral("0.00"));
    addCommand(Command::Extra, QStringLiteral("统计"), [this] {
        try {
            // A cancelled run shows no message, and a database error is reported instead of
            // escaping the command.
            if (compute())
                Messages::info(QStringLiteral("统计完毕！"), this);
        } catch (const DbError &e) {
            Messages::error(e.message(), this);
        }
    });
    addCommand(Command::Print, {}, [this] { print(); });
    addCommand(Command::Export, {}, [this] {
        if (guardOpen())
            Udc1::ExportGrid(model(), Udc1::columnsOf(grid()), this);
    });
    addCommand(Command::Close);

    auto *filters = new QWidget(this);
    auto *h = new QHBoxLayout(filters);
    h->setContentsMargins(8, 4, 8, 4);
    CheckBox1 = new QCheckBox(QStringLiteral("日期范围"), filters);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(CheckBox1->text());
    auto picker = [&](const char *name, const QString &accessible) {
        auto *d = new QDateEdit(filters);
        d->setObjectName(QString::fromLatin1(name));
        d->setAccessibleName(accessible);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    DateTimePicker1 = picker("DateTimePicker1", QStringLiteral("日期范围"));
    DateTimePicker2 = picker("DateTimePicker2", QStringLiteral("至"));
    Edit1 = new QLineEdit(filters);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("员工"));
    h->addWidget(CheckBox1);
    h->addWidget(DateTimePicker1);
    h->addWidget(new QLabel(QStringLiteral("至"), filters));
    h->addWidget(DateTimePicker2);
    h->addSpacing(16);
    h->addWidget(new QLabel(QStringLiteral("员　　工"), filters));
    h->addWidget(Edit1);
    h->addStretch(1);
    // Places the filter bar second in the screen's vertical layout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, filters);
    DateTimePicker2->setDate(Clock::today());
    // The default range runs from one month ago to today.
    DateTimePicker1->setDate(Clock::today().addMonths(-1));
    // The two connections keep from ≤ to: moving either end past the other drags the other along.
    // The second setDate then finds its condition false, so the pair stops there.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (d > DateTimePicker2->date())
            DateTimePicker2->setDate(d);
    });
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (d < DateTimePicker1->date())
            DateTimePicker1->setDate(d);
    });
    for (QWidget *w : {static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(DateTimePicker1),
                       static_cast<QWidget *>(DateTimePicker2), static_cast<QWidget *>(Edit1)})
        w->installEventFilter(this);
}

void Fxstj2::showEvent(QShowEvent *event)
{
    // Nothing is read until 统计.
    QWidget::showEvent(event);
}

bool Fxstj2::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in any of the four filter controls moves the focus on and is consumed there.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return ListScreen::eventFilter(watched, event);
}

CommissionFilter Fxstj2::filter() const
{
    CommissionFilter f;
    f.employee = Edit1->text();
    // When the box is unchecked, from and to keep the filter's defaults.
    if (CheckBox1->isChecked()) {
        f.from = Clock::dbDate(DateTimePicker1->date());
        f.to = Clock::dbDate(DateTimePicker2->date());
    }
    return f;
}

bool Fxstj2::compute()
{
    std::vector<Commission> rows;
    const CommissionFilter f = filter();
    // A cancelled run returns before the dataset is touched, so the previous result stays on
    // screen.
    if (!BackgroundRun::run(this, QStringLiteral("正在统计，请稍候……"),
                            [&](Db &db) { rows = commission(db, f); }))
        return false;
    Db &db = DM1().ADOC1;
    Dataset &ds = dataset();
    // Controls are disabled while the dataset is swapped. The catch re-enables them before
    // rethrowing, so the grid is not left detached on error.
    ds.disableControls();
    try {
        // The result reaches the shared dataset through a temporary table of the connection.
        db.exec(Sql(QStringLiteral("create temporary table if not exists tj_xstj2"
                                   "(id INTEGER PRIMARY KEY, yuangong TEXT, sltc DEC4, jetc DEC4, "
                                   "ztc DEC4)")));
        // The commit comes only after every insert.
        Transaction t(db);
        // "if not exists" keeps the table across runs, so the previous run's rows have to be
        // cleared.
        db.exec(Sql(QStringLiteral("delete from tj_xstj2")));
        for (const Commission &c : rows)
            db.exec(Sql(QStringLiteral("insert into tj_xstj2(yuangong,sltc,jetc,ztc) values(?,?,?,?)"),
                        {c.yuangong, c.sltc, c.jetc, c.ztc}));
        t.commit();
        // id is assigned in insertion order, so ordering by it keeps the order commission
        // returned.
        ds.setSql(Sql(QStringLiteral("select yuangong,sltc,jetc,ztc from tj_xstj2 order by id")));
        ds.open();
    } catch (...) {
        ds.enableControls();
        throw;
    }
    ds.enableControls();
    // The totals are summed from the rows in memory instead of being re-read from the table.
    Decimal sltc, jetc, ztc;
    for (const Commission &c : rows) {
        sltc += c.sltc;
        jetc += c.jetc;
        ztc += c.ztc;
    }
    setTotalText(grid()->columnOf(QStringLiteral("sltc")), sltc.format2());
    setTotalText(grid()->columnOf(QStringLiteral("jetc")), jetc.format2());
    setTotalText(grid()->columnOf(QStringLiteral("ztc")), ztc.format2());
    return true;
}

bool Fxstj2::guardOpen()
{
    if (!dataset().isActive()) {
        Messages::warning(NotOpen, this);
        return false;
    }
    return true;
}

void Fxstj2::print()
{
    if (!guardOpen())
        return;
    // An open but empty result counts as nothing to print.
    if (dataset().isEmpty()) {
        Messages::warning(QStringLiteral("没有数据可打印，请先统计！"), this);
        return;
    }
    ListReport report = listReport(QStringLiteral("Fdyxstj2"));
    report.heading = DM1().shop().text(QStringLiteral("mcdy"));
    report.bind(&dataset());
    for (const QString &field : TotalFields)
        report.setTotal(field, totalText(field));
    FdyPreview1::preview(ListReportLayout(report), this);
}
