// Top-ups and withdrawals on a member's card, points redemption for gifts: what each save,
// un-audit and delete does to balances, points and gift stock, and that a failure half-way
// leaves nothing behind.
#include "support/AccountsFixture.h"

namespace {

// Returns the id of a posting expected to succeed; a refusal is recorded as a test failure with
// its text, and r.id is returned either way.
qint64 idOf(const PostResult &r)
{
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
    return r.id;
}

}  // namespace

// ---- top-ups -----------------------------------------------------------------------------------

TEST_F(Accounts, TopUpWithdrawalUnauditModifyAndDeleteMoveTheBalanceExactly)
{
    // The card holds 50 before this audited top-up of 200, so the balance becomes 250.
    const qint64 first = idOf(TopUps::add(db(), topUp("200")));
    EXPECT_EQ(balance(), amount("250"));
    // The row is saved audited with the member's name beside it, and the quotes in the remark come
    // back unchanged because the values are bound.
    EXPECT_EQ(text("select shbj || '|' || hymc || '|' || bz from czfx where id=?", {first}),
              QStringLiteral("已审核|李娟|现金 'O\"Neil'"));

    // A negative amount is a withdrawal through the same add: 250 - 80 = 170, and je keeps the
    // sign.
    const qint64 withdrawal = idOf(TopUps::add(db(), topUp("-80")));
    EXPECT_EQ(balance(), amount("170"));
    EXPECT_EQ(dec("select je from czfx where id=?", {withdrawal}), amount("-80"));

    EXPECT_TRUE(TopUps::checkUnaudit(db(), first).ok());
    // Un-auditing takes the 200 back off the card: 170 - 200 = -30, and a negative balance is
    // accepted.
    ASSERT_TRUE(TopUps::unaudit(db(), first).ok());
    EXPECT_EQ(balance(), amount("-30"));
    EXPECT_EQ(text("select shbj from czfx where id=?", {first}), QStringLiteral("未审核"));

    // Un-audited once only, also from a list that still shows it audited.
    const QStringList before = snapshot();
    // The check and the unaudit itself both answer AlreadyUnapplied as a warning, and the
    // unchanged snapshot shows the refused unaudit wrote nothing.
    for (const PostResult &r : {TopUps::checkUnaudit(db(), first), TopUps::unaudit(db(), first)}) {
        EXPECT_EQ(r.reason, TopUps::AlreadyUnapplied);
        EXPECT_EQ(r.message, QStringLiteral("数据已经反审！"));
        EXPECT_EQ(r.kind, Messages::Kind::Warning);
    }
    EXPECT_EQ(snapshot(), before);

    // Modifying the un-audited top-up saves 300 and applies it again: -30 + 300 = 270, with the
    // row audited once more.
    ASSERT_TRUE(TopUps::modify(db(), first, topUp("300")).ok());
    EXPECT_EQ(balance(), amount("270"));
    EXPECT_EQ(text("select shbj from czfx where id=?", {first}), QStringLiteral("已审核"));
    // Applied again, it cannot be modified a second time (that would count it twice).
    const PostResult again = TopUps::modify(db(), first, topUp("300"));
    // An audited top-up is refused for modifying, so the same 300 is never counted twice.
    EXPECT_EQ(again.reason, TopUps::AlreadyApplied);
    EXPECT_EQ(again.message, QStringLiteral("审核数据不可修改，请先反审！"));
    EXPECT_EQ(balance(), amount("270"));

    // Deleting never touches the balance, audited or not.
    ASSERT_TRUE(TopUps::remove(db(), first).ok());
    // The withdrawal's 80 comes back on un-audit: 270 + 80 = 350. The removes before and after
    // leave the card at 350.
    ASSERT_TRUE(TopUps::unaudit(db(), withdrawal).ok());
    EXPECT_EQ(balance(), amount("350"));
    ASSERT_TRUE(TopUps::remove(db(), withdrawal).ok());
    EXPECT_EQ(balance(), amount("350"));
    EXPECT_EQ(count("select count(*) from czfx"), 0);
    // Once the row is removed, un-auditing it answers RowMissing.
    EXPECT_EQ(TopUps::unaudit(db(), first).reason, TopUps::RowMissing);
}

