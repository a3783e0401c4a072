#include "data/Messages.h"

#include "data/ErrorLog.h"

#include <QtDebug>

namespace Messages {
namespace {

Handler &handler()
{
    static Handler h;
    return h;
}

Presenter &presenter()
{
    static Presenter p;
    return p;
}

}  // namespace

Answer show(Kind kind, const QString &caption, const QString &text, Buttons buttons,
            QWidget *parent)
{
    // What went wrong is kept for the shop's problem report, however the message is shown.
    if (kind == Kind::Error)
        ErrorLog::append(caption, text);
    if (handler())
        return handler()(kind, caption, text, buttons);
    if (presenter())
        return presenter()(kind, caption, text, buttons, parent);
    // No screen to show it on (a tool without windows): say it on the console and answer the
    // cautious way, so nothing is done on a question nobody saw.
    qWarning().noquote() << caption << text;
    return kind == Kind::Question ? (buttons == Buttons::YesNo ? Answer::No : Answer::Cancel)
                                  : Answer::Ok;
}

void info(const QString &text, QWidget *parent)
{
    show(Kind::Info, QStringLiteral("提示"), text, Buttons::Ok, parent);
}

void warning(const QString &text, QWidget *parent)
{
    show(Kind::Warning, QStringLiteral("警告"), text, Buttons::Ok, parent);
}

void error(const QString &text, QWidget *parent)
{
    show(Kind::Error, QStringLiteral("错误"), text, Buttons::Ok, parent);
}

bool ask(const QString &text, Buttons buttons, QWidget *parent)
{
    const Answer a = show(Kind::Question, QStringLiteral("提示"), text, buttons, parent);
    return a == Answer::Ok || a == Answer::Yes;
}

void setHandler(Handler h) { handler() = std::move(h); }

void setPresenter(Presenter p) { presenter() = std::move(p); }

Recorder::Recorder()
{
    setHandler([this](Kind kind, const QString &caption, const QString &text, Buttons buttons) {
        entries_.append({kind, caption, text});
        if (kind != Kind::Question)
            return Answer::Ok;
        if (!answers_.isEmpty())
            return answers_.takeFirst();
        return buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    });
}

Recorder::~Recorder() { setHandler({}); }

QStringList Recorder::texts() const
{
    QStringList out;
    for (const Entry &e : entries_)
        out << e.text;
    return out;
}

}  // namespace Messages
