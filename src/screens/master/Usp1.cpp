/*
 * Builds the goods list screen over AQsp1 and wires its commands. Import and add/modify go through
 * the goods editor, and query goes through the goods query dialog. A picture button is inserted
 * left of import, two pop-up actions set the discount flag ztbj of the current row, and a category
 * tree requeries the list when a category is chosen. DbError from loading the tree, requerying or
 * posting a flag is caught and shown as an error message.
 */
#include "screens/master/Usp1.h"

#include "data/DataModule.h"
#include "data/Db.h"
#include "data/Messages.h"
#include "widgets/Udr1.h"
#include "screens/master/GoodsCategoryTree.h"
#include "screens/master/Ucxsp1.h"
#include "screens/master/Utjsp1.h"
#include "screens/master/Utjsp2.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace {

// markNoDiscount compares the current flag against this value to skip a write that would change
// nothing.
const QString noDiscount = QStringLiteral("不打折");

// Centred on a square of the toolbar's picture size, so that the caption lines up with the
// captions of the other commands.
QIcon squareIcon(const QIcon &icon, int side)
{
    // The pixmap is rendered at the requested logical size, but it may come back smaller when the
    // icon has no image that large.
    const QPixmap pm = icon.pixmap(QSize(side, side));
    const QSizeF size = pm.deviceIndependentSize();
    // The icon already fills the square, so it needs no padding.
    if (size.width() >= side && size.height() >= side)
        return icon;
    // The buffer is in device pixels at the pixmap's ratio, so padding keeps high-DPI sharpness;
    // side 24 at ratio 2 gives 48x48 pixels.
    QPixmap square(QSize(side, side) * pm.devicePixelRatio());
    square.setDevicePixelRatio(pm.devicePixelRatio());
    square.fill(Qt::transparent);
    QPainter painter(&square);
    // The offset centres the smaller image: a 16x16 pixmap in a 24 square is drawn at (4, 4).
    painter.drawPixmap(QPointF((side - size.width()) / 2, (side - size.height()) / 2), pm);
    // Painting has to end before the pixmap is turned into the icon.
    painter.end();
    return QIcon(square);
}

}  // namespace

Fsp1::Fsp1(QWidget *parent) : ListScreen(DM1().AQsp1, QStringLiteral("商品资料"), parent)
{
    setObjectName(QStringLiteral("Fsp1"));
    resize(980, 560);
    useTableColumns();  // red "不打折" goods under the legend "不打折商品"
    setCountCaption(QStringLiteral("商品数："));
    addCommand(Command::Extra, QStringLiteral("导入"), [this] { importRecords(); });
    addRecordCommands();
    setDeleteQuestion(QStringLiteral("确定要删除此商品么？\n\n一旦删除，对应的库存也会删除  "));
    setReport(QStringLiteral("Fdysp1"));

    // The base has one place for a screen's own command; goods lists have two, "看图" stands
    // left of "导入".
    QToolButton *import = button(Command::Extra);
    BitBtnPicture = new QToolButton(import->parentWidget());
    BitBtnPicture->setObjectName(QStringLiteral("BitBtnPicture"));
    BitBtnPicture->setText(QStringLiteral("看图"));
    BitBtnPicture->setToolTip(QStringLiteral("看图"));
    BitBtnPicture->setAccessibleName(QStringLiteral("看图"));
    // The standard icon is padded to import's icon width, and the lines after it copy import's
    // icon size, style, auto-raise and minimum width so that the two buttons match.
    BitBtnPicture->setIcon(squareIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView),
                                      import->iconSize().width()));
    BitBtnPicture->setIconSize(import->iconSize());
    BitBtnPicture->setToolButtonStyle(import->toolButtonStyle());
    BitBtnPicture->setAutoRaise(true);
    BitBtnPicture->setMinimumWidth(import->minimumWidth());
    // The button is inserted at import's own index, which puts it just left of import; this
    // placement happens only when the bar's layout is a horizontal box.
    if (auto *bar = qobject_cast<QHBoxLayout *>(import->parentWidget()->layout()))
        bar->insertWidget(bar->indexOf(import), BitBtnPicture);
    connect(BitBtnPicture, &QToolButton::clicked, this, &Fsp1::viewPictures);

    // The flag commands join "删除" in the grid's pop-up menu.
    N2 = popupMenu()->addAction(QStringLiteral("改标记：不打折"));
    N3 = popupMenu()->addAction(QStringLiteral("改标记：打折"));
    // Each flag method rechecks the dataset itself, so the actions can stay enabled on an empty
    // list.
    connect(N2, &QAction::triggered, this, &Fsp1::markNoDiscount);
    connect(N3, &QAction::triggered, this, &Fsp1::markDiscount);

    // The category tree stands left of the grid.
    TreeView1 = new GoodsCategoryTree(this);
    placeBesideGrid(TreeView1);
    // If the tree fails to load, the error is reported and the screen still opens.
    try {
        TreeView1->reload();
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    connect(TreeView1, &GoodsCategoryTree::categoryChosen, this, &Fsp1::showCategory);
}

