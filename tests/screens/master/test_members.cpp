// The member list, the member dialog, the member query and the level dialogs: who may modify,
// the protected walk-in card, duplicates only when adding, birthdays across the year end, the
// optional filters, the level's discount, and balances that are no number.
#include "support/MasterTestSupport.h"
#include "support/TestDb.h"

#include "data/Clock.h"
#include "data/Messages.h"
#include "widgets/UPreview1.h"
#include "widgets/Udr1.h"
#include "screens/master/Ucxkh1.h"
#include "screens/master/Udj1.h"
#include "screens/master/Ukh1.h"
#include "screens/master/Utjdj1.h"
#include "screens/master/Utjkh1.h"
#include "data/Session.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QRegularExpression>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using Command = ListScreen::Command;

namespace {

// Inserts a member directly, with a fixed sex, level and opening date. The balance is given as
// text and goes through Decimal::parseOrZero; birthday, telephone and address default to empty
// strings.
void addMember(const QString &bm, const QString &mc, const char *ye = "0",
               const QString &csrq = {}, const QString &lxdh = {}, const QString &lxdz = {})
{
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into kh (bm, mc, xb, dj, ye, csrq, lxdh, lxdz, "
                                        "kkrq) values (?,?,'女','无卡顾客',?,?,?,?,'2020-01-01')"),
                         {bm, mc, Decimal::parseOrZero(ye), csrq, lxdh, lxdz}));
}

QString memberText(const QString &bm, const QString &column)
{
    Statement s(DM1().ADOC1, Sql(QStringLiteral("select ") + column
                                     + QStringLiteral(" from kh where bm=?"),
                                 {bm}));
    return s.next() ? s.text(0) : QStringLiteral("<none>");
}

// Reads the stored integer and wraps it with Decimal::fromRaw, so it compares in the same form as
// the expected Decimal. With no matching row the null result converts to 0.
Decimal memberDec(const QString &bm, const QString &column)
{
    return Decimal::fromRaw(
        DM1().ADOC1.scalar(Sql(QStringLiteral("select ") + column + QStringLiteral(" from kh where bm=?"),
                               {bm}))
            .toLongLong());
}

// This operator logged in: the screens read the operator from the session.
void logIn(const QString &name)
{
    // The insert happens only when no row already has that name, so logging in the same operator
    // twice adds no duplicate.
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into yhsz (yhmc, yhmm) select ?, '' where not "
                                        "exists (select 1 from yhsz where yhmc=?)"),
                         {name, name}));
    // The operator row exists and the operator dataset stands on it before the session begins from
    // the database.
    DM1().AQyhsz1.rebuild(Sql(QStringLiteral("select * from yhsz where yhmc=?"), {name}));
    session().beginFromDatabase(DM1(), name);
}

// Picks the row by where the card appears in column 0. The ASSERT inside this helper stops only
// the helper, not the calling test.
void selectCard(Fkh1 &list, const QString &bm)
{
    const QStringList cards = gridColumn(list, 0);
    ASSERT_TRUE(cards.contains(bm)) << bm.toStdString();
    list.grid()->selectRow(int(cards.indexOf(bm)));
}

}  // namespace

