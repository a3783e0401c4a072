#include "screens/shell/Startup.h"

#include "data/DataModule.h"
#include "widgets/JpegImage.h"
#include "data/Messages.h"
#include "data/Paths.h"
#include "screens/shell/Udl1.h"
#include "screens/shell/Umain1.h"
#include "screens/shell/Uqd1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>
#include <QScreen>

namespace Startup {
namespace {
int splashPause = 1000;
}

void setSplashPause(int milliseconds) { splashPause = milliseconds; }

void installLanguage(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                 QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    const QImage icon = JpegImage::load(QStringLiteral(":/assets/about.jpg"));
    if (!icon.isNull())
        app.setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSize(10);
    app.setFont(font);
}

std::unique_ptr<DataModule> createDataModule()
{
    auto dm = std::make_unique<DataModule>(Paths::databaseFile());
    if (!dm->open()) {
        Messages::error(QStringLiteral("数据库文件丢失，软件无法运行，请重新复制本软件！"));
        return nullptr;
    }
    setDM1(dm.get());
    return dm;
}

int run(QApplication &app)
{
    installLanguage(app);

    auto splash = std::make_unique<Fqd1>();
    splash->showAndPaint();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < splashPause) {
        app.processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    QApplication::setApplicationDisplayName(QStringLiteral("悦客通软件美容美发版"));

    std::unique_ptr<DataModule> dm = createDataModule();
    if (!dm)
        return 1;
    auto main = std::make_unique<Fmain1>();
    splash->hide();
    splash.reset();
    if (!main->ok())
        return 1;

    {
        Fdl1 login;
        if (!login.loadOperators())
            return 1;
        if (login.exec() != QDialog::Accepted)
            return 0;
    }
    // Without a window manager "maximised" means nothing: fill the screen ourselves.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    const int code = app.exec();
    main.reset();
    setDM1(nullptr);
    return code;
}

}  // namespace Startup
