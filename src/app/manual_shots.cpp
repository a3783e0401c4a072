// Build tool: draws the operating manual's pictures from the real screens, on a small demo shop
// made in a temporary folder. scripts/screenshot runs it under Xvfb.
// Usage: ykt_manual_shots <demo shop .sql> <output folder>
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/DbBuilder.h"
#include "data/Paths.h"
#include "data/Sql.h"
#include "screens/admin/Ubeifen1.h"
#include "screens/admin/Uyhsz1.h"
#include "screens/shell/Startup.h"
#include "screens/shell/Udl1.h"
#include "screens/shell/Umain1.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

// Runs a nested event loop for ms milliseconds, so pending paints, layouts and timers (the dismiss
// timer among them) run before the caller goes on.
void settle(int ms = 400)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits the default 400 ms first, so the grab shows a painted screen; writes folder/name.png and
// prints its path on standard output, flushed so the calling script sees each picture as it is
// made.
bool save(QWidget *w, const QString &folder, const QString &name)
{
    settle();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    std::fflush(stdout);
    return true;
}

// Reads the whole script, puts today's date from Clock in ISO form and in single quotes wherever
// ":today" stands, so the demo rows fall relative to the day of the run, and runs every statement
// in one sqlite3_exec. False when the file cannot be read or a statement fails.
bool runDemo(const QString &database, const QString &scriptFile)
{
    QFile f(scriptFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString script = QString::fromUtf8(f.readAll());
    script.replace(QStringLiteral(":today"),
                   QLatin1Char('\'') + Clock::today().toString(Qt::ISODate) + QLatin1Char('\''));
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(database).constData(), &db);
    char *error = nullptr;
    // sqlite3_exec stops at the first failing statement; error is set by SQLite and freed below on
    // either path.
    const bool ok = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "demo shop: %s\n", error);
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: ykt_manual_shots <demo shop .sql> <output folder>\n");
        // Exit codes: 2 for wrong arguments, 1 when the shop cannot be made or a picture fails, 0
        // otherwise.
        return 2;
    }
    const QString demo = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    MessageBoxes::install();
    Startup::installLanguage(app);

    QTemporaryDir shop;
    // The program folder is set before Paths::databaseFile() is asked for below, so the database
    // is made inside the temporary folder, which is removed when shop goes out of scope.
    Paths::setProgramDir(shop.path());
    QDir(shop.path()).mkdir(QStringLiteral("数据备份库"));
    QString why;
    if (!DbBuilder::createDatabase(Paths::databaseFile(), &why) || !runDemo(Paths::databaseFile(), demo)) {
        // why is filled only by createDatabase; a failing script has already printed its own
        // message.
        std::fprintf(stderr, "demo shop: %s\n", qPrintable(why));
        return 1;
    }
    auto dm = Startup::createDataModule();
    if (!dm)
        return 1;

    // A dialog that appears while a screen opens is answered with its default button, or
    // cancelled: the picture shows the screen, not the question. The picture
    // shows the screen, not the question.
    // Each dialog is answered once: its answer may take a while (a nested event loop).
    QTimer dismiss;
    // Clicking a default button can start a nested event loop in which the same dialog is still
    // the active modal one; this set keeps it from being answered twice, and an entry leaves on
    // destroyed so a later dialog at the same address is answered.
    QSet<QObject *> answered;
    QObject::connect(&dismiss, &QTimer::timeout, [&answered] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!modal || qobject_cast<QProgressDialog *>(modal) || answered.contains(modal))
            return;  // work in progress is waited for
        answered.insert(modal);
        QObject::connect(modal, &QObject::destroyed, [&answered, modal] { answered.remove(modal); });
        for (QPushButton *button : modal->findChildren<QPushButton *>()) {
            if (button->isDefault() && button->isEnabled()) {
                button->click();
                return;
            }
        }
        // No enabled default button: the dialog is cancelled.
        modal->reject();
    });

    bool ok = true;
    {
        // The login screen lives in its own scope and is gone before the main window is made.
        Fdl1 login;
        login.loadOperators();
        login.show();
        ok &= save(&login, out, QStringLiteral("login"));
    }
    // Loads the operator row whose yhmc is this name into AQyhsz1 before the main window is built.
    dm->AQyhsz1.rebuild(Sql("select * from yhsz where yhmc=?", {QStringLiteral("系统管理员")}));
    auto owner = std::make_unique<Fmain1>();
    Fmain1 &main = *owner;
    // A fixed size keeps every picture of the main window the same size.
    main.resize(1024, 640);
    main.show();
    ok &= save(&main, out, QStringLiteral("main"));

    dismiss.start(100);
    const struct {
        const char *form;
        const char *picture;
    } inner[] = {
        {"Fkh1", "members"},     {"Fsp1", "goods"},       {"Ftjxsd1", "ticket"},
        {"Fczfx1", "topup"},     {"Fduihuan1", "redeem"}, {"Fcgfx1", "purchase"},
        {"Fkcfx1", "inventory"}, {"Fysfx1", "debts"},     {"Fszfx1", "income"},
        {"Fxstj1", "statistics"},
    };
    for (const auto &shot : inner) {
        QWidget *w = main.openInner(QString::fromLatin1(shot.form));
        if (!w) {
            std::fprintf(stderr, "no screen %s\n", shot.form);
            ok = false;
            continue;
        }
        // A screen inside an MDI subwindow is maximised, so the picture of the whole main window
        // shows it filling the area.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            sub->showMaximized();
        ok &= save(&main, out, QString::fromLatin1(shot.picture));
        // Every subwindow is closed and the loop settles, so the next screen opens into an empty
        // area.
        main.mdiArea()->closeAllSubWindows();
        settle(100);
    }
    // The dialogs below are not clicked or rejected by the timer.
    dismiss.stop();
    {
        Fyhsz1 operators(&main);
        operators.show();
        ok &= save(&operators, out, QStringLiteral("operators"));
    }
    {
        Fbeifen1 backup(&main);
        backup.show();
        ok &= save(&backup, out, QStringLiteral("backup"));
    }
    // The main window goes while DM1 still answers; the instance is cleared before dm and the
    // temporary folder go out of scope at return.
    owner.reset();
    setDM1(nullptr);
    return ok ? 0 : 1;
}