// Each case starts from a fresh database, so a login from one case does not carry into the next. A
// non-administrator, or no one logged in, is refused whatever state the list is in. The
// closed-list and empty-list messages are reached only by the administrator, so the rights test
// comes first.
TEST(MemberList, OnlyTheAdministratorMayModifyAndHeIsAskedBeforeAnythingElse)
{
    struct Case {
        const char16_t *operatorName;  // nullptr: nobody logged in
        enum { Closed, Empty, Rows } list;
        const char16_t *message;        // nullptr: the dialog opens
    };
    const Case cases[] = {
        {u"收银员", Case::Closed, u"对不起，你无权修改会员资料！"},
        {u"收银员", Case::Empty, u"对不起，你无权修改会员资料！"},
        {u"收银员", Case::Rows, u"对不起，你无权修改会员资料！"},
        {nullptr, Case::Rows, u"对不起，你无权修改会员资料！"},
        {u"系统管理员", Case::Closed, u"数据表未打开，请先查询！"},
        {u"系统管理员", Case::Empty, u"没有数据可修改，请先查询！"},
        {u"系统管理员", Case::Rows, nullptr},
    };
    for (const Case &c : cases) {
        TestDb t;
        addMember(QStringLiteral("A001"), QStringLiteral("李丽"));
        if (c.operatorName)
            logIn(QString::fromUtf16(c.operatorName));
        Messages::Recorder rec;
        Fkh1 list;
        list.show();
        // Empty is made by a query on a card that does not exist; Closed closes the members
        // dataset directly.
        if (c.list == Case::Empty)
            list.requery(Where().condition(QStringLiteral("bm=?"), {u"无此卡"}));
        else if (c.list == Case::Closed)
            DM1().AQkh1.close();
        else
            selectCard(list, QStringLiteral("A001"));
        const auto trace = QString::fromUtf16(c.operatorName ? c.operatorName : u"-")
                           + QString::number(int(c.list));
        if (c.message) {
            list.run(Command::Modify);
            // A double-click on a row goes through the same tests.
            if (c.list == Case::Rows)
                emit list.grid()->doubleClicked(list.model()->index(0, 0));
            ASSERT_FALSE(rec.entries().isEmpty()) << trace.toStdString();
            EXPECT_EQ(rec.entries()[0].kind, Messages::Kind::Warning);
            // Every recorded message, including the one from the double-click when there is one,
            // must be the same refusal text.
            for (const QString &text : rec.texts())
                EXPECT_EQ(text, QString::fromUtf16(c.message)) << trace.toStdString();
        } else {
            // Only the administrator on a listed row gets the dialog, titled for modifying and
            // loaded from the selected row.
            withModal<Ftjkh1>(
                [](Ftjkh1 &d) {
                    EXPECT_EQ(d.windowTitle(), QStringLiteral("修改会员资料"));
                    EXPECT_EQ(d.ST1->text(), QStringLiteral("修改"));
                    EXPECT_EQ(d.bm->text(), QStringLiteral("A001"));
                    EXPECT_EQ(d.mc->text(), QStringLiteral("李丽"));
                },
                [&] { list.run(Command::Modify); });
            EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
        }
    }
}

// The count 3 includes walk-in card "0" alongside the two members added here. The balance 150.5 is
// 120.5 + 30 + the walk-in card's 0.
TEST(MemberList, WalkInCardCanBeMarkedButNeitherModifiedNorDeleted)
{
    TestDb t;
    addMember(QStringLiteral("A001"), QStringLiteral("李丽"), "120.5");
    addMember(QStringLiteral("A002"), QStringLiteral("王芳"), "30");
    logIn(QStringLiteral("系统管理员"));
    Messages::Recorder rec;
    Fkh1 list;
    list.show();
    EXPECT_EQ(list.legendCaption()->text(), QStringLiteral("不可用会员"));
    EXPECT_EQ(list.countText(), QStringLiteral("3"));
    EXPECT_EQ(list.balanceText(), QStringLiteral("150.5"));

    selectCard(list, QStringLiteral("0"));
    list.run(Command::Modify);
    list.run(Command::Delete);
    EXPECT_EQ(rec.texts(), QStringList({QStringLiteral("不可修改默认顾客！"),
                                        QStringLiteral("不可删除默认顾客！")}));
    EXPECT_EQ(rowsIn("kh"), 3);

    // The state actions do not protect the walk-in card; a second mark is refused.
    rec.clear();
    // Marking a card unusable is not blocked for card "0". Its row, the first one listed, turns
    // red.
    list.actUnusable->trigger();
    EXPECT_EQ(memberText("0", "ztbj"), QStringLiteral("不可用"));
    EXPECT_EQ(list.model()->data(list.model()->index(0, 0), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));
    // The second unusable mark is refused and the first usable mark goes through. The second
    // usable mark is refused too, so two messages are recorded.
    list.actUnusable->trigger();
    list.actUsable->trigger();
    list.actUsable->trigger();
    EXPECT_EQ(rec.texts(), QStringList({QStringLiteral("“不可用”标记，无须修改！"),
                                        QStringLiteral("“可用”标记，无须修改！")}));
    EXPECT_EQ(memberText("0", "ztbj"), QStringLiteral("可用"));

    // Deleting another member asks first; the count and the balance follow the listed rows.
    rec.clear();
    // The first delete question is answered Cancel and the row stays. The second delete asks again
    // and removes A001.
    rec.answer(Messages::Answer::Cancel);
    selectCard(list, QStringLiteral("A001"));
    list.run(Command::Delete);
    EXPECT_EQ(rowsIn("kh"), 3);
    list.run(Command::Delete);
    EXPECT_EQ(rec.texts(), QStringList({QStringLiteral("确定要删除此会员么？"),
                                        QStringLiteral("确定要删除此会员么？")}));
    EXPECT_EQ(memberText("A001", "bm"), QStringLiteral("<none>"));
    // After the delete, the count and balance cover card "0" (balance 0) and A002 (30), so 2 and
    // 30.
    EXPECT_EQ(list.countText(), QStringLiteral("2"));
    EXPECT_EQ(list.balanceText(), QStringLiteral("30"));
}

