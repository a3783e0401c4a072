// The supplier and employee lists as the main window opens them: menu item and toolbar button,
// caption, grid titles, command buttons, count panel; Esc closes the list and its dataset.
#include "support/MasterTestSupport.h"
#include "support/TestDb.h"

#include "data/Messages.h"
#include "screens/shell/Umain1.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// AQyhsz1 is narrowed to the one operator row named 系统管理员 before Fmain1 is built, so applyOperator
// has that operator to apply when the window sets itself up.
TEST(MasterLists, OpenFromTheMainWindowAndCloseWithEsc)
{
    TestDb t;
    Messages::Recorder rec;
    DM1().AQyhsz1.rebuild(Sql("select * from yhsz where yhmc=?", {u"系统管理员"}));
    Fmain1 w;
    w.applyOperator();
    w.show();
    // The window is made active and awaited, so that focus and the Esc key sent later reach the
    // list's grid inside it.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct {
        const char *action;
        const char *form;
        const char *caption;
        const char *titles;
        const char *buttons;
        const char *countCaption;
        Dataset *dataset;
    } lists[] = {
        {"actSuppliers", "Fghs1", "厂商资料",
         "名称,联系人,联系方式,传真号码,联系地址,邮政编码,开户银行,银行帐号,备注",
         "导入,新增,修改,删除,查询,打印,导出,关闭", "厂商数：", &DM1().AQghs1},
        {"actEmployees", "Fyg1", "员工资料",
         "姓名,性别,职务,部门,电话,住址,基本工资,身份证号,备注", "新增,修改,删除,导出,关闭",
         "员工数：", &DM1().AQyg1},
    };
    // Each entry is opened through its action, checked and closed with Esc before the next one is
    // opened, so findInner looks for one list at a time.
    for (const auto &l : lists) {
        SCOPED_TRACE(l.form);
        w.action(QString::fromLatin1(l.action))->trigger();
        auto *list = qobject_cast<ListScreen *>(w.findInner(QString::fromLatin1(l.form)));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->windowTitle(), QString::fromUtf8(l.caption));
        EXPECT_EQ(gridTitles(*list).join(','), QString::fromUtf8(l.titles));
        QStringList buttons;
        // Only buttons visible to the list are counted, in the order findChildren returns them, so
        // buttons the list keeps hidden do not appear in the joined caption string.
        for (auto *b : list->findChildren<QToolButton *>())
            if (b->isVisibleTo(list))
                buttons << b->accessibleName();
        EXPECT_EQ(buttons.join(','), QString::fromUtf8(l.buttons));
        EXPECT_EQ(list->findChild<QLabel *>("StatusPanel0")->text(), QString::fromUtf8(l.countCaption));
        // Nothing is added to either table after TestDb, so the count beside the caption reads 0.
        EXPECT_EQ(list->countText(), QStringLiteral("0"));
        EXPECT_TRUE(l.dataset->isActive());

        list->grid()->setFocus();
        QTest::keyClick(list->grid(), Qt::Key_Escape);
        // Deferred deletions are flushed so that a list removed through deleteLater on closing is
        // gone before findInner is asked for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w.findInner(QString::fromLatin1(l.form)), nullptr);
        EXPECT_FALSE(l.dataset->isActive());
    }
    // The toolbar's 厂商资料 chooses the same menu item.
    auto *tb = w.findChild<QToolButton *>("tb_actSuppliers");
    ASSERT_TRUE(tb);
    tb->click();
    EXPECT_TRUE(qobject_cast<ListScreen *>(w.findInner("Fghs1")));
}
