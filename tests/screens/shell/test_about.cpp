// The splash, the about dialog and the contact dialog: their texts, that the maker's web site
// opens from the picture and the site label, and that the buttons and Esc close them.
#include "data/Desktop.h"
#include "data/Paths.h"
#include "screens/shell/Maker.h"
#include "screens/shell/Ugy1.h"
#include "screens/shell/Ulianxi1.h"
#include "screens/shell/Uqd1.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What the window system delivers for a double click: press, release, double click, release.
void doubleClick(QWidget *widget)
{
    QTest::mousePress(widget, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton);
    QTest::mouseDClick(widget, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton);
}

class MakerDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Desktop::setOpener([this](Desktop::Target target, const QString &what) {
            opened.append({target, what});
            return true;
        });
    }
    void TearDown() override { Desktop::setOpener({}); }

    QList<QPair<Desktop::Target, QString>> opened;
    const QPair<Desktop::Target, QString> site{Desktop::Target::Url, Maker::webSite};
};

}  // namespace

TEST(Splash, ShowsThePictureBorderlessAndCentred)
{
    Fqd1 splash;
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    ASSERT_FALSE(splash.picture().isNull());
    EXPECT_EQ(splash.size(), splash.picture().size());
    splash.showAndPaint();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.frameGeometry().center(), splash.screen()->availableGeometry().center());
    const QImage shown = splash.grab().toImage();
    EXPECT_EQ(shown.pixel(260, 160), splash.picture().pixel(260, 160));
}

TEST_F(MakerDialogs, AboutOpensTheSiteFromPictureAndLink)
{
    Fgy1 dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("关于本软件"));
    EXPECT_EQ(dialog.LabelProduct->text(), QStringLiteral("悦客通软件__美容美发版"));
    EXPECT_EQ(dialog.LabelVersion->text(), QStringLiteral("版本信息：Build 2014.01.13"));
    EXPECT_EQ(dialog.Image1->toolTip(), QStringLiteral("双点图片，打开官方网站"));
    EXPECT_EQ(dialog.LabelSite->toolTip(), QStringLiteral("双点打开官方网站"));
    EXPECT_FALSE(dialog.Image1->pixmap().isNull());
    // The error log is named, so that the shop can send it with a problem report.
    EXPECT_EQ(dialog.LabelLog->text(),
              u"错误日志："_qs + QDir::toNativeSeparators(Paths::errorLogFile()));
    QStringList texts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text();
    for (const QString &text : {Maker::webSite, Maker::email, Maker::telephone, Maker::qq,
                                Maker::notice})
        EXPECT_TRUE(texts.contains(text)) << qPrintable(text);

    // The picture opens the site on a double click only.
    QTest::mouseClick(dialog.Image1, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    doubleClick(dialog.Image1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.last(), site);

    // The site label opens on a click; a double click opens it once, not twice.
    opened.clear();
    QTest::mouseClick(dialog.LabelSite, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
    doubleClick(dialog.LabelSite);
    EXPECT_EQ(opened, (QList<QPair<Desktop::Target, QString>>{site, site}));
}

TEST_F(MakerDialogs, AboutClosesWithEscAndOk)
{
    Fgy1 dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    dialog.show();
    EXPECT_EQ(dialog.BitBtn1->text(), QStringLiteral("确定"));
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MakerDialogs, ContactShowsThanksAndDetails)
{
    Flianxi1 dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("联系本软件"));
    EXPECT_EQ(dialog.LabelThanks->text().split(QLatin1Char('\n')),
              QStringList({QStringLiteral("感谢使用悦客通软件，我们的发展离不开您的支持。欢"),
                           QStringLiteral("迎您把软件使用过程中遇到的问题，或改进的意见及时反馈"),
                           QStringLiteral("给我们。")}));
    EXPECT_EQ(dialog.LabelSite->text(), Maker::webSite);
    EXPECT_EQ(dialog.LabelEmail->text(), Maker::email);
    EXPECT_EQ(dialog.LabelTelephone->text(), Maker::telephone);
    EXPECT_EQ(dialog.LabelQQ->text(), Maker::qq);

    QTest::mouseClick(dialog.LabelSite, Qt::LeftButton);
    EXPECT_EQ(opened, (QList<QPair<Desktop::Target, QString>>{site}));

    EXPECT_EQ(dialog.BitBtn1->text(), QStringLiteral("知道了"));
    EXPECT_EQ(dialog.BitBtn1->accessibleName(), QStringLiteral("知道了"));
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}