TEST_F(Accounts, TopUpMovesFromTheStoredBalanceNotTheOneTheDialogShowed)
{
    // Another counter spends from the card between the dialog's look-up and the save.
    const auto shown = TopUps::findMember(db(), "8001");
    ASSERT_TRUE(shown);
    // The card falls from 50 to 20 after the look-up. The save adds 100 to the stored 20, giving
    // 120, not to the 50 that was shown.
    db().exec(Sql("update kh set ye = ye - ? where bm='8001'", {amount("30")}));
    ASSERT_TRUE(TopUps::add(db(), topUp("100")).ok());
    EXPECT_EQ(balance(), amount("120"));
}

TEST_F(Accounts, TopUpAmountAsTyped)
{
    struct Case {
        const char *typed;
        const char *saved;  // nullptr: refused
        TopUps::Reason reason;
        const char16_t *message;
    };
    // Typed amounts are rounded to two places (12.345 to 12.35, -12.344 to -12.34), and full-width
    // digits read as ordinary ones. "-" and 0.004 both come to zero and are refused as ZeroAmount,
    // while "", "." and "1-2" are NotANumber.
    const Case cases[] = {
        {"12.345", "12.35", TopUps::None, u""},
        {"-12.344", "-12.34", TopUps::None, u""},
        {"０.５", "0.5", TopUps::None, u""},  // full-width input method
        {"-", nullptr, TopUps::ZeroAmount, u"本次充款不可为零！"},
        {"0.004", nullptr, TopUps::ZeroAmount, u"本次充款不可为零！"},
        {"", nullptr, TopUps::NotANumber, u"本次充款必须是有效的数字！"},
        {".", nullptr, TopUps::NotANumber, u"本次充款必须是有效的数字！"},
        {"1-2", nullptr, TopUps::NotANumber, u"本次充款必须是有效的数字！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QStringList before = snapshot();
        const PostResult r = TopUps::add(db(), topUp(QString::fromUtf8(c.typed)));
        if (c.saved) {
            ASSERT_TRUE(r.ok()) << r.message.toStdString();
            EXPECT_EQ(dec("select je from czfx where id=?", {r.id}), amount(c.saved));
            // Removing leaves the balance alone, so each saved case removes its row and puts the
            // card back to 50 itself, and the next case starts from the same state.
            ASSERT_TRUE(TopUps::remove(db(), r.id).ok());
            db().exec(Sql("update kh set ye = ? where bm='8001'", {amount("50")}));
            continue;
        }
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(r.message, QString::fromUtf16(c.message));
        // Each amount refusal names je as the field to go back to, and the snapshot shows it saved
        // nothing.
        EXPECT_EQ(r.field, QStringLiteral("je"));
        EXPECT_EQ(snapshot(), before);
    }
    // normalizedAmount gives the same reading on its own: "-" reads as "0", and 12.345 is rounded
    // to 12.35.
    EXPECT_EQ(TopUps::normalizedAmount("-"), QStringLiteral("0"));
    EXPECT_EQ(TopUps::normalizedAmount("12.345"), QStringLiteral("12.35"));
}

TEST_F(Accounts, TopUpChecksInOrderAndSavesNothingOnRefusal)
{
    struct Case {
        TopUps::Entry entry;
        TopUps::Reason reason;
        const char16_t *message;
        const char *field;
    };
    TopUps::Entry noEmployee = topUp("10");
    noEmployee.jsr = "  ";
    // The checks run as member, then password, then amount, then employee. Member 9999 is refused
    // as missing even with a zero amount or a wrong password, and a wrong password wins over a
    // zero amount.
    const Case cases[] = {
        {topUp("10", "9999"), TopUps::NoMember, u"会员不可为空！", "hybm"},
        {topUp("0", "9999", "x"), TopUps::NoMember, u"会员不可为空！", "hybm"},
        {topUp("10", "8001", "12"), TopUps::WrongPassword, u"卡密码不正确，请重新录入！", "mm"},
        {topUp("0", "8001", "12"), TopUps::WrongPassword, u"卡密码不正确，请重新录入！", "mm"},
        {topUp("0"), TopUps::ZeroAmount, u"本次充款不可为零！", "je"},
        {noEmployee, TopUps::NoEmployee, u"经办人不可为空！", "jsr"},
    };
    const QStringList before = snapshot();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // check and add give the same reason, text, Info kind and field, so the dialog's early
        // check and the save cannot disagree.
        for (const PostResult &r : {TopUps::check(db(), c.entry), TopUps::add(db(), c.entry)}) {
            EXPECT_EQ(r.reason, c.reason);
            EXPECT_EQ(r.message, QString::fromUtf16(c.message));
            EXPECT_EQ(r.kind, Messages::Kind::Info);
            EXPECT_EQ(r.field, QLatin1String(c.field));
        }
    }
    EXPECT_EQ(snapshot(), before);

    // A blocked card is topped up like any other; so is the walk-in member (card "0").
    EXPECT_TRUE(TopUps::add(db(), topUp("15", "8002", "")).ok());
    // Card 8002 starts empty and takes 15 with an empty password.
    EXPECT_EQ(balance("8002"), amount("15"));
    const auto walkIn = TopUps::findMember(db(), "0");
    ASSERT_TRUE(walkIn);
    // The walk-in card "0" takes its own stored password from findMember, and its balance rises by
    // exactly 5.
    EXPECT_TRUE(TopUps::add(db(), topUp("5", "0", walkIn->mm)).ok());
    EXPECT_EQ(balance("0"), walkIn->ye + amount("5"));
}

