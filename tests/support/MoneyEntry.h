#pragma once
// Amounts entered into a field the three ways an operator can: typed key by key (a full-width
// keyboard types "９" as its own character), pasted, or committed whole by an input method.
// The field's text is selected first, as it is when the field is entered; what is refused is
// told through the messages after the event loop has run once.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

enum class Entry { Typed, Pasted, InputMethod };

inline const char *entryName(Entry e)
{
    return e == Entry::Typed ? "typed" : e == Entry::Pasted ? "pasted" : "input method";
}

inline void enterAmount(QLineEdit *field, const QString &text, Entry way)
{
    field->setFocus();
    field->selectAll();
    switch (way) {
    case Entry::Typed:
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &release);
        }
        break;
    case Entry::Pasted:
        QApplication::clipboard()->setText(text);
        field->paste();
        break;
    case Entry::InputMethod: {
        QInputMethodEvent commit(QString(), {});
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
        break;
    }
    }
    QApplication::processEvents();
}

// The amounts of the table every money field is tried with.
inline const QStringList &amountsToTry()
{
    static const QStringList amounts{QStringLiteral("９９"),  QStringLiteral("１２．５"),
                                     QStringLiteral("1e9"),   QStringLiteral("1,000"),
                                     QStringLiteral("-"),     QString(),
                                     QStringLiteral("12.34567"), QStringLiteral("－５")};
    return amounts;
}
