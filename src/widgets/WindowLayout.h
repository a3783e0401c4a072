#pragma once
// Remembers how the user left a window: its place and size, the positions of its splitters and
// the widths of its grid columns, kept per window under its object name in the user's settings
// (QSettings, "ykt/layouts.ini" in the desktop's configuration folder). The shared bases (list
// screens, dialogs, the main window) call keep() once; the layout comes back the next time a
// window of that name opens.
//
// Column widths are kept per field, so a column a screen adds, drops or hides later (stock prices
// hidden from the operator) neither shifts the others nor comes back from a saved layout.
class QSettings;
class QString;
class QWidget;

namespace WindowLayout {

// Restores the saved layout when `window` first shows and saves it each time it hides. An
// inner window of the main window keeps the place of the frame it sits in.
void keep(QWidget *window);

// What keep() does, for a window that wants it at a moment of its own. Both do nothing for a
// window without an object name.
void restore(QWidget *window);
void save(QWidget *window);

}  // namespace WindowLayout