TEST_F(Accounts, UnauditOfATopUpWhoseCardIsGoneOnlyChangesItsState)
{
    const qint64 id = idOf(TopUps::add(db(), topUp("20")));
    db().exec(Sql("delete from kh where bm='8001'"));
    // With card 8001 deleted there is nothing to take the 20 from. The unaudit still succeeds, and
    // only the row's state changes to 未审核.
    ASSERT_TRUE(TopUps::unaudit(db(), id).ok());
    EXPECT_EQ(text("select shbj from czfx where id=?", {id}), QStringLiteral("未审核"));
}

// ---- points redemption -----------------------------------------------------------------------

TEST_F(Accounts, RedemptionTakesPointsAndStockAndUnauditGivesBackExactly)
{
    // 120 points, 2 towels at 50: 100.00 taken, 20 left; stock 10 -> 8 valued at 2.5.
    const qint64 id = idOf(Redemptions::add(db(), redemption("Z01", "2")));
    // 2 towels at 50 points each take 100 of the 120 points, leaving 20.
    EXPECT_EQ(points(), amount("20"));
    EXPECT_EQ(giftStock("Z01"), amount("8"));
    // The stock value follows the quantity at 2.5 a unit: 8 x 2.5 = 20.
    EXPECT_EQ(giftValue("Z01"), amount("20"));
    EXPECT_EQ(text("select shbj || '|' || hymc || '|' || ppgg || '|' || dw from duihuan where id=?",
                   {id}),
              QStringLiteral("已审核|李娟|毛巾|条"));
    // bcjf keeps the points taken in all (2 x 50) and jfjs the points per unit.
    EXPECT_EQ(dec("select bcjf from duihuan where id=?", {id}), amount("100"));
    EXPECT_EQ(dec("select jfjs from duihuan where id=?", {id}), amount("50"));

    // Un-auditing returns exactly what was taken: 20 + 100 = 120 points, 8 + 2 = 10 towels, and 10
    // x 2.5 = 25 in value.
    ASSERT_TRUE(Redemptions::unaudit(db(), id).ok());
    EXPECT_EQ(points(), amount("120"));
    EXPECT_EQ(giftStock("Z01"), amount("10"));
    EXPECT_EQ(giftValue("Z01"), amount("25"));
    // A second unaudit is refused and gives no points back a second time.
    EXPECT_EQ(Redemptions::unaudit(db(), id).reason, Redemptions::AlreadyUnapplied);
    EXPECT_EQ(points(), amount("120"));

    // Modified to 1 comb of 10 points (1.5 of them: 15.00), it is applied again.
    Redemptions::Entry changed = redemption("Z03", "1.5");
    // The modified entry is applied on save: 120 - 15 = 105 points, and the combs go from 8 to
    // 6.5. The towels stay at 10 because the old lines were already returned.
    ASSERT_TRUE(Redemptions::modify(db(), id, changed).ok());
    EXPECT_EQ(points(), amount("105"));
    EXPECT_EQ(giftStock("Z03"), amount("6.5"));
    EXPECT_EQ(giftValue("Z03"), amount("8.13"));  // 6.5 x 1.25 = 8.125
    EXPECT_EQ(giftStock("Z01"), amount("10"));
    // After modify the redemption is audited again, so modifying it once more is refused as
    // AlreadyApplied.
    EXPECT_EQ(Redemptions::modify(db(), id, changed).reason, Redemptions::AlreadyApplied);

    // Deleting it restores nothing.
    ASSERT_TRUE(Redemptions::remove(db(), id).ok());
    // Deleting an audited redemption gives back neither points nor stock: 105 and 6.5 remain.
    EXPECT_EQ(points(), amount("105"));
    EXPECT_EQ(giftStock("Z03"), amount("6.5"));
}

