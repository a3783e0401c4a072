/*
 * Saves and restores a window's layout in a user-scope INI settings file, in a group named by the
 * window's object name. The layout covers the frame (an MDI subwindow's rect and maximized flag,
 * or a top-level window's geometry and a main window's state), each splitter's state, and each
 * grid column's width keyed by its field. keep() attaches one Keeper as a child event filter,
 * which restores on the first Show and saves on each Hide after that, so a hide before the first
 * show writes nothing. restore() and save() name splitters and grids through namedChildren, and
 * those names must come out alike in both for the keys to match.
 */
#include "widgets/WindowLayout.h"

#include "widgets/DataGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QSplitter>
#include <QWidget>

namespace WindowLayout {
namespace {

// A width a hand could have left: anything outside is a damaged settings file.
constexpr int kMinColumn = 8;
constexpr int kMaxColumn = 4000;

// Each call builds a new QSettings on the same file; restore and save each hold their own for one
// pass, and it writes back when it goes out of scope.
QSettings settings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ykt"),
                     QStringLiteral("layouts"));
}

// Two windows with one object name share a group, so whichever hides last decides the saved
// layout.
QString keyOf(const QWidget *window) { return window->objectName(); }

// Children of one kind, each named by its object name and, when several share it, its number
// among them, so two unnamed grids of one window keep apart.
template <class T>
QList<QPair<QString, T *>> namedChildren(QWidget *window)
{
    QList<QPair<QString, T *>> named;
    QHash<QString, int> seen;
    for (T *child : window->findChildren<T *>()) {
        // A dialog opened over the window is a window of its own, with its own layout.
        if (child->window() != window->window())
            continue;
        QString name = child->objectName().isEmpty() ? QStringLiteral("unnamed") : child->objectName();
        // seen[name]++ gives the count before this child: the first grid named "g" stays "g", the
        // second becomes "g_1", the third "g_2". The suffix follows the order findChildren
        // returns, so restore and save pair the same widgets only while that order is unchanged.
        const int n = seen[name]++;
        if (n > 0)
            name += QStringLiteral("_%1").arg(n);
        named.append({name, child});
    }
    return named;
}

QMdiSubWindow *frameOf(QWidget *window)
{
    // Only a direct QMdiSubWindow parent counts as a frame; any other parent makes the window be
    // treated as a plain widget.
    return qobject_cast<QMdiSubWindow *>(window->parentWidget());
}

void restoreFrame(QWidget *window, QSettings &s)
{
    if (QMdiSubWindow *frame = frameOf(window)) {
        const QRect saved = s.value(QStringLiteral("frame")).toRect();
        // A missing key reads as an empty QRect, which isValid rejects, so a window never saved
        // keeps its default place.
        if (saved.isValid()) {
            QRect r = saved;
            // Within the area the main window now has: a smaller screen than last time must not
            // put the window out of reach.
            if (QMdiArea *area = frame->mdiArea()) {
                const QSize room = area->viewport()->size();
                // A viewport of 50 pixels or less in either direction skips the clamp, and the
                // saved rect is used as is. Example: room 800x600 and a saved 1000x400 at (300,
                // 250) give size 800x400, left clamped to 0 and top to min(250, 600-400) = 200.
                if (room.width() > 50 && room.height() > 50) {
                    r.setSize(r.size().boundedTo(room));
                    r.moveLeft(std::clamp(r.left(), 0, std::max(0, room.width() - r.width())));
                    r.moveTop(std::clamp(r.top(), 0, std::max(0, room.height() - r.height())));
                }
            }
            frame->setGeometry(r);
        }
        // The saved normal rect is set first, so it is in place beneath the maximized frame.
        if (s.value(QStringLiteral("maximized")).toBool())
            frame->showMaximized();
        return;
    }
    // A widget embedded in another window has no geometry of its own to restore.
    if (!window->isWindow())
        return;
    const QByteArray geometry = s.value(QStringLiteral("geometry")).toByteArray();
    if (!geometry.isEmpty())
        window->restoreGeometry(geometry);
    // Empty state is skipped so that a window never saved keeps its toolbars and docks as built.
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        const QByteArray state = s.value(QStringLiteral("state")).toByteArray();
        if (!state.isEmpty())
            main->restoreState(state);
    }
}