// With the walk-in card, 45 added members make 46 rows, and the preview of them runs to two pages.
TEST(MemberList, PrintsTheMemberReportAndImportsMembers)
{
    TestDb t;
    for (int i = 1; i <= 45; ++i)
        addMember(QStringLiteral("P%1").arg(i), QStringLiteral("会员%1").arg(i));
    Messages::Recorder rec;
    Fkh1 list;
    list.show();
    withModal<FdyPreview1>([](FdyPreview1 &p) { EXPECT_EQ(p.pageCount(), 2); },
                           [&] { list.run(Command::Print); });
    // The import dialog opens from the extra button. Nothing is imported, so the count stays at
    // 46.
    withModal<Fdr1>([](Fdr1 &d) { EXPECT_EQ(d.windowTitle(), QStringLiteral("导入会员资料")); },
                    [&] { list.button(Command::Extra)->click(); });
    EXPECT_EQ(list.countText(), QStringLiteral("46"));
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
}

TEST(MemberDialog, AddsInSeriesAndRefusesATakenCardNumberOnlyWhenAdding)
{
    TestDb t;
    // The fixed clock decides the opening date stored for new members.
    Clock::fix(QDateTime(QDate(2024, 3, 8), QTime(10, 0)));
    addMember(QStringLiteral("A001"), QStringLiteral("李丽"));
    addMember(QStringLiteral("A002"), QStringLiteral("王芳"));
    Messages::Recorder rec;
    {
        Ftjkh1 d(EditDialog::Mode::Add, QStringLiteral("新增会员资料"));
        d.show();
        EXPECT_EQ(d.xb->currentText(), QStringLiteral("女"));
        EXPECT_EQ(d.dj->text(), QStringLiteral("无卡顾客"));
        EXPECT_EQ(d.zk->text(), QStringLiteral("1"));
        EXPECT_EQ(d.mc->text(), QStringLiteral("未知"));

        // " A001 " matches A001 once trimmed, so it is refused even though it was typed with
        // blanks.
        d.bm->setText(QStringLiteral(" A001 "));
        d.mc->setText(QStringLiteral("赵敏"));
        d.save();
        EXPECT_EQ(rec.texts(), QStringList(QStringLiteral("会员卡号不可重复！")));
        EXPECT_EQ(d.focusWidget(), d.mc);  // the name, not the card number
        EXPECT_EQ(rowsIn("kh"), 3);

        // A name of blanks reads "未知"; quotes and wildcards are stored as typed.
        rec.clear();
        // The card number holds a quote and both wildcards, and memberText finds it by exact value
        // below.
        d.bm->setText(QStringLiteral("B'1%_"));
        // The password is stored trimmed, as "88".
        d.mm->setText(QStringLiteral(" 88 "));
        d.mc->setText(QStringLiteral("  "));
        d.xb->setCurrentText(QStringLiteral("男"));
        d.ye->setText(QStringLiteral("50"));
        d.zjf->setText(QStringLiteral("3.5"));
        d.save();
        EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
        EXPECT_EQ(memberText("B'1%_", "mc"), QStringLiteral("未知"));
        EXPECT_EQ(memberText("B'1%_", "mm"), QStringLiteral("88"));
        EXPECT_EQ(memberText("B'1%_", "xb"), QStringLiteral("男"));
        // The opening date is the fixed day, not the 2020-01-01 that addMember writes.
        EXPECT_EQ(memberText("B'1%_", "kkrq"), QStringLiteral("2024-03-08"));
        EXPECT_EQ(memberText("B'1%_", "ztbj"), QStringLiteral("可用"));
        EXPECT_EQ(memberDec("B'1%_", "ye"), Decimal::fromInt(50));
        // The discount stays at the default 1 shown when the dialog opened.
        EXPECT_EQ(memberDec("B'1%_", "zk"), Decimal::fromInt(1));
        // Open for the next member: sex and level kept, the rest reset.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.bm->text(), QString());
        EXPECT_EQ(d.mm->text(), QString());
        EXPECT_EQ(d.mc->text(), QStringLiteral("未知"));
        EXPECT_EQ(d.ye->text(), QStringLiteral("0"));
        EXPECT_EQ(d.zjf->text(), QStringLiteral("0"));
        EXPECT_EQ(d.xb->currentText(), QStringLiteral("男"));
        EXPECT_EQ(d.dj->text(), QStringLiteral("无卡顾客"));
        EXPECT_EQ(d.focusWidget(), d.bm);
    }

    // Modifying takes another member's card number without a test and stamps today.
    Clock::fix(QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
    Dataset &ds = DM1().AQkh1;
    // AQkh1 stands on A002 before the dialog is built, so the dialog edits that row.
    ds.rebuild(Sql(QStringLiteral("select * from kh where bm='A002'")));
    Ftjkh1 d(EditDialog::Mode::Modify, QStringLiteral("修改会员资料"));
    d.show();
    d.bm->setText(QStringLiteral("A001"));
    d.save();
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
    EXPECT_FALSE(d.isVisible());
    // The first A001 still has its 2020-01-01 date, so exactly one A001 dated 2024-04-01 means the
    // renamed A002 was saved with today's date.
    EXPECT_EQ(DM1().ADOC1.scalar(Sql(QStringLiteral("select count(*) from kh where bm='A001' "
                                                    "and kkrq='2024-04-01'")))
                  .toLongLong(),
              1);
}

TEST(MemberDialog, ABalanceThatIsNoNumberIsNeverStored)
{
    struct Case {
        const char *typed;
        const char *shown;     // what the field holds after typing
        const char *stored;    // nullptr: refused
    };
    const Case cases[] = {
        {"12.345", "12.345", "12.35"},   // more than two decimals: rounded to two
        {"1.2.3", "1.23", "1.23"},       // one decimal point only
        {"1234567", "123456", "123456"}, // six characters at most
        {"-5", "5", "5"},                // no sign
        {"abc", "0", "0"},
        {".", ".", nullptr},
    };
    // A fresh database per case, so the walk-in card is the only row when a save is refused.
    for (const Case &c : cases) {
        TestDb t;
        Messages::Recorder rec;
        Ftjkh1 d(EditDialog::Mode::Add, QStringLiteral("新增会员资料"));
        d.show();
        d.bm->setText(QStringLiteral("C1"));
        // The text is typed key by key rather than set, so the field's input limits apply. For
        // example, "12.345" is shown whole but stored as 12.35, and "-5" loses its sign as it is
        // typed.
        d.ye->setFocus();
        d.ye->clear();
        QTest::keyClicks(d.ye, QString::fromLatin1(c.typed));
        EXPECT_EQ(d.ye->text(), QString::fromLatin1(c.shown)) << c.typed;
        d.save();
        if (c.stored) {
            EXPECT_TRUE(rec.entries().isEmpty()) << c.typed << rec.last().toStdString();
            EXPECT_EQ(memberDec("C1", "ye"), Decimal::parseOrZero(c.stored)) << c.typed;
        } else {
            EXPECT_EQ(rec.texts(), QStringList(QStringLiteral("卡内余额必须是有效的数字！")));
            EXPECT_EQ(d.focusWidget(), d.ye);
            // The refused "." stores nothing, leaving only the walk-in card.
            EXPECT_EQ(rowsIn("kh"), 1) << c.typed;  // the walk-in card only
        }
    }

    // A stored balance longer than the typing limit is shown whole and kept by a save.
    TestDb t;
    // 1234567.5 is longer than the six characters typing allows.
    addMember(QStringLiteral("D1"), QStringLiteral("周"), "1234567.5");
    DM1().AQkh1.rebuild(Sql(QStringLiteral("select * from kh where bm='D1'")));
    Ftjkh1 d(EditDialog::Mode::Modify, QStringLiteral("修改会员资料"));
    // The dialog is built on AQkh1 standing on D1 and shows the whole stored value. Saving leaves
    // it unchanged, so it is not cut to fit the typing limit.
    EXPECT_EQ(d.ye->text(), QStringLiteral("1234567.5"));
    d.save();
    EXPECT_EQ(memberDec("D1", "ye"), Decimal::parseOrZero("1234567.5"));
}

TEST(MemberDialog, ChoosingALevelCopiesItsDiscount)
{
    TestDb t;
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into dj (dj, zk) values ('金卡', ?)"),
                         {Decimal::parseOrZero("0.85")}));
    Messages::Recorder rec;
    Ftjkh1 d(EditDialog::Mode::Add, QStringLiteral("新增会员资料"));
    d.show();
    // Blanks the level and sets the discount to 1, so the save below is refused for the empty
    // level and focus goes to it.
    d.setLevel({}, QStringLiteral("1"));  // as the member picker opens it
    d.bm->setText(QStringLiteral("E1"));
    d.save();
    EXPECT_EQ(rec.texts(), QStringList(QStringLiteral("会员等级不可为空！")));
    EXPECT_EQ(d.focusWidget(), d.dj);

    // Enter on the empty level opens the level dialog; Enter in its grid chooses.
    withModal<Fdj1>(
        [](Fdj1 &levels) {
            EXPECT_EQ(levels.windowTitle(), QStringLiteral("会员等级设置"));
            // Two rows, the default level and 金卡; selecting row 1 picks 金卡.
            ASSERT_EQ(levels.model->rowCount(), 2);
            levels.DBGrid1->selectRow(1);
            QTest::keyClick(levels.DBGrid1, Qt::Key_Return);
        },
        [&] { QTest::keyClick(d.dj, Qt::Key_Return); });
    EXPECT_EQ(d.dj->text(), QStringLiteral("金卡"));
    EXPECT_EQ(d.zk->text(), QStringLiteral("0.85"));
    // Enter on an empty level opens the level dialog, but on a filled level it moves focus on
    // instead.
    QTest::keyClick(d.dj, Qt::Key_Return);  // filled: on to the contact field
    EXPECT_EQ(d.focusWidget(), d.lxdh);
    rec.clear();
    d.save();
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
    EXPECT_EQ(memberText("E1", "dj"), QStringLiteral("金卡"));
    EXPECT_EQ(memberDec("E1", "zk"), Decimal::parseOrZero("0.85"));
}

