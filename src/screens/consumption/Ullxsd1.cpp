/*
 * Runs a read-only viewer window over a ticket dataset owned by the caller. It shows the current
 * ticket's header, the member card as it stands now in kh, and the ticket's lines in a private
 * dataset over xsglc. The navigation buttons move the caller's dataset to another row and call
 * showCurrent, which refills every field and then refreshes the buttons. shownDh_ holds the number
 * of the ticket on display, and printing loads the stored receipt by that number. LineTotals keeps
 * the two total labels lined up under grid columns 3 and 5.
 */
#include "screens/consumption/Ullxsd1.h"

#include "logic/receipts/receipt_data.h"
#include "reports/receipt_printer.h"
#include "logic/consumption/ticket_posting.h"
#include "data/DataModule.h"
#include "widgets/ColumnSets.h"
#include "widgets/GridModel.h"
#include "data/Messages.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The caption goes into the accessible name, and the constructor later reuses it as the field's
// label text.
QLineEdit *readOnlyField(QWidget *parent, const QString &name, const QString &caption)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(caption);
    e->setReadOnly(true);
    return e;
}

// The status line under the lines: "合计", then the totals placed under 数量 and 金额.
class LineTotals : public QWidget {
public:
    // The height fits one line of text plus 10 pixels. Both header signals re-place the labels, so
    // they follow column resizing and header geometry changes.
    LineTotals(QTableView *grid, QWidget *parent) : QWidget(parent), grid_(grid)
    {
        setFixedHeight(fontMetrics().height() + 10);
        caption_ = panel(QStringLiteral("STcaption"), Qt::AlignLeft);
        caption_->setText(QStringLiteral("合计"));
        quantity = panel(QStringLiteral("STsl"), Qt::AlignRight);
        gap_ = panel(QStringLiteral("STgap"), Qt::AlignLeft);
        amount = panel(QStringLiteral("STje"), Qt::AlignRight);
        connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { place(); });
        connect(grid_->horizontalHeader(), &QHeaderView::geometriesChanged, this,
                [this] { place(); });
    }

    // Public, so the viewer can write the ticket totals straight into them.
    QLabel *quantity;
    QLabel *amount;