void Fsp1::showCategory(bool all, const QString &category)
{
    try {
        // When all is true every item is listed; otherwise only the items of category are listed,
        // under conditions built by the tree class.
        requery(GoodsCategoryTree::goodsWhere(all, category));
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}

// This is the shared precondition of both flag actions: the dataset must be open and on a row, and
// eof catches a cursor that has moved past the last row.
bool Fsp1::canMark()
{
    if (!dataset().isActive()) {
        Messages::warning(QStringLiteral("数据表未打开，请先查询！"), this);
        return false;
    }
    if (dataset().isEmpty() || dataset().eof()) {
        Messages::warning(QStringLiteral("没有项目可修改！"), this);
        return false;
    }
    return true;
}

void Fsp1::markNoDiscount()
{
    if (!canMark())
        return;
    // An item that is already not discounted gets a warning and no post. markDiscount has no such
    // check and posts even when the flag already reads 打折.
    if (dataset().text(QStringLiteral("ztbj")) == noDiscount) {
        Messages::warning(QStringLiteral("“不打折”标记，无须修改！"), this);
        return;
    }
    try {
        dataset().setValue(QStringLiteral("ztbj"), noDiscount);
        dataset().post();
    } catch (const DbError &e) {
        // Cancelling drops the pending edit, so a failed post does not leave the row in edit
        // state.
        dataset().cancel();
        Messages::error(e.message(), this);
    }
}

void Fsp1::markDiscount()
{
    if (!canMark())
        return;
    try {
        dataset().setValue(QStringLiteral("ztbj"), QStringLiteral("打折"));
        dataset().post();
    } catch (const DbError &e) {
        dataset().cancel();
        Messages::error(e.message(), this);
    }
}

void Fsp1::viewPictures()
{
    if (!guard(QStringLiteral("没有数据可看图，请先查询！")))
        return;
    Ftjsp2 viewer(QStringLiteral("sp"), this);
    viewer.exec();
}

void Fsp1::addRecord()
{
    Ftjsp1 dialog(EditDialog::Mode::Add, QStringLiteral("新增商品资料"), this);
    dialog.exec();
    refreshStatusFromRows();  // the count follows the items added
}

// Modifying leaves the row count unchanged, so unlike addRecord it does not refresh the status
// line.
void Fsp1::modifyRecord()
{
    Ftjsp1 dialog(EditDialog::Mode::Modify, QStringLiteral("修改商品资料"), this);
    dialog.exec();
}

void Fsp1::queryRecords()
{
    Fcxsp1 dialog(*this, QStringLiteral("sp"), this);
    dialog.exec();
}

// The 导入 button wired in the constructor also lands here; import runs through the shared import
// dialog with mark sp.
void Fsp1::importRecords() { Udr1::showImport(*this, QStringLiteral("sp")); }