TEST(LevelDialog, DefaultLevelIsProtectedAndNamesAreUniqueWhenAdding)
{
    TestDb t;
    Messages::Recorder rec;
    Ftjkh1 member(EditDialog::Mode::Add, QStringLiteral("新增会员资料"));
    // The levels dialog is owned by a member dialog, as it is when opened from one.
    Fdj1 levels(member);
    levels.show();
    // The default level, the only row, is selected, so both modify and delete are refused.
    levels.modifyLevel();
    levels.deleteLevel();
    EXPECT_EQ(rec.texts(), QStringList({QStringLiteral("不可修改默认等级！"),
                                        QStringLiteral("不可删除默认等级！")}));
    rec.clear();
    {
        Ftjdj1 add(EditDialog::Mode::Add);
        add.show();
        // "银卡" is added and " 银卡 " is refused after trimming, giving exactly one message. The rate
        // field keeps 0.9 after the refusal.
        for (const char16_t *name : {u"银卡", u" 银卡 "}) {
            add.Edit1->setText(QString::fromUtf16(name));
            add.Edit2->setText(QStringLiteral("0.9"));
            add.save();
        }
        EXPECT_EQ(rec.texts(), QStringList(QStringLiteral("等级不可重复！")));
        EXPECT_EQ(add.Edit2->text(), QStringLiteral("0.9"));
        add.Edit2->clear();
        EXPECT_EQ(add.Edit2->text(), QStringLiteral("1"));  // an emptied rate means no discount
    }
    // The levels list shows the level added through the separate dialog: default plus 银卡.
    ASSERT_EQ(levels.model->rowCount(), 2);
    levels.DBGrid1->selectRow(1);
    rec.clear();
    // The question is confirmed and 银卡 is deleted, leaving only the default level.
    levels.deleteLevel();
    EXPECT_EQ(rec.texts(), QStringList(QStringLiteral("确定要删除此等级么？")));
    EXPECT_EQ(rowsIn("dj"), 1);
}

