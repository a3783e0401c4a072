// The login dialog's checks and what a successful login leaves behind.
#include "support/TestDb.h"

#include "data/Messages.h"
#include "screens/shell/Udl1.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

TEST(Login, RefusesUntilNameAndExactPasswordMatch)
{
    TestDb t;
    // The stored password has a blank on each side, so the cases below can show that the
    // comparison neither trims blanks nor folds case.
    t.db().exec(Sql("insert into yhsz (yhmc, yhmm) values (?, ?)", {u"小王", " pw "}));
    Fdl1 login;
    ASSERT_TRUE(login.loadOperators());
    // The test database already holds one operator, so adding this one gives two names in the
    // list.
    EXPECT_EQ(login.ComboBox1->count(), 2);
    Messages::Recorder rec;

    login.ComboBox1->setCurrentText(u"小王"_qs);
    const struct {
        QString typed;
        QString message;
    } cases[] = {
        {"pw", u"用户密码不正确！"_qs},      // blanks count
        {" PW ", u"用户密码不正确！"_qs},    // and so does case
        {" pw ", QString()},
    };
    // Each case clears the recorder first, so the accepted password is expected to leave no
    // message at all and rec.last() is compared with an empty string.
    for (const auto &c : cases) {
        rec.clear();
        login.Edit1->setText(c.typed);
        QTest::keyClick(login.Edit1, Qt::Key_Return);
        EXPECT_EQ(rec.last(), c.message) << c.typed.toStdString();
    }
    // The last case, typed exactly as stored, is the one that accepts the dialog.
    EXPECT_EQ(login.result(), QDialog::Accepted);
    // A successful login narrows the operator dataset to the one row of the chosen name.
    Dataset &ops = DM1().AQyhsz1;
    ASSERT_EQ(ops.recordCount(), 1);
    EXPECT_EQ(ops.text("yhmc"), QStringLiteral("小王"));
}

TEST(Login, EmptyOperatorTableOffersOnlyCancel)
{
    TestDb t;
    t.db().exec(Sql("delete from yhsz"));
    Fdl1 login;
    ASSERT_TRUE(login.loadOperators());
    EXPECT_EQ(login.ComboBox1->count(), 0);
    Messages::Recorder rec;
    // With nothing to choose, the OK button is refused with a message rather than looking up an
    // empty name.
    login.SpeedButton1Click();
    EXPECT_EQ(rec.texts(), QStringList{u"请选择用户名称！"_qs});
    EXPECT_NE(login.result(), QDialog::Accepted);

    // A name that vanished after the list was filled.
    login.ComboBox1->addItem(u"幽灵"_qs);
    // The name is in the list but has no row, so the check fails when OK is pressed, not when the
    // list is loaded.
    login.SpeedButton1Click();
    EXPECT_EQ(rec.last(), QStringLiteral("该用户不存在！"));

    // Alt+F4 is swallowed; Esc is 取消.
    login.show();
    // A close request stands in for Alt+F4 here.
    login.close();
    EXPECT_TRUE(login.isVisible());
    QTest::keyClick(&login, Qt::Key_Escape);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.result(), QDialog::Rejected);
}

TEST(Login, EnterInTheNameListMovesToThePassword)
{
    TestDb t;
    Fdl1 login;
    login.loadOperators();
    login.show();
    // Qt tracks keyboard focus only in the active window, so the dialog is made active before
    // focus is set and checked.
    QApplication::setActiveWindow(&login);
    login.ComboBox1->setFocus();
    QTest::keyClick(login.ComboBox1, Qt::Key_Return);
    EXPECT_TRUE(login.Edit1->hasFocus());
    EXPECT_TRUE(login.hint->text().startsWith(u"系统管理员的默认密码"_qs));
    EXPECT_TRUE(login.hint->text().endsWith(Fdl1::initialAdminPassword));
}
