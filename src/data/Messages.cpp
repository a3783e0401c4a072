#include "data/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace Messages {
namespace {

Handler &handler()
{
    static Handler h;
    return h;
}

Answer showBox(Kind kind, const QString &caption, const QString &text, Buttons buttons,
               QWidget *parent)
{
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    switch (kind) {
    case Kind::Info: box.setIcon(QMessageBox::Information); break;
    case Kind::Warning: box.setIcon(QMessageBox::Warning); break;
    case Kind::Error: box.setIcon(QMessageBox::Critical); break;
    case Kind::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

}  // namespace

Answer show(Kind kind, const QString &caption, const QString &text, Buttons buttons,
            QWidget *parent)
{
    if (handler())
        return handler()(kind, caption, text, buttons);
    return showBox(kind, caption, text, buttons, parent);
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
