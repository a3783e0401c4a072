/*
 * Turns each Messages request into a modal QMessageBox: install hands showBox to Messages as its
 * presenter, and showBox maps the message kind to an icon, the button set to standard buttons, and
 * the button pressed back to an Answer.
 */
#include "widgets/MessageBoxes.h"

#include "data/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace MessageBoxes {
namespace {

using namespace Messages;

Answer showBox(Kind kind, const QString &caption, const QString &text, Buttons buttons,
               QWidget *parent)
{
    // With no parent the box is parented to the active window, if any, so it shows over the window
    // the operator is using.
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
    // Only Ok, Yes and No are told apart; any other result, Cancel included, comes back as Cancel.
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

}  // namespace

// From here on Messages calls show through showBox, unless another presenter is set later.
void install() { setPresenter(showBox); }

}  // namespace MessageBoxes
