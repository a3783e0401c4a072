#pragma once
// Every message box of the program goes through here, so that captions, icons and buttons stay
// as the program prescribes and tests can record the texts and answer the questions.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Messages {

enum class Kind { Info, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// Caption "提示", information icon, OK.
void info(const QString &text, QWidget *parent = nullptr);
// Caption "警告", warning icon, OK.
void warning(const QString &text, QWidget *parent = nullptr);
// Caption "错误", error icon, OK.
void error(const QString &text, QWidget *parent = nullptr);
// Caption "提示", question icon; OK/Cancel unless told otherwise. True for OK or Yes.
bool ask(const QString &text, Buttons buttons = Buttons::OkCancel, QWidget *parent = nullptr);
// The general form behind the others.
Answer show(Kind kind, const QString &caption, const QString &text, Buttons buttons,
            QWidget *parent = nullptr);

// What the program shows; replaced by tests.
using Handler = std::function<Answer(Kind, const QString &caption, const QString &text, Buttons)>;
void setHandler(Handler handler);  // an empty handler restores the real message boxes

// The real message boxes; the widget layer installs them at start-up (MessageBoxes::install).
using Presenter = std::function<Answer(Kind, const QString &caption, const QString &text, Buttons,
                                       QWidget *parent)>;
void setPresenter(Presenter presenter);

// A test replacement: records every message and answers questions from a queue
// (OK/Yes by default when the queue is empty).
class Recorder {
public:
    struct Entry {
        Kind kind;
        QString caption;
        QString text;
    };
    Recorder();
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    void answer(Answer a) { answers_.append(a); }
    QStringList texts() const;
    QString last() const { return entries_.isEmpty() ? QString() : entries_.last().text; }
    const QList<Entry> &entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    QList<Entry> entries_;
    QList<Answer> answers_;
};

}  // namespace Messages