TEST_F(Accounts, RedemptionChecksInOrder)
{
    Redemptions::Entry noEmployee = redemption("Z01", "1");
    noEmployee.jsr = "";
    Redemptions::Entry noGift = redemption("", "1");
    Redemptions::Entry tooMuchAndNoEmployee = redemption("Z01", "3");
    tooMuchAndNoEmployee.jsr = "";
    struct Case {
        Redemptions::Entry entry;
        Redemptions::Reason reason;
        const char16_t *message;
        const char *field;
    };
    // The order is member, points, employee, gift, quantity. 3 towels need 150 of 120 points, so
    // NotEnoughPoints is reported even when the employee is missing too. A quantity of "0" is
    // ZeroQuantity, but an empty one is NotANumber.
    const Case cases[] = {
        {redemption("Z01", "1", "9999"), Redemptions::NoMember, u"会员不可为空！", "hybm"},
        {redemption("Z01", "3"), Redemptions::NotEnoughPoints, u"积分不够，不可兑换！", "hybm"},
        {tooMuchAndNoEmployee, Redemptions::NotEnoughPoints, u"积分不够，不可兑换！", "hybm"},
        {noEmployee, Redemptions::NoEmployee, u"经办人不可为空！", "jsr"},
        {noGift, Redemptions::NoGift, u"品名规格型号不可为空！", "ppgg"},
        {redemption("Z01", "0"), Redemptions::ZeroQuantity, u"数量不可为0！", "sl"},
        {redemption("Z01", ""), Redemptions::NotANumber, u"兑换数量必须是有效的数字！", "sl"},
    };
    const QStringList before = snapshot();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // check and add answer alike, and add writes nothing, as the snapshot after the loop
        // shows.
        for (const PostResult &r :
             {Redemptions::check(db(), c.entry), Redemptions::add(db(), c.entry)}) {
            EXPECT_EQ(r.reason, c.reason);
            EXPECT_EQ(r.message, QString::fromUtf16(c.message));
            EXPECT_EQ(r.field, QLatin1String(c.field));
        }
    }
    EXPECT_EQ(snapshot(), before);
    // Exactly the points held is enough; stock may go below zero.
    EXPECT_TRUE(Redemptions::add(db(), redemption("Z02", "1.2")).ok());
    EXPECT_TRUE(points().isZero());
    setPoints("8002", "90");
    // 9 combs take Z03's stock from 8 to -1; no stock check stands in the way.
    EXPECT_TRUE(Redemptions::add(db(), redemption("Z03", "9", "8002")).ok());
    EXPECT_EQ(giftStock("Z03"), amount("-1"));
}