// Birthdays are stored as yyyyMMdd and matched on month and day. For example, tomorrow from
// 2023-12-31 is 01-01, so A0101 matches. From 2023-02-28, tomorrow is 03-01, so the 02-29 member
// does not match. "全部" lists every member, walk-in card first, in insertion order.
TEST(MemberQuery, BirthdaysMatchTodayTomorrowOrTheDayAfterAcrossTheYearEnd)
{
    struct Case {
        QDate today;
        const char16_t *choice;
        QStringList found;
    };
    const Case cases[] = {
        {QDate(2024, 2, 5), u"今天", {"A0205"}},
        {QDate(2024, 2, 4), u"明天", {"A0205"}},
        {QDate(2023, 12, 31), u"明天", {"A0101"}},
        {QDate(2023, 12, 30), u"后天", {"A0101"}},
        {QDate(2023, 12, 31), u"今天", {"A1231"}},
        {QDate(2024, 2, 28), u"明天", {"A0229"}},
        {QDate(2023, 2, 28), u"明天", {}},          // no 29 February that year: 1 March
        {QDate(2024, 2, 5), u"全部", {"0", "A0205", "A0101", "A1231", "A0229"}},
    };
    for (const Case &c : cases) {
        TestDb t;
        // The clock is fixed before the members are added, so "today" is the case's date.
        Clock::fix(QDateTime(c.today, QTime(12, 0)));
        addMember(QStringLiteral("A0205"), "a", "0", QStringLiteral("19810205"));
        addMember(QStringLiteral("A0101"), "b", "0", QStringLiteral("19900101"));
        addMember(QStringLiteral("A1231"), "c", "0", QStringLiteral("19791231"));
        addMember(QStringLiteral("A0229"), "d", "0", QStringLiteral("20000229"));
        Fkh1 list;
        Fcxkh1 query(list);
        query.ComboBox1->setCurrentText(QString::fromUtf16(c.choice));
        query.query();
        EXPECT_EQ(gridColumn(list, 0), c.found)
            << c.today.toString(Qt::ISODate).toStdString() << " "
            << QString::fromUtf16(c.choice).toStdString();
    }
}