void saveFrame(QWidget *window, QSettings &s)
{
    if (QMdiSubWindow *frame = frameOf(window)) {
        // A minimized frame's geometry is not the one to keep, so nothing is written and the last
        // saved values stay.
        if (frame->isMinimized())
            return;
        s.setValue(QStringLiteral("maximized"), frame->isMaximized());
        // While maximized only the flag is written; the normal rect saved earlier remains for the
        // next restore.
        if (!frame->isMaximized())
            s.setValue(QStringLiteral("frame"), frame->geometry());
        return;
    }
    if (!window->isWindow() || window->isMinimized())
        return;
    s.setValue(QStringLiteral("geometry"), window->saveGeometry());
    if (auto *main = qobject_cast<QMainWindow *>(window))
        s.setValue(QStringLiteral("state"), main->saveState());
}

// Child of the window, so it goes with it; its fixed object name lets keep() find an existing one
// and not install a second filter.
class Keeper : public QObject {
public:
    explicit Keeper(QWidget *window) : QObject(window)
    {
        setObjectName(name());
        window->installEventFilter(this);
    }
    static QString name() { return QStringLiteral("WindowLayoutKeeper"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        // restored_ makes restore run only on the first Show; later shows leave whatever the user
        // did. Saving waits for that restore, so a window hidden before it ever showed cannot
        // overwrite the saved layout with its defaults.
        if (event->type() == QEvent::Show && !restored_) {
            restored_ = true;
            restore(window);
        } else if (event->type() == QEvent::Hide && restored_) {
            save(window);
        }
        // Returning false passes every event on, so the window still handles its own Show and
        // Hide.
        return false;
    }

private:
    bool restored_ = false;
};

}  // namespace

void keep(QWidget *window)
{
    // Only direct children are searched, so a Keeper of some inner widget does not block one for
    // this window.
    if (window && !window->findChild<QObject *>(Keeper::name(), Qt::FindDirectChildrenOnly))
        new Keeper(window);
}

void restore(QWidget *window)
{
    if (!window || keyOf(window).isEmpty())
        return;
    QSettings s = settings();
    s.beginGroup(keyOf(window));
    restoreFrame(window, s);

    // Splitter keys sit under "splitter/<name>" in the window's group; an absent state leaves the
    // splitter as built.
    for (const auto &[name, splitter] : namedChildren<QSplitter>(window)) {
        const QByteArray state = s.value(QStringLiteral("splitter/") + name).toByteArray();
        if (!state.isEmpty())
            splitter->restoreState(state);
    }
    for (const auto &[name, grid] : namedChildren<DataGrid>(window)) {
        // Widths sit under "columns/<grid name>/<field>"; the index i only says which column of
        // the current grid gets the width found by field.
        s.beginGroup(QStringLiteral("columns/") + name);
        const QList<GridColumn> &columns = grid->columns();
        for (int i = 0; i < columns.size(); ++i) {
            // A column without a field has no key and keeps its built width.
            if (columns.at(i).field.isEmpty())
                continue;
            bool ok = false;
            const int width = s.value(columns.at(i).field).toInt(&ok);
            // toInt fails on a missing or non-numeric value; a stored 120 is applied, while 3 or
            // 5000 are ignored as out of range.
            if (ok && width >= kMinColumn && width <= kMaxColumn)
                grid->setColumnWidth(i, width);
        }
        s.endGroup();
    }
    s.endGroup();
}

void save(QWidget *window)
{
    if (!window || keyOf(window).isEmpty())
        return;
    QSettings s = settings();
    s.beginGroup(keyOf(window));
    saveFrame(window, s);
    for (const auto &[name, splitter] : namedChildren<QSplitter>(window))
        s.setValue(QStringLiteral("splitter/") + name, splitter->saveState());
    for (const auto &[name, grid] : namedChildren<DataGrid>(window)) {
        s.beginGroup(QStringLiteral("columns/") + name);
        const QList<GridColumn> &columns = grid->columns();
        for (int i = 0; i < columns.size(); ++i) {
            // A hidden column has no width of its own; the one it had when shown stays saved.
            if (!columns.at(i).field.isEmpty() && !grid->isColumnHidden(i))
                s.setValue(columns.at(i).field, grid->columnWidth(i));
        }
        s.endGroup();
    }
    s.endGroup();
}

}  // namespace WindowLayout