TEST_F(Accounts, RedemptionPointsComeFromTheStoredGiftNotTheDialog)
{
    // 50 points; the dialog computed 20 for two gifts of 10, then the gift became one of 100.
    setPoints("8001", "50");
    // The stale entry names Z02 by barcode, name and unit but still carries the comb's 10 points
    // per unit.
    Redemptions::Entry stale = redemption("Z03", "2");
    const Redemptions::Entry dearer = redemption("Z02", "2");
    stale.txm = dearer.txm;
    stale.ppgg = dearer.ppgg;
    stale.dw = dearer.dw;  // jfjs still the comb's 10
    const QStringList before = snapshot();
    // The points are worked out from the stored Z02 at 100 a unit: 2 x 100 = 200 is more than the
    // 50 held, so the save is refused and writes nothing.
    const PostResult r = Redemptions::add(db(), stale);
    EXPECT_EQ(r.reason, Redemptions::NotEnoughPoints);
    EXPECT_EQ(snapshot(), before);

    // Points spent at another counter since the dialog looked are counted too.
    setPoints("8001", "15");
    // Two combs need 20 of the 15 points now stored, so the save is refused and the points stay at
    // 15.
    EXPECT_EQ(Redemptions::add(db(), redemption("Z03", "2")).reason, Redemptions::NotEnoughPoints);
    EXPECT_EQ(points(), amount("15"));

    // What is saved is the stored gift's points per unit.
    setPoints("8001", "500");
    // With 500 points, the saved row takes jfjs 100 and bcjf 200 from the stored gift, leaving
    // 300.
    const qint64 id = idOf(Redemptions::add(db(), stale));
    EXPECT_EQ(dec("select jfjs from duihuan where id=?", {id}), amount("100"));
    EXPECT_EQ(dec("select bcjf from duihuan where id=?", {id}), amount("200"));
    EXPECT_EQ(points(), amount("300"));
    // pointsFor multiplies quantity by points per unit and rounds to two places: 12.5 x 0.33 =
    // 4.125, which becomes 4.13.
    EXPECT_EQ(Redemptions::pointsFor(amount("12.5"), amount("0.33")), amount("4.13"));
}

TEST_F(Accounts, RedemptionOfAVanishedGiftAndItsUnauditMirrorEachOther)
{
    Redemptions::Entry e = redemption("Z01", "2");
    db().exec(Sql("delete from zp where txm='Z01'"));
    // With Z01's row deleted, add writes a new one with quantity -2, price and value 0, and the
    // entry's 50 points a unit. The member is still charged 100.
    const qint64 id = idOf(Redemptions::add(db(), e));
    // Written again with the quantity taken, price and value 0.
    EXPECT_EQ(text("select sl || '|' || jg || '|' || je || '|' || jfjs from zp where txm='Z01'"),
              QStringLiteral("%1|0|0|%2").arg(amount("-2").raw()).arg(amount("50").raw()));
    // 120 - 100 = 20 points left.
    EXPECT_EQ(points(), amount("20"));

    // Un-auditing puts the 2 back into the re-created row, -2 + 2 = 0, with still exactly one row
    // for Z01. The 100 points return too.
    ASSERT_TRUE(Redemptions::unaudit(db(), id).ok());
    EXPECT_EQ(count("select count(*) from zp where txm='Z01'"), 1);
    EXPECT_TRUE(giftStock("Z01").isZero());  // no stock appears that was never taken
    EXPECT_EQ(points(), amount("120"));

    // A gift deleted after the redemption comes back with the quantity returned.
    const qint64 second = idOf(Redemptions::add(db(), redemption("Z02", "1")));
    // Z02 is deleted after the redemption, so un-auditing writes a fresh row holding only the
    // returned quantity 1, at price and value 0.
    db().exec(Sql("delete from zp where txm='Z02'"));
    ASSERT_TRUE(Redemptions::unaudit(db(), second).ok());
    EXPECT_EQ(text("select sl || '|' || jg || '|' || je from zp where txm='Z02'"),
              QStringLiteral("%1|0|0").arg(amount("1").raw()));
}

