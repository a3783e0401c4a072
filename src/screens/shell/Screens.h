#pragma once
// Makes every screen known to the main window: inner windows by their form name (Fsp1, Fghs1...)
// and the dialogs its menu opens. One line per screen, added with the screen.
// Screens that open a window of their own inside the main window go through here too, so they
// need not know the main window.
class QString;
class QWidget;

namespace Screens {
void registerAll();
// Shows w as an inner window of the main window (it is closed and destroyed with its frame).
// False when there is no main window (a test, a screen on its own): w is left as it was.
bool showInner(QWidget *w);
// Brings the inner window registered as formName forward, making it when it is not open; nullptr
// when there is no main window or no such form.
QWidget *openInner(const QString &formName);
}