// Balances are K1 10, K2 20 and K3 30, so 60 in total. Telephone "139" finds K2 and K3 for 50, and
// only K2 also has "东风" in its address, for 20.
TEST(MemberQuery, TelephoneAndAddressFilterOnlyWhenFilledAndMatchLiterally)
{
    struct Case {
        const char16_t *card, *tel, *addr;
        QStringList found;
        const char *balance;
    };
    const Case cases[] = {
        {u"", u"", u"", {"0", "K1", "K2", "K3"}, "60"},
        {u"", u"  ", u"", {"0", "K1", "K2", "K3"}, "60"},
        {u"", u"139", u"", {"K2", "K3"}, "50"},
        {u"", u"", u"东风", {"K1", "K2"}, "30"},
        {u"", u"139", u"东风", {"K2"}, "20"},
        {u"", u"", u"0%", {"K3"}, "30"},
        {u"'", u"", u"", {}, "0"},
        {u"K_", u"", u"", {}, "0"},
    };
    for (const Case &c : cases) {
        TestDb t;
        addMember(QStringLiteral("K1"), "a", "10", {}, QStringLiteral("1380000"),
                  QStringLiteral("东风路1号"));
        addMember(QStringLiteral("K2"), "b", "20", {}, QStringLiteral("1390000"),
                  QStringLiteral("东风路2号"));
        addMember(QStringLiteral("K3"), "c", "30", {}, QStringLiteral("1391111"),
                  QStringLiteral("100%好店"));
        Fkh1 list;
        Fcxkh1 query(list);
        query.Edit1->setText(QString::fromUtf16(c.card));
        query.Edit3->setText(QString::fromUtf16(c.tel));
        query.Edit4->setText(QString::fromUtf16(c.addr));
        const QString where = query.conditions().sql().text();
        const std::string trace = QString::fromUtf16(c.tel).toStdString() + "|"
                                  + QString::fromUtf16(c.addr).toStdString();
        // Card number and name are searched for whenever typed (an empty one matches every
        // row and adds nothing); telephone and address only when filled.
        EXPECT_EQ(where.contains("bm like"), !QString::fromUtf16(c.card).isEmpty()) << trace;
        // No case types a name, so the name never appears in the conditions.
        EXPECT_FALSE(where.contains("mc like")) << trace;
        // A telephone made only of blanks adds no condition, so it lists every row, like an empty
        // one.
        EXPECT_EQ(where.contains("lxdh"), !QString::fromUtf16(c.tel).trimmed().isEmpty()) << trace;
        EXPECT_EQ(where.contains("lxdz"), !QString::fromUtf16(c.addr).trimmed().isEmpty()) << trace;
        query.query();
        EXPECT_EQ(gridColumn(list, 0), c.found) << trace;
        EXPECT_EQ(list.balanceText(), QString::fromLatin1(c.balance)) << trace;
        EXPECT_EQ(list.countText(), QString::number(c.found.size())) << trace;
    }
}

