/*
 * Builds the goods add/modify dialog on AQsp1. Fields are declared through EditDialog's field
 * builder and bound to columns. The points base gets a hint label beside it, and the form is
 * rewrapped so a picture preview sits at its right. The path field drives that preview through
 * textChanged, and its button goes through a replaceable file chooser held in a function-local
 * static. On save, writeExtra recomputes the stock amount kcje from quantity and price and stamps
 * ztbj when adding. All widgets and connections are built before loadCurrentRow, so a path it
 * loads also reaches the preview.
 */
#include "screens/master/Utjsp1.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Db.h"
#include "data/Messages.h"
#include "screens/master/GoodsPicture.h"
#include "screens/master/Udw1.h"
#include "screens/master/Ulb1.h"

#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Constructed on first use and shared by every Ftjsp1. It starts empty, which makes choosePicture
// fall back to QFileDialog.
Ftjsp1::FileChooser &fileChooser()
{
    static Ftjsp1::FileChooser chooser;
    return chooser;
}

// The code written when Edit3 is left empty. It is also part of the name/code/unit triple that
// unique checks.
const QString noCode = QStringLiteral("无");

}  // namespace

// The chooser is moved into the shared static. Passing an empty function brings back the file
// dialog, because choosePicture tests it for emptiness.
void Ftjsp1::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

Ftjsp1::Ftjsp1(Mode mode, const QString &caption, QWidget *parent)
    : EditDialog(DM1().AQsp1, mode, caption, parent)
{
    setObjectName(QStringLiteral("Ftjsp1"));
    // Category and unit come only from their lists, so that goods name them as those lists do.
    // Everything but the code stays filled for the next item of a series.
    Field &category = field(Kind::Pick, QStringLiteral("类别"), QStringLiteral("Edit1"),
                            QStringLiteral("lb"))
                          .required(QStringLiteral("类别不可为空！"))
                          .keep()
                          .picker([this] { chooseCategory(); }, QStringLiteral("选择商品类别"));
    Edit1 = category.edit();
    SpeedButton1 = category.button();
    Edit2 = field(Kind::Text, QStringLiteral("商品名称"), QStringLiteral("Edit2"), QStringLiteral("ppgg"))
                .required(QStringLiteral("品名规格型号不可为空！"))
                .keep()
                .edit();
    // A goods item always has a code; "无" stands for none.
    Edit3 = field(Kind::Text, QStringLiteral("商品编码"), QStringLiteral("Edit3"), QStringLiteral("txm"))
                .whenEmpty(noCode)
                .edit();
    Field &unit = field(Kind::Pick, QStringLiteral("计量单位"), QStringLiteral("Edit4"),
                        QStringLiteral("dw"))
                      .required(QStringLiteral("计量单位不可为空！"))
                      .keep()
                      .picker([this] { chooseUnit(); }, QStringLiteral("选择计量单位"));
    Edit4 = unit.edit();
    SpeedButton2 = unit.button();
    // Shortens the seven numeric fields. The caption comes in as UTF-16, and the object and column
    // names come in as Latin-1 literals.
    auto numberField = [this](Kind kind, const char16_t *caption, const char *name, const char *column) {
        return field(kind, QString::fromUtf16(caption), QString::fromLatin1(name),
                     QString::fromLatin1(column))
            .keep()
            .edit();
    };
    Edit5 = numberField(Kind::Money, u"采购单价", "Edit5", "jj");
    Edit6 = numberField(Kind::Money, u"销售单价", "Edit6", "xj");
    Edit7 = numberField(Kind::Money, u"数量提成", "Edit7", "slt");
    Edit8 = numberField(Kind::Quantity, u"金额提成", "Edit8", "jet");
    Edit9 = numberField(Kind::Quantity, u"库存数量", "Edit9", "kcsl");
    Edit10 = numberField(Kind::Money, u"库存单价", "Edit10", "kcjg");
    Edit11 = numberField(Kind::Quantity, u"积分基数", "Edit11", "jfjs");
    Edit12 = field(Kind::Text, QStringLiteral("描述"), QStringLiteral("Edit12"), QStringLiteral("ms"))
                 .keep()
                 .edit();
    // The picture's path: typed, or chosen through its button.
    Edit13 = field(Kind::Pick, QStringLiteral("备注图片"), QStringLiteral("Edit13"), QStringLiteral("bz"))
                 .keep()
                 .edit();
    Edit13->setReadOnly(false);
    // The builder chain returned only the edit, so the button is fetched through fieldOf. It has
    // no picker callback, which is why its click is wired by hand below.
    SpeedButton3 = fieldOf(Edit13)->button();
    SpeedButton3->setToolTip(QStringLiteral("选择对应图片"));
    SpeedButton3->setAccessibleName(QStringLiteral("选择对应图片"));
    connect(SpeedButton3, &QToolButton::clicked, this, &Ftjsp1::choosePicture);
    // An item counts as a duplicate only when name, code and unit all match an existing one. Edit3
    // is passed as the widget the message points at.
    unique({Edit2, Edit3, Edit4}, QStringLiteral("商品不可重复！"), Edit3);
    setFocusAfterSave(Edit2);

    // The points base explains itself beside the field.
    {
        // row stays -1 unless getWidgetPosition finds Edit11. Removing Edit11 leaves its row and
        // label in place, so setWidget at the same row and FieldRole drops the box exactly where
        // the edit was.
        int row = -1;
        QFormLayout::ItemRole role;
        form()->getWidgetPosition(Edit11, &row, &role);
        form()->removeWidget(Edit11);
        auto *box = new QWidget(this);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(Edit11);
        auto *hint = new QLabel(QStringLiteral("1元积几分，10元积1分，填写0.1"), box);
        hint->setObjectName(QStringLiteral("Label14"));
        hint->setStyleSheet(QStringLiteral("color:#c0392b;"));
        h->addWidget(hint);
        form()->setWidget(row, QFormLayout::FieldRole, box);
    }
    // Each entry in EditDialog's numberFields_ gets a fixed 120 px width and right alignment, so
    // digits line up.
    for (QLineEdit *number : std::as_const(numberFields_)) {
        number->setMinimumWidth(120);
        number->setMaximumWidth(120);
        number->setAlignment(Qt::AlignRight);
    }

    // The fixed 220×260 size keeps the column from resizing as pictures of different shapes load.
    Image1 = new GoodsPicture(this);
    Image1->setFixedSize(220, 260);
    // Connected before loadCurrentRow, so a path loaded into Edit13 in modify mode is shown at
    // once.
    connect(Edit13, &QLineEdit::textChanged, Image1, &GoodsPicture::setPath);

    // The picture stands at the right of the fields.
    outer()->removeItem(form());
    // A layout can have only one parent. Detaching the form from outer lets it be added to the new
    // row of columns.
    form()->setParent(nullptr);
    auto *columns = new QHBoxLayout;  // no spacing of its own: the form would inherit it
    columns->addLayout(form(), 1);
    columns->addSpacing(16);
    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(Image1);
    pictureColumn->addStretch();
    columns->addLayout(pictureColumn);
    // Index 0 places the form-and-picture row above everything else outer holds.
    outer()->insertLayout(0, columns);

    loadCurrentRow();
}