TEST_F(Accounts, RedemptionUnauditRefusedWhenTheMemberIsGone)
{
    const qint64 id = idOf(Redemptions::add(db(), redemption("Z01", "1")));
    // The member's code changes from 8001 to 8009, so the code the redemption saved finds no
    // member. The unaudit is refused with a warning and leaves everything as it was.
    db().exec(Sql("update kh set bm='8009' where bm='8001'"));
    const QStringList before = snapshot();
    const PostResult r = Redemptions::unaudit(db(), id);
    EXPECT_EQ(r.reason, Redemptions::MemberGone);
    EXPECT_EQ(r.message, QStringLiteral("会员资料不存在，不可反审！"));
    EXPECT_EQ(r.kind, Messages::Kind::Warning);
    EXPECT_EQ(snapshot(), before);
}

// ---- all or nothing ---------------------------------------------------------------------------

TEST_F(Accounts, AFailureHalfWayLeavesEverythingAsItWas)
{
    // This sets up one of each: audited documents to un-audit, and un-audited ones (held,
    // heldRedemption) to modify.
    const qint64 topUpId = idOf(TopUps::add(db(), topUp("40")));
    const qint64 redemptionId = idOf(Redemptions::add(db(), redemption("Z01", "1")));
    const qint64 held = idOf(TopUps::add(db(), topUp("5")));
    ASSERT_TRUE(TopUps::unaudit(db(), held).ok());
    const qint64 heldRedemption = idOf(Redemptions::add(db(), redemption("Z03", "1")));
    ASSERT_TRUE(Redemptions::unaudit(db(), heldRedemption).ok());

    // Each trigger lets the document's row be written and stops a later step.
    struct Case {
        const char *name;
        const char *trigger;
        std::function<PostResult()> post;
    };
    // Each trigger fires on a step after the document's own row: the card balance on kh, the audit
    // state on czfx or duihuan, the gift stock on zp, or the insert of a new zp row for the
    // unknown gift Z99.
    const Case cases[] = {
        {"top-up", "before update of ye on kh", [&] { return TopUps::add(db(), topUp("10")); }},
        {"top-up modify", "before update of ye on kh",
         [&] { return TopUps::modify(db(), held, topUp("10")); }},
        {"top-up unaudit", "before update of shbj on czfx",
         [&] { return TopUps::unaudit(db(), topUpId); }},
        {"redemption", "before update on zp",
         [&] { return Redemptions::add(db(), redemption("Z01", "1")); }},
        {"redemption of a vanished gift", "before insert on zp",
         [&] { Redemptions::Entry e = redemption("Z01", "1");
               e.txm = "Z99";
               return Redemptions::add(db(), e); }},
        {"redemption modify", "before update on zp",
         [&] { return Redemptions::modify(db(), heldRedemption, redemption("Z03", "1")); }},
        {"redemption unaudit", "before update of shbj on duihuan",
         [&] { return Redemptions::unaudit(db(), redemptionId); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // failWrites makes the writes named by c.trigger fail with the text 磁盘已满. stopFailing
        // lifts this after each case, so every case fails only at its own step.
        failWrites(db(), QStringLiteral("halfway"), QLatin1String(c.trigger),
                   QStringLiteral("磁盘已满"));
        const QStringList before = snapshot();
        const PostResult r = c.post();
        // The posting comes back as a database error that carries the raised text. The unchanged
        // snapshot shows that the row written before the failing step was undone along with it.
        EXPECT_TRUE(r.isDatabaseError());
        EXPECT_TRUE(r.message.contains(QStringLiteral("磁盘已满"))) << r.message.toStdString();
        EXPECT_EQ(snapshot(), before);
        stopFailing(db(), QStringLiteral("halfway"));
    }
}