TEST(MemberQuery, ConditionsComeInTheirFixedOrder)
{
    TestDb t;
    Clock::fix(QDateTime(QDate(2024, 5, 10), QTime(8, 0)));
    Fkh1 list;
    Fcxkh1 query(list);
    query.show();
    // The default date range runs from one month before the fixed day up to it: 2024-04-10 to
    // 2024-05-10.
    EXPECT_EQ(query.dateFrom()->date(), QDate(2024, 4, 10));
    EXPECT_EQ(query.dateTo()->date(), QDate(2024, 5, 10));
    query.Edit1->setText(QStringLiteral("A"));  // an empty card or name adds no condition
    query.Edit2->setText(QStringLiteral("B"));
    query.Edit3->setText(QStringLiteral("1"));
    query.Edit4->setText(QStringLiteral("2"));
    query.ComboBox1->setCurrentText(QStringLiteral("后天"));
    query.ComboBox2->setCurrentText(QStringLiteral("不可用"));
    query.dateCheck()->setChecked(true);
    const Sql sql = query.conditions().sql();
    QStringList columns;
    // Each condition is one line, and the column is taken as its second word.
    for (const QString &line : sql.lines())
        columns << QRegularExpression(QStringLiteral("^\\w+ (\\w+)")).match(line).captured(1);
    EXPECT_EQ(columns, QStringList({"bm", "mc", "lxdh", "lxdz", "csrq", "ztbj", "kkrq"}));
    // The first four bound values belong to the four text filters. From 2024-05-10, "后天" is 05-12,
    // matched as the end of a yyyyMMdd birthday by "%0512".
    EXPECT_EQ(sql.values().mid(4), QList<QVariant>({QStringLiteral("%0512"), QStringLiteral("不可用"),
                                                    QStringLiteral("2024-04-10"),
                                                    QStringLiteral("2024-05-10")}));
}

// Five screens are checked together, including both level dialogs.
TEST(MemberScreens, EveryControlHasAnAccessibleName)
{
    TestDb t;
    Fkh1 list;
    list.show();
    Ftjkh1 member(EditDialog::Mode::Add, QStringLiteral("新增会员资料"));
    Fcxkh1 query(list);
    Fdj1 levels(member);
    Ftjdj1 level(EditDialog::Mode::Add);
    for (QWidget *screen : std::initializer_list<QWidget *>{&list, &member, &query, &levels, &level})
        for (QWidget *w : screen->findChildren<QWidget *>()) {
            const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                                 || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                                 || qobject_cast<QTableView *>(w);
            // The editors inside a drop-down or a date picker are named by their owner.
            const bool inner = qobject_cast<QComboBox *>(w->parentWidget())
                               || qobject_cast<QAbstractSpinBox *>(w->parentWidget())
                               || qobject_cast<QAbstractItemView *>(w->parentWidget());
            // Spin boxes count as controls here, because the query screen's date fields are spin
            // boxes.
            if (control && !inner) {
                EXPECT_FALSE(w->accessibleName().isEmpty())
                    << screen->objectName().toStdString() << " " << w->metaObject()->className()
                    << " " << w->objectName().toStdString();
            }
        }
}