protected:
    // The panels are laid out again whenever the strip itself resizes.
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    QLabel *panel(const QString &name, Qt::Alignment align)
    {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(align | Qt::AlignVCenter);
        l->setIndent(4);
        return l;
    }
    // A column's x is the table frame width plus the vertical header width plus the section's
    // viewport position, which already takes horizontal scrolling into account. For example, frame
    // 1, vertical header 30 and viewport position 200 put the label at x 231, as wide as the
    // section. The fixed indices tie the labels to columns 3, 4 and 5 of the xsglc column set.
    void place()
    {
        QHeaderView *header = grid_->horizontalHeader();
        const int offset = grid_->frameWidth() + grid_->verticalHeader()->width();
        auto xOf = [&](int column) { return offset + header->sectionViewportPosition(column); };
        const int h = height();
        // The caption runs from the left edge to column 3. When scrolling gives column 3 a
        // negative x, the width is held at zero.
        caption_->setGeometry(0, 0, std::max(0, xOf(3)), h);
        quantity->setGeometry(xOf(3), 0, header->sectionSize(3), h);
        gap_->setGeometry(xOf(4), 0, header->sectionSize(4), h);
        amount->setGeometry(xOf(5), 0, header->sectionSize(5), h);
    }

    QTableView *grid_;
    QLabel *caption_;
    QLabel *gap_;
};

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Qt::Window makes a separate top-level window that still has a parent. tickets_ is a reference,
// so the caller's dataset must outlive the viewer.
Fllxsd1::Fllxsd1(Dataset &tickets, QWidget *parent)
    : QWidget(parent, Qt::Window), tickets_(tickets)
{
    setObjectName(QStringLiteral("Fllxsd1"));
    setWindowTitle(QStringLiteral("浏览会员消费单"));
    resize(820, 560);

    // The viewer reads lines of its own: the ticket screen's line dataset stays untouched.
    lines_ = new Dataset(DM1().ADOC1, QStringLiteral("AQllxsc1"), QStringLiteral("xsglc"), this);

    Label1 = new QLabel(QStringLiteral("会员消费单"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    // The title is set 6 points larger than the default and bold.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = new QLabel(QStringLiteral("浏览"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    LabelShbj = new QLabel(this);
    LabelShbj->setObjectName(QStringLiteral("LabelShbj"));
    QFont bold = LabelShbj->font();
    bold.setBold(true);
    LabelShbj->setFont(bold);
    LabelShbj->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *titleRow = new QHBoxLayout;
    // Stretch 1:2:1 keeps the title centred between "浏览" on the left and the audit state on the
    // right.
    titleRow->addWidget(Label2, 1);
    titleRow->addWidget(Label1, 2);
    titleRow->addWidget(LabelShbj, 1);

    Edit1 = readOnlyField(this, QStringLiteral("Edit1"), QStringLiteral("员工姓名"));
    Edit2 = readOnlyField(this, QStringLiteral("Edit2"), QStringLiteral("消费日期"));
    Edit3 = readOnlyField(this, QStringLiteral("Edit3"), QStringLiteral("单号"));
    Edit4 = readOnlyField(this, QStringLiteral("Edit4"), QStringLiteral("会员卡号"));
    Edit5 = readOnlyField(this, QStringLiteral("Edit5"), QStringLiteral("会员姓名"));
    Edit6 = readOnlyField(this, QStringLiteral("Edit6"), QStringLiteral("卡状态"));
    Edit7 = readOnlyField(this, QStringLiteral("Edit7"), QStringLiteral("会员等级"));
    Edit8 = readOnlyField(this, QStringLiteral("Edit8"), QStringLiteral("会员折扣"));
    Edit9 = readOnlyField(this, QStringLiteral("Edit9"), QStringLiteral("卡余额"));
    Edit10 = readOnlyField(this, QStringLiteral("Edit10"), QStringLiteral("上次积分"));
    Edit11 = readOnlyField(this, QStringLiteral("Edit11"), QStringLiteral("本次积分"));
    Edit12 = readOnlyField(this, QStringLiteral("Edit12"), QStringLiteral("备注"));

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    // Eleven fields go four per row, each as a caption and field pair. For example, Edit6 is index
    // 5, so it lands in row 1, caption in column 2 and field in column 3. Edit12 then takes all of
    // row 3 after its caption.
    const QList<QLineEdit *> order = {Edit1, Edit2, Edit3, Edit4, Edit5,  Edit6,
                                      Edit7, Edit8, Edit9, Edit10, Edit11};
    for (int i = 0; i < order.size(); ++i) {
        const int row = i / 4, column = (i % 4) * 2;
        auto *caption = new QLabel(order.at(i)->accessibleName(), this);
        caption->setBuddy(order.at(i));
        fields->addWidget(caption, row, column, Qt::AlignRight);
        fields->addWidget(order.at(i), row, column + 1);
    }
    auto *bzCaption = new QLabel(QStringLiteral("备注"), this);
    bzCaption->setBuddy(Edit12);
    fields->addWidget(bzCaption, 3, 0, Qt::AlignRight);
    fields->addWidget(Edit12, 3, 1, 1, 7);

    // The ticket's lines as the ticket screen shows them; returns in red.
    DBGrid1 = new DataGrid(*lines_, ColumnSets::of(QStringLiteral("xsglc")), this);
    DBGrid1->setAccessibleName(QStringLiteral("消费项目"));
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sorting is off, so the lines keep the id order of the query.
    DBGrid1->setSortable(false);
    ColumnSets::colour(*DBGrid1, QStringLiteral("xsglc"));
    lineModel_ = DBGrid1->gridModel();
    // Column 1 takes up the spare width.
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    // "合计" with the ticket's quantity and amount, each under its own grid column.
    auto *status = new LineTotals(DBGrid1, this);
    STsl = status->quantity;
    STje = status->amount;

    BitBtn1 = button(this, QStringLiteral("BitBtn1"), QStringLiteral("首单"));
    BitBtn2 = button(this, QStringLiteral("BitBtn2"), QStringLiteral("前单"));
    BitBtn3 = button(this, QStringLiteral("BitBtn3"), QStringLiteral("后单"));
    BitBtn4 = button(this, QStringLiteral("BitBtn4"), QStringLiteral("尾单"));
    BitBtn5 = button(this, QStringLiteral("BitBtn5"), QStringLiteral("打印"));
    BitBtn6 = button(this, QStringLiteral("BitBtn6"), QStringLiteral("关闭"));
    connect(BitBtn1, &QPushButton::clicked, this, &Fllxsd1::firstTicket);
    connect(BitBtn2, &QPushButton::clicked, this, &Fllxsd1::priorTicket);
    connect(BitBtn3, &QPushButton::clicked, this, &Fllxsd1::nextTicket);
    connect(BitBtn4, &QPushButton::clicked, this, &Fllxsd1::lastTicket);
    connect(BitBtn5, &QPushButton::clicked, this, &Fllxsd1::printTicket);
    connect(BitBtn6, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(titleRow);
    layout->addLayout(fields);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(status);
    layout->addLayout(buttons);

    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // With this context, Escape works while focus is on any child of the window.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
}

Fllxsd1::~Fllxsd1() = default;

// Clears every QLineEdit child and closes the line dataset. With shownDh_ emptied and the lines
// closed, printTicket then refuses with a warning.
void Fllxsd1::clear()
{
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->clear();
    LabelShbj->clear();
    STsl->clear();
    STje->clear();
    lines_->close();
    shownDh_.clear();
}

void Fllxsd1::showCurrent()
{
    try {
        // With no ticket to show, everything is cleared and updateButtons below disables all four
        // navigation buttons.
        if (!tickets_.isActive() || tickets_.isEmpty()) {
            clear();
            updateButtons();
            return;
        }
        shownDh_ = tickets_.text(QStringLiteral("dh"));
        Edit1->setText(tickets_.text(QStringLiteral("jsr")));
        Edit2->setText(tickets_.text(QStringLiteral("rq")));
        Edit3->setText(shownDh_);
        const QString hybm = tickets_.text(QStringLiteral("hybm"));
        Edit4->setText(hybm);
        Edit5->setText(tickets_.text(QStringLiteral("hymc")));
        Edit11->setText(tickets_.dec(QStringLiteral("bcjf")).plain());
        Edit12->setText(tickets_.text(QStringLiteral("bz")));
        const QString shbj = tickets_.text(QStringLiteral("shbj"));
        LabelShbj->setText(shbj);
        // Only the TicketPosting::Held state is shown in red.
        LabelShbj->setStyleSheet(shbj == TicketPosting::Held ? QStringLiteral("color:red;")
                                                             : QString());
        STsl->setText(tickets_.dec(QStringLiteral("hjsl")).plain());
        STje->setText(tickets_.dec(QStringLiteral("hjje")).plain());

        // The member's card as it is now, by card number.
        Edit6->clear();
        Edit7->clear();
        Edit8->clear();
        Edit9->clear();
        Edit10->clear();
        Statement member(DM1().ADOC1,
                         Sql(QStringLiteral("select ztbj, dj, zk, ye, zjf from kh where bm=?"),
                             {hybm}));
        // Only the first matching card row is used.
        if (member.next()) {
            Edit6->setText(member.text(0));
            Edit7->setText(member.text(1));
            // kh holds these as raw integers. The balance is shown with format2, the discount and
            // points with plain.
            Edit8->setText(Decimal::fromRaw(member.integer(2)).plain());
            Edit9->setText(Decimal::fromRaw(member.integer(3)).format2());
            Edit10->setText(Decimal::fromRaw(member.integer(4)).plain());
        }

        // Lines are read for the shown number in id order.
        lines_->setSql(Sql(QStringLiteral("SELECT * FROM xsglc"))
                           .add(QStringLiteral("where dh=?"), {shownDh_})
                           .add(QStringLiteral("order by id")));
        lines_->open();
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    updateButtons();
}

// For example, with three tickets: row 0 disables first and previous, row 2 disables next and
// last, and row 1 enables all four. A closed dataset counts as zero rows, which disables
// everything.
void Fllxsd1::updateButtons()
{
    const int count = tickets_.isActive() ? tickets_.recordCount() : 0;
    const int row = tickets_.currentRow();
    const bool atFirst = count == 0 || row <= 0;
    const bool atLast = count == 0 || row >= count - 1;
    BitBtn1->setEnabled(!atFirst);
    BitBtn2->setEnabled(!atFirst);
    BitBtn3->setEnabled(!atLast);
    BitBtn4->setEnabled(!atLast);
}

// fetchAll runs before the range check, so a row not yet fetched still counts as in range.
// Out-of-range rows, such as previous from row 0, are ignored without a message.
void Fllxsd1::stepTo(int row)
{
    if (!tickets_.isActive())
        return;
    // A list still coming in from the database is read to its end before stepping to the last.
    tickets_.fetchAll();
    if (row < 0 || row >= tickets_.recordCount())
        return;
    tickets_.setCurrentRow(row);
    showCurrent();
}

void Fllxsd1::firstTicket() { stepTo(0); }
void Fllxsd1::priorTicket() { stepTo(tickets_.currentRow() - 1); }
void Fllxsd1::nextTicket() { stepTo(tickets_.currentRow() + 1); }
// Fetching first makes recordCount the full count, so the last row really is the final ticket.
void Fllxsd1::lastTicket()
{
    tickets_.fetchAll();
    stepTo(tickets_.recordCount() - 1);
}

void Fllxsd1::printTicket()
{
    // An open line set means a ticket is on display and shownDh_ holds its number.
    if (!lines_->isActive()) {
        Messages::warning(QStringLiteral("销售数据未打开，关闭窗口后重新打开！"), this);
        return;
    }
    try {
        // An empty result means the ticket shown no longer has a stored receipt.
        const std::optional<ReceiptData> data = loadStoredReceipt(shownDh_);
        if (!data) {
            Messages::warning(QStringLiteral("本单据已不存在！"), this);
            return;
        }
        // The stored receipt is only previewed from here; printing goes through that preview.
        previewReceiptDocument(*data, this);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}
