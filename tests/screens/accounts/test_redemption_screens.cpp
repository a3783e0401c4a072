// The redemption list, its dialog and query, driven through the real widgets.
#include "support/AccountsFixture.h"
#include "support/MasterTestSupport.h"

#include "screens/accounts/Ucxdui1.h"
#include "screens/accounts/Uduihuan1.h"
#include "screens/accounts/Utjdui1.h"
#include "screens/shell/Umain1.h"
#include "data/Messages.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

class RedemptionScreens : public Accounts {
protected:
    void SetUp() override
    {
        Accounts::SetUp();
        addEmployee(QStringLiteral("王敏"));
    }
    // Fills the redemption dialog's member code, handler, gift code and quantity. The gift code
    // field is cleared and then typed with key clicks so that it receives real key events, as an
    // operator's typing would. The other fields are set directly.
    static void fill(Ftjdui1 &d, const QString &bm, const QString &txm, const QString &sl)
    {
        d.Edit1->setText(bm);
        d.Edit3->setText(QStringLiteral("王敏"));
        d.Edit4->clear();
        QTest::keyClicks(d.Edit4, txm);
        d.Edit8->setText(sl);
    }
    // Records each message shown and answers questions. An answer queued with answer() is used by
    // the next question only: below, the first trigger is cancelled and the second goes ahead.
    Messages::Recorder messages;
};

TEST_F(RedemptionScreens, RedeemUnauditAndModifyThroughTheScreens)
{
    Fmain1 w;
    // Rebuilds the operator query to the administrator's row before applyOperator reads it, so the
    // shell runs as that operator when actRedeem is triggered.
    DM1().AQyhsz1.rebuild(Sql("select * from yhsz where yhmc=?", {u"系统管理员"}));
    w.applyOperator();
    w.action(QStringLiteral("actRedeem"))->trigger();
    auto *list = qobject_cast<Fduihuan1 *>(w.findInner(QStringLiteral("Fduihuan1")));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("积分兑换赠品"));
    EXPECT_EQ(gridTitles(*list).join(','),
              QStringLiteral("审核,日期,编码,赠品名称,单位,数量,扣分基数,本次扣分,会员卡号,会员姓名,经办人,备注"));
    EXPECT_EQ(list->noteLabel()->text(), QStringLiteral("默认显示当天兑换"));
    EXPECT_EQ(list->legendCaption()->text(), QStringLiteral("未审核数据"));

    withModal<Ftjdui1>(
        [&](Ftjdui1 &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("新增兑换赠品"));
            // The member starts with 120 points, as Edit11 shows. Two of gift Z01 come to 100.00
            // points, which is 50 each.
            fill(d, "8001", "Z01", "2");
            EXPECT_EQ(d.Edit2->text(), QStringLiteral("李娟"));
            EXPECT_EQ(d.Edit11->text(), QStringLiteral("120"));
            EXPECT_EQ(d.Edit5->text(), QStringLiteral("毛巾"));
            EXPECT_EQ(d.Edit6->text(), QStringLiteral("条"));
            EXPECT_EQ(d.Edit9->text(), QStringLiteral("100.00"));
            d.save();
            // Open for the next gift of the same member, with the points left.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.Edit1->text(), QStringLiteral("8001"));
            // 120 − 100 leaves 20 points, and the gift fields are cleared for the next code.
            EXPECT_EQ(d.Edit11->text(), QStringLiteral("20"));
            EXPECT_TRUE(d.Edit5->text().isEmpty());
            EXPECT_EQ(d.Edit9->text(), QStringLiteral("0"));
            EXPECT_EQ(d.focusWidget(), d.Edit4);
            // 3 of them would need 150 points.
            fill(d, "8001", "Z01", "3");
            d.save();
            EXPECT_EQ(messages.last(), QStringLiteral("积分不够，不可兑换！"));
            EXPECT_EQ(d.focusWidget(), d.Edit1);
        },
        [&] { list->run(ListScreen::Command::Add); });
    // Only the first save was applied: 120 − 100 = 20 points, and Z01 stock fell from 10 to 8. The
    // refused save of three changed nothing.
    EXPECT_EQ(points(), amount("20"));
    EXPECT_EQ(giftStock("Z01"), amount("8"));
    ASSERT_EQ(list->dataset().recordCount(), 1);
    // Both totals sum the rows the list shows, here the single saved row.
    EXPECT_EQ(list->totalText(QStringLiteral("sl")), QStringLiteral("2"));
    EXPECT_EQ(list->totalText(QStringLiteral("bcjf")), QStringLiteral("100"));

    // "反审核" from the grid's menu asks first, then gives points and gifts back.
    QAction *unaudit = nullptr;
    for (QAction *a : list->popupMenu()->actions())
        if (a->text() == QStringLiteral("反审核"))
            unaudit = a;
    ASSERT_TRUE(unaudit);
    // Cancel answers only the first confirmation, so points stay at 20. The second trigger gives
    // back 100 points (20 → 120) and two gifts (8 → 10). The third finds the row already unaudited
    // and only reports that.
    messages.answer(Messages::Answer::Cancel);
    unaudit->trigger();
    EXPECT_EQ(points(), amount("20"));
    unaudit->trigger();
    EXPECT_EQ(points(), amount("120"));
    EXPECT_EQ(giftStock("Z01"), amount("10"));
    unaudit->trigger();
    EXPECT_EQ(messages.last(), QStringLiteral("数据已经反审！"));

    // Modified: the stored row is shown as it was, then changed to one umbrella.
    withModal<Ftjdui1>(
        [&](Ftjdui1 &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("修改兑换赠品"));
            EXPECT_EQ(d.Edit5->text(), QStringLiteral("毛巾"));
            EXPECT_EQ(d.Edit8->text(), QStringLiteral("2"));
            EXPECT_EQ(d.Edit9->text(), QStringLiteral("100.00"));
            fill(d, "8001", "Z02", "1");
            // One Z02 costs 100 points, the same as two Z01, so the points field still reads
            // 100.00.
            EXPECT_EQ(d.Edit9->text(), QStringLiteral("100.00"));
            d.save();
            EXPECT_FALSE(d.isVisible());
        },
        [&] { list->run(ListScreen::Command::Modify); });
    // Saving the modified, unaudited row applies it again: 120 − 100 = 20 points. Z02 stock drops
    // from 5 to 4, while Z01 keeps the 10 it got back.
    EXPECT_EQ(points(), amount("20"));
    EXPECT_EQ(giftStock("Z02"), amount("4"));
    EXPECT_EQ(giftStock("Z01"), amount("10"));
    EXPECT_EQ(list->dataset().text(QStringLiteral("ppgg")), QStringLiteral("雨伞"));
}

