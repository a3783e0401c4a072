// Remembered layouts: an inner window comes back at the place and size it was closed at, with
// the column widths the user dragged; a window's splitter and size the same; widths follow their
// fields, and nonsense in the settings file is ignored.
#include "support/TestDb.h"
#include "widgets/ListScreen.h"
#include "widgets/WindowLayout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QSplitter>
#include <QTest>

namespace {

QSettings layouts()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ykt"),
                     QStringLiteral("layouts"));
}

class Suppliers : public ListScreen {
public:
    Suppliers(Dataset &ds, const QList<GridColumn> &columns) : ListScreen(ds, QStringLiteral("厂商资料"))
    {
        setObjectName(QStringLiteral("Fghs1"));
        setColumns(columns);
        setCountCaption(QStringLiteral("厂商数："));
        addCommand(Command::Close);
    }
};

const QList<GridColumn> nameThenContact = {{QStringLiteral("厂商名称"), QStringLiteral("mc")},
                                           {QStringLiteral("联系人"), QStringLiteral("lxr")}};

// Opens the list in the area as the main window opens an inner window.
Suppliers *open(QMdiArea &area, Dataset &ds, const QList<GridColumn> &columns = nameThenContact)
{
    auto *list = new Suppliers(ds, columns);
    list->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = area.addSubWindow(list);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    QCoreApplication::processEvents();
    return list;
}

QMdiSubWindow *frame(QWidget *w) { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); }

void closeList(Suppliers *list)
{
    QPointer<QMdiSubWindow> sub = frame(list);
    list->run(ListScreen::Command::Close);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
}

}  // namespace

TEST(Layouts, AnInnerWindowComesBackWhereItWasClosedWithItsColumnWidths)
{
    layouts().clear();
    TestDb t;
    QMdiArea area;
    area.resize(1200, 800);
    area.show();

    Suppliers *list = open(area, t.dm->AQghs1);
    frame(list)->setGeometry(130, 90, 700, 420);
    list->grid()->setColumnWidth(0, 240);
    closeList(list);

    list = open(area, t.dm->AQghs1);
    EXPECT_EQ(frame(list)->geometry(), QRect(130, 90, 700, 420));
    EXPECT_EQ(list->grid()->columnWidth(0), 240);
    EXPECT_EQ(list->grid()->columnWidth(1), nameThenContact.at(1).width);

    // Maximized, it opens maximized; the size it had before stays saved for later.
    frame(list)->showMaximized();
    closeList(list);
    list = open(area, t.dm->AQghs1);
    EXPECT_TRUE(frame(list)->isMaximized());
    frame(list)->showNormal();
    EXPECT_EQ(frame(list)->geometry(), QRect(130, 90, 700, 420));
    closeList(list);

    // A main window smaller than last time keeps the whole window within reach.
    area.resize(600, 400);
    list = open(area, t.dm->AQghs1);
    EXPECT_TRUE(area.viewport()->rect().contains(frame(list)->geometry()));
    closeList(list);
}

TEST(Layouts, WidthsFollowTheirFieldsAndNonsenseIsIgnored)
{
    layouts().clear();
    TestDb t;
    QMdiArea area;
    area.resize(1200, 800);
    area.show();

    Suppliers *list = open(area, t.dm->AQghs1);
    list->grid()->setColumnWidth(0, 210);  // mc
    list->grid()->setColumnWidth(1, 150);  // lxr
    closeList(list);

    // The columns in another order (a later version of the screen): each keeps its own width.
    const QList<GridColumn> swapped = {nameThenContact.at(1), nameThenContact.at(0)};
    list = open(area, t.dm->AQghs1, swapped);
    EXPECT_EQ(list->grid()->columnWidth(0), 150);
    EXPECT_EQ(list->grid()->columnWidth(1), 210);
    // A column hidden when the window closes keeps the width it had while shown.
    list->grid()->setColumnHidden(0, true);
    closeList(list);
    EXPECT_EQ(layouts().value("Fghs1/columns/DBGrid1/lxr").toInt(), 150);

    for (const char *bad : {"abc", "0", "-40", "999999"}) {
        SCOPED_TRACE(bad);
        layouts().setValue("Fghs1/columns/DBGrid1/mc", QString::fromLatin1(bad));
        layouts().setValue("Fghs1/frame", QString::fromLatin1(bad));
        list = open(area, t.dm->AQghs1);
        EXPECT_EQ(list->grid()->columnWidth(0), nameThenContact.at(0).width);
        EXPECT_TRUE(area.viewport()->rect().contains(frame(list)->geometry()));
        closeList(list);
    }
}

TEST(Layouts, AWindowKeepsItsSizeAndSplitter)
{
    layouts().clear();
    auto make = [] {
        auto *d = new QDialog;
        d->setObjectName(QStringLiteral("Fpicker"));
        auto *split = new QSplitter(d);
        split->setObjectName(QStringLiteral("Body"));
        split->addWidget(new QLabel(QStringLiteral("类别"), split));
        split->addWidget(new QLabel(QStringLiteral("商品"), split));
        (new QHBoxLayout(d))->addWidget(split);
        d->resize(500, 300);
        WindowLayout::keep(d);
        return d;
    };
    std::unique_ptr<QDialog> d(make());
    d->show();
    d->resize(640, 380);
    auto *split = d->findChild<QSplitter *>();
    split->setSizes({120, 500});
    const QList<int> sizes = split->sizes();
    d->hide();
    d.reset(make());
    d->show();
    EXPECT_EQ(d->size(), QSize(640, 380));
    EXPECT_EQ(d->findChild<QSplitter *>()->sizes(), sizes);
}
