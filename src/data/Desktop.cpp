#include "data/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace Desktop {
namespace {

Opener &opener()
{
    static Opener o;
    return o;
}

// The desktop's opener starts and reports success whether or not any application takes the
// file, so the desktop is asked first whether one is set for the file's type. Where it cannot be
// asked (no xdg-mime), the opener decides alone.
bool hasApplicationFor(const QString &path)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    return query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0
           || !query.readAllStandardOutput().trimmed().isEmpty();
}

bool realOpen(Target target, const QString &what)
{
    switch (target) {
    case Target::Url: return QDesktopServices::openUrl(QUrl(what));
    case Target::File:
        if (!QFileInfo::exists(what) || !hasApplicationFor(what))
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(what));
    case Target::Program: {
        const QString exe = QStandardPaths::findExecutable(what);
        return !exe.isEmpty() && QProcess::startDetached(exe, {});
    }
    }
    return false;
}

bool dispatch(Target target, const QString &what)
{
    return opener() ? opener()(target, what) : realOpen(target, what);
}

}  // namespace

bool openUrl(const QString &url) { return dispatch(Target::Url, url); }
bool openFile(const QString &path) { return dispatch(Target::File, path); }

bool startCalculator()
{
    // The first calculator the desktop has, in the order a Debian desktop usually offers them.
    for (const char *name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
        if (opener()) {
            if (opener()(Target::Program, QString::fromLatin1(name)))
                return true;
        } else if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty()) {
            return realOpen(Target::Program, QString::fromLatin1(name));
        }
    }
    return false;
}

void setOpener(Opener o) { opener() = std::move(o); }

}  // namespace Desktop
