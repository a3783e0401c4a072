#include "data/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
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

bool realOpen(Target target, const QString &what)
{
    switch (target) {
    case Target::Url: return QDesktopServices::openUrl(QUrl(what));
    case Target::File:
        if (!QFileInfo::exists(what))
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