void Ftjsp1::chooseCategory()
{
    // exec blocks until the category dialog closes. Nothing is read back from it here.
    Flb1 dialog(this);
    dialog.exec();
}

void Ftjsp1::chooseUnit()
{
    Fdw1 dialog(this);
    // xzbj carries the opener's mark, here "tjsp", which the unit dialog uses to tell who opened
    // it.
    dialog.xzbj->setText(QStringLiteral("tjsp"));
    dialog.exec();
}

void Ftjsp1::choosePicture()
{
    QString path;
    // A chooser installed by tests takes precedence. An empty result from either path, such as a
    // cancel, leaves Edit13 as it was.
    if (fileChooser()) {
        path = fileChooser()(this);
    } else {
        path = QFileDialog::getOpenFileName(this, QStringLiteral("选择对应图片"), QString(),
                                            QStringLiteral("图像文件 (*.jpg *.jpeg *.bmp *.gif)"));
    }
    if (!path.isEmpty())
        Edit13->setText(path);
}

// Example: only the quantity is changed, to 4, and the stored price is 2.5. Then kcje = round2(4 ×
// 2.5) = 10.00. If neither field changed, kcje is not written at all.
void Ftjsp1::writeExtra(Dataset &ds)
{
    // The stock amount follows quantity and unit price; when only one of them was changed here,
    // the other is the stored one (a checkout may have moved the stock since the dialog opened).
    if (changed(Edit9) || changed(Edit10)) {
        const Decimal kcsl = changed(Edit9) ? number(Edit9) : stored(QStringLiteral("kcsl"));
        const Decimal kcjg = changed(Edit10) ? number(Edit10) : stored(QStringLiteral("kcjg"));
        ds.setValue(QStringLiteral("kcje"), (kcsl * kcjg).round2());
    }
    // Only an add stamps ztbj, so a modify keeps whatever the row already holds.
    if (adding())
        ds.setValue(QStringLiteral("ztbj"), QStringLiteral("打折"));
}