TEST_F(RedemptionScreens, PointsFollowTheGiftAsWellAsTheQuantity)
{
    // With 50 points, two Z03 at 10 each (20.00) would fit, but any Z02 at 100 points does not.
    setPoints("8001", "50");
    Fduihuan1 list;
    list.show();
    withModal<Ftjdui1>(
        [&](Ftjdui1 &d) {
            fill(d, "8001", "Z03", "2");
            EXPECT_EQ(d.Edit9->text(), QStringLiteral("20.00"));
            // A dearer gift chosen after the quantity: its own points show, and the save refuses.
            d.Edit4->setText("Z02");
            EXPECT_EQ(d.Edit7->text(), QStringLiteral("100"));
            EXPECT_EQ(d.Edit9->text(), QStringLiteral("200.00"));
            d.save();
            EXPECT_EQ(messages.last(), QStringLiteral("积分不够，不可兑换！"));
            // A code no gift has clears the gift.
            d.Edit4->setText("Z9");
            EXPECT_TRUE(d.Edit5->text().isEmpty());
            EXPECT_EQ(d.Edit9->text(), QStringLiteral("0.00"));
            d.save();
            EXPECT_EQ(messages.last(), QStringLiteral("品名规格型号不可为空！"));
            EXPECT_EQ(d.focusWidget(), d.Edit5);
        },
        [&] { list.run(ListScreen::Command::Add); });
    // Nothing was saved: the points, the redemption rows and the Z02 stock are as they were before
    // the dialog.
    EXPECT_EQ(points(), amount("50"));
    EXPECT_EQ(rowsIn("duihuan"), 0);
    EXPECT_EQ(giftStock("Z02"), amount("5"));
}

TEST_F(RedemptionScreens, QueryByStateAndGift)
{
    // One redemption is unaudited and the other is left audited, so the state filter can separate
    // them.
    const qint64 a = Redemptions::add(db(), redemption("Z01", "1")).id;
    ASSERT_TRUE(Redemptions::add(db(), redemption("Z03", "2")).ok());
    ASSERT_TRUE(Redemptions::unaudit(db(), a).ok());
    Fduihuan1 list;
    list.show();
    ASSERT_EQ(list.dataset().recordCount(), 2);
    withModal<Fcxdui1>(
        [&](Fcxdui1 &q) {
            q.ComboBox1->setCurrentIndex(2);  // 已审核
            q.Edit3->setText(QStringLiteral("梳"));
            q.query();
        },
        [&] { list.run(ListScreen::Command::Query); });
    ASSERT_EQ(list.dataset().recordCount(), 1);
    EXPECT_EQ(list.dataset().text(QStringLiteral("txm")), QStringLiteral("Z03"));
    EXPECT_EQ(list.totalText(QStringLiteral("sl")), QStringLiteral("2"));
    // Two Z03 at 10 points each total 20.
    EXPECT_EQ(list.totalText(QStringLiteral("bcjf")), QStringLiteral("20"));
}
