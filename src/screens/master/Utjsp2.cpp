/*
 * Shows a read-only view of the current row of AQsp1, or of AQkcfx1 when mode is "kc", with its
 * picture. fill copies the row's columns into the line edits and the preview, and updateButtons
 * enables only the moves that stay inside the list. Each navigation slot moves the dataset's own
 * current row, then runs fill and updateButtons in that order. The row stepped to therefore stays
 * current in the dataset after the dialog closes.
 */
#include "screens/master/Utjsp2.h"

#include "data/DataModule.h"
#include "screens/master/GoodsPicture.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// ds_ is bound once, here. Any mode other than "kc" falls to the goods dataset.
Ftjsp2::Ftjsp2(const QString &mode, QWidget *parent)
    : QDialog(parent), ds_(mode == QLatin1String("kc") ? DM1().AQkcfx1 : DM1().AQsp1)
{
    setObjectName(QStringLiteral("Ftjsp2"));
    setWindowTitle(QStringLiteral("查看商品图片"));
    setModal(true);
    // The mode string is kept in a hidden label, so it can be read from the dialog but is never
    // shown.
    ST1 = new QLabel(mode, this);
    ST1->setObjectName(QStringLiteral("ST1"));
    ST1->hide();

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each field built here is read-only, at least 200 px wide, and added as its own labelled row.
    auto field = [this, form](const QString &caption, const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setAccessibleName(caption);
        e->setReadOnly(true);
        e->setMinimumWidth(200);
        form->addRow(caption, e);
        return e;
    };
    Edit1 = field(QStringLiteral("类别"), "Edit1");
    Edit2 = field(QStringLiteral("编码"), "Edit2");
    Edit3 = field(QStringLiteral("品名"), "Edit3");
    // The stock edit is built by hand because it shares its row with Label7, which shows the unit
    // after the number.
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setAccessibleName(QStringLiteral("库存"));
    Edit4->setReadOnly(true);
    Edit4->setAlignment(Qt::AlignRight);
    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setMinimumWidth(40);
    auto *stock = new QHBoxLayout;
    stock->addWidget(Edit4, 1);
    stock->addWidget(Label7);
    form->addRow(QStringLiteral("库存"), stock);
    Edit5 = field(QStringLiteral("销价"), "Edit5");
    Edit5->setAlignment(Qt::AlignRight);
    Edit6 = field(QStringLiteral("图片"), "Edit6");

    Image1 = new GoodsPicture(this);
    Image1->setMinimumSize(300, 260);

    auto makeButton = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(caption);
        // autoDefault is off, so pressing Enter does not trigger a navigation button.
        b->setAutoDefault(false);
        return b;
    };
    BitBtn1 = makeButton(QStringLiteral("第一张"), "BitBtn1");
    BitBtn2 = makeButton(QStringLiteral("前一张"), "BitBtn2");
    BitBtn3 = makeButton(QStringLiteral("后一张"), "BitBtn3");
    BitBtn4 = makeButton(QStringLiteral("尾一张"), "BitBtn4");
    BitBtn5 = makeButton(QStringLiteral("关闭"), "BitBtn5");
    connect(BitBtn1, &QPushButton::clicked, this, &Ftjsp2::firstItem);
    connect(BitBtn2, &QPushButton::clicked, this, &Ftjsp2::priorItem);
    connect(BitBtn3, &QPushButton::clicked, this, &Ftjsp2::nextItem);
    connect(BitBtn4, &QPushButton::clicked, this, &Ftjsp2::lastItem);
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);

    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    // A stretch factor of 1 gives the picture all extra width, while the fields keep their size.
    top->addWidget(Image1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);
    buttons->addStretch();
    buttons->addWidget(BitBtn5);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addLayout(top, 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // Both run once so the dialog opens on the dataset's current row with the buttons already
    // right.
    fill();
    updateButtons();
}

void Ftjsp2::fill()
{
    Edit1->setText(ds_.text(QStringLiteral("lb")));
    Edit2->setText(ds_.text(QStringLiteral("txm")));
    Edit3->setText(ds_.text(QStringLiteral("ppgg")));
    Edit4->setText(ds_.dec(QStringLiteral("kcsl")).plain());
    Label7->setText(ds_.text(QStringLiteral("dw")));
    Edit5->setText(ds_.dec(QStringLiteral("xj")).format2());
    Edit6->setText(ds_.text(QStringLiteral("bz")));
    // The preview takes its path from Edit6 after it is set, so picture and shown path always
    // agree.
    Image1->setPath(Edit6->text());
}

void Ftjsp2::updateButtons()
{
    // Examples: with n = 3 and row 0, first and prior are off while next and last are on. With row
    // 2 it is the reverse. With n = 1 or n = 0, all four are off.
    const int n = ds_.recordCount();
    const int row = ds_.currentRow();
    BitBtn1->setEnabled(n > 0 && row > 0);
    BitBtn2->setEnabled(n > 0 && row > 0);
    BitBtn3->setEnabled(n > 0 && row < n - 1);
    BitBtn4->setEnabled(n > 0 && row < n - 1);
}

void Ftjsp2::firstItem()
{
    ds_.first();
    fill();
    updateButtons();
}

void Ftjsp2::priorItem()
{
    // Clamped at 0, so pressing prior on the first row stays there.
    ds_.setCurrentRow(std::max(0, ds_.currentRow() - 1));
    fill();
    updateButtons();
}

void Ftjsp2::nextItem()
{
    // Clamped to the last row, recordCount − 1.
    ds_.setCurrentRow(std::min(ds_.recordCount() - 1, ds_.currentRow() + 1));
    fill();
    updateButtons();
}

void Ftjsp2::lastItem()
{
    ds_.setCurrentRow(ds_.recordCount() - 1);
    fill();
    updateButtons();
}
