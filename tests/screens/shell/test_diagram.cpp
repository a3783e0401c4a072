// The navigation diagram: its hot areas choose menu items (and so obey their permissions), the
// captions light up under the mouse, the top picture visits the web site, and the menu item that
// shows the diagram is ticked exactly while it exists.
#include "support/TestDb.h"

#include "data/Desktop.h"
#include "data/Messages.h"
#include "screens/shell/Maker.h"
#include "screens/shell/Udaohang1.h"
#include "screens/shell/Umain1.h"

#include <QAction>
#include <QEnterEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

QColor textColour(const QWidget *w) { return w->palette().color(QPalette::WindowText); }

void hover(QWidget *w, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(w, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
    }
}

}  // namespace

TEST(NavigationDiagram, EachCaptionAndDrawingChoosesItsMenuItemUnlessItIsDisabled)
{
    QHash<QString, QAction *> actions;
    QHash<QString, int> chosen;
    QObject owner;
    for (const char *name :
         {"actPurchase", "actInventory", "actConsumption", "actMembers", "actRedeem", "actWebSite"}) {
        auto *a = new QAction(&owner);
        const QString key = QString::fromLatin1(name);
        actions.insert(key, a);
        QObject::connect(a, &QAction::triggered, [&chosen, key] { ++chosen[key]; });
    }
    Fdaohang1 diagram([&](const QString &name) { return actions.value(name); });
    diagram.show();
    EXPECT_EQ(diagram.windowTitle(), QStringLiteral("业务导航图"));
    EXPECT_EQ(diagram.LabelBuild->text(), QStringLiteral("Build 2014.01.13"));

    const QHash<QString, QString> expected = {{"采购商品", "actPurchase"},
                                              {"商品类库存", "actInventory"},
                                              {"会员消费", "actConsumption"},
                                              {"会员资料", "actMembers"},
                                              {"兑换积分", "actRedeem"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QLabel *caption = diagram.caption(it.key());
        QWidget *drawing = diagram.drawingArea(it.key());
        ASSERT_TRUE(caption && drawing);
        chosen.clear();
        QTest::mouseClick(caption, Qt::LeftButton);
        QTest::mouseClick(drawing, Qt::LeftButton);
        EXPECT_EQ(chosen.value(it.value()), 2);
        EXPECT_EQ(chosen.size(), 1);  // nothing else

        // Purple under the mouse, the normal colour again when it leaves.
        EXPECT_EQ(textColour(caption), Fdaohang1::normalColour());
        hover(caption, true);
        EXPECT_EQ(textColour(caption), QColor(0x80, 0x00, 0x80));
        hover(caption, false);
        EXPECT_EQ(textColour(caption), Fdaohang1::normalColour());

        // Without the permission neither hot area does anything; given back, both work again.
        actions.value(it.value())->setEnabled(false);
        chosen.clear();
        QTest::mouseClick(caption, Qt::LeftButton);
        QTest::mouseClick(drawing, Qt::LeftButton);
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_FALSE(caption->isEnabled());
        actions.value(it.value())->setEnabled(true);
        QTest::mouseClick(caption, Qt::LeftButton);
        EXPECT_EQ(chosen.value(it.value()), 1);
    }

    // The top picture: a double click visits the web site, a single click does nothing.
    EXPECT_EQ(diagram.Image1->toolTip(), QStringLiteral("双点图片，打开官方网站"));
    chosen.clear();
    QTest::mouseClick(diagram.Image1, Qt::LeftButton);
    EXPECT_TRUE(chosen.isEmpty());
    QTest::mouseDClick(diagram.Image1, Qt::LeftButton);
    EXPECT_EQ(chosen.value("actWebSite"), 1);
}

TEST(NavigationDiagram, RealMenuItemsKeepTheOperatorsPermissionsAndTheTickFollowsTheWindow)
{
    TestDb t;
    Messages::Recorder messages;
    QStringList opened;
    Desktop::setOpener([&opened](Desktop::Target, const QString &what) {
        opened.append(what);
        return true;
    });
    // An operator who may see members but not purchase.
    t.db().exec(Sql("insert into yhsz (yhmc, yhmm) values (?, '')", {u"前台"}));
    t.db().exec(Sql("insert into quanxian (yh, qx) values (?, ?)", {u"前台", u"基本资料"}));
    t.dm->AQyhsz1.rebuild(Sql("select * from yhsz where yhmc=?", {u"前台"}));
    Fmain1 main;
    main.applyOperator();
    QAction *tick = main.action("actDiagram");
    EXPECT_FALSE(tick->isChecked());

    main.showDiagram();
    auto *diagram = qobject_cast<Fdaohang1 *>(main.findInner("Fdaohang1"));
    ASSERT_TRUE(diagram);
    EXPECT_TRUE(tick->isChecked());

    QTest::mouseClick(diagram->caption(QStringLiteral("采购商品")), Qt::LeftButton);
    EXPECT_EQ(main.findInner("Fcgfx1"), nullptr);
    QTest::mouseClick(diagram->drawingArea(QStringLiteral("会员资料")), Qt::LeftButton);
    EXPECT_NE(main.findInner("Fkh1"), nullptr);
    QTest::mouseDClick(diagram->Image1, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{Maker::webSite});

    // Choosing the item while the diagram is open brings the same one back, still ticked.
    tick->trigger();
    EXPECT_EQ(main.findInner("Fdaohang1"), diagram);
    EXPECT_TRUE(tick->isChecked());
    int diagrams = 0;
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList())
        diagrams += qobject_cast<Fdaohang1 *>(sub->widget()) ? 1 : 0;
    EXPECT_EQ(diagrams, 1);

    // Closed: destroyed and unticked; chosen again: a new one, ticked.
    qobject_cast<QMdiSubWindow *>(diagram->parentWidget())->close();
    EXPECT_FALSE(tick->isChecked());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.findInner("Fdaohang1"), nullptr);
    tick->trigger();
    EXPECT_NE(main.findInner("Fdaohang1"), nullptr);
    EXPECT_TRUE(tick->isChecked());
    Desktop::setOpener({});
}
