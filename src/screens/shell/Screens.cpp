/*
 * Registers every screen with the main window by form name, and gives screens two ways to open
 * windows inside it. registerAll runs its body once per process. It registers the master
 * add/modify dialogs, then factories for inner windows, which return a new widget, and factories
 * for menu dialogs, which build the dialog on the stack with the main window as parent and run it
 * modally. showInner and openInner both go through Fmain1::instance() and do nothing useful when
 * there is no main window.
 */
#include "screens/shell/Screens.h"

#include "screens/admin/Udanwei1.h"
#include "screens/admin/Uhuifu1.h"
#include "screens/admin/Uqingkong1.h"
#include "screens/admin/Utixing1.h"
#include "screens/admin/Uyasuo1.h"
#include "screens/admin/Uyhsz1.h"
#include "screens/accounts/Uczfx1.h"
#include "screens/accounts/Uduihuan1.h"
#include "screens/consumption/Uxsfx1.h"
#include "screens/consumption/Uxsgl1.h"
#include "screens/consumption/Utjxsd1.h"
#include "screens/finance/UNTOC1.h"
// Other income and expense, statistics and commission.
#include "screens/finance/Ucgtj1.h"
#include "screens/finance/Uszfx1.h"
#include "screens/finance/Uxstj1.h"
#include "screens/finance/Uxstj2.h"
#include "screens/master/Ughs1.h"
#include "screens/master/MasterDialogs.h"
#include "screens/master/Ukh1.h"
#include "screens/master/Uyg1.h"
#include "screens/master/Uzp1.h"
#include "screens/master/Usp1.h"
#include "screens/shell/Udaohang1.h"
#include "screens/shell/Umain1.h"
// --- Debts ---
#include "screens/debts/Ufkfx1.h"
#include "screens/debts/Uskfx1.h"
#include "screens/debts/Uyffx1.h"
#include "screens/debts/Uysfx1.h"
// --- end of debts ---
// Purchasing and stock.
#include "screens/stock/Ucgfx1.h"
#include "screens/stock/Urkfx1.h"
#include "screens/stock/Ukcfx1.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace Screens {

void registerAll()
{
    // The static flag makes any later call return at once, so no form name is registered twice
    // from here.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The add/modify dialogs by table, for pickers and pick lists.
    MasterDialogs::registerAll();
    // Inner windows: Fmain1::registerInnerWindow("Fxxx1", [](Fmain1 *) { return new Fxxx1; });
    // Menu dialogs: Fmain1::registerDialog("Fxxx1", [](Fmain1 *m) { Fxxx1 d(m); d.exec(); });
    Fmain1::registerInnerWindow("Fghs1", [](Fmain1 *) { return new Fghs1; });
    Fmain1::registerInnerWindow("Fkh1", [](Fmain1 *) { return new Fkh1; });
    Fmain1::registerInnerWindow("Fyg1", [](Fmain1 *) { return new Fyg1; });
    Fmain1::registerInnerWindow("Fzp1", [](Fmain1 *) { return new Fzp1; });
    Fmain1::registerInnerWindow("Fntoc1", [](Fmain1 *) { return new Fntoc1; });
    Fmain1::registerInnerWindow("Fsp1", [](Fmain1 *) { return new Fsp1; });
    Fmain1::registerInnerWindow("Ftjxsd1", [](Fmain1 *) { return new Ftjxsd1; });
    Fmain1::registerInnerWindow("Fxsgl1", [](Fmain1 *) { return new Fxsgl1; });
    Fmain1::registerInnerWindow("Fxsfx1", [](Fmain1 *) { return new Fxsfx1; });
    // Administration.
    Fmain1::registerDialog("Fdanwei1", [](Fmain1 *m) {
        // The connection lasts only while the dialog runs: d is destroyed when the lambda ends,
        // and its connections go with it.
        Fdanwei1 d(m);
        QObject::connect(&d, &Fdanwei1::shopNameShown, m, &Fmain1::setShopCaption);
        d.exec();
    });
    Fmain1::registerDialog("Fyhsz1", [](Fmain1 *m) { Fyhsz1 d(m); d.exec(); });
    Fmain1::registerDialog("Fqingkong1", [](Fmain1 *m) { Fqingkong1 d(m); d.exec(); });
    Fmain1::registerDialog("Fhuifu1", [](Fmain1 *m) { Fhuifu1 d(m); d.exec(); });
    Fmain1::registerDialog("Fyasuo1", [](Fmain1 *m) { Fyasuo1 d(m); d.exec(); });
    Fmain1::registerInnerWindow("Ftixing1", [](Fmain1 *) { return new Ftixing1; });
    // The navigation diagram chooses the main window's own menu items; the item that shows it is
    // unticked when it closes.
    Fmain1::registerInnerWindow("Fdaohang1", [](Fmain1 *m) {
        auto *d = new Fdaohang1([m](const QString &name) { return m->action(name); });
        if (QAction *tick = m->action(QStringLiteral("actDiagram"))) {
            tick->setChecked(true);
            // The connection's context is the action, so it is dropped if the action goes before
            // the diagram.
            QObject::connect(d, &Fdaohang1::closed, tick, [tick] { tick->setChecked(false); });
        }
        return d;
    });
    // Member accounts.
    Fmain1::registerInnerWindow("Fczfx1", [](Fmain1 *) { return new Fczfx1; });
    Fmain1::registerInnerWindow("Fduihuan1", [](Fmain1 *) { return new Fduihuan1; });
    // --- Debts ---
    Fmain1::registerInnerWindow("Fyffx1", [](Fmain1 *) { return new Fyffx1; });
    Fmain1::registerInnerWindow("Fysfx1", [](Fmain1 *) { return new Fysfx1; });
    Fmain1::registerInnerWindow("Ffkfx1", [](Fmain1 *) { return new Ffkfx1; });
    Fmain1::registerInnerWindow("Fskfx1", [](Fmain1 *) { return new Fskfx1; });
    // --- end of debts ---
    // Purchasing and stock.
    Fmain1::registerInnerWindow("Fcgfx1", [](Fmain1 *) { return new Fcgfx1; });
    Fmain1::registerInnerWindow("Frkfx1", [](Fmain1 *) { return new Frkfx1; });
    Fmain1::registerInnerWindow("Fkcfx1", [](Fmain1 *) { return new Fkcfx1; });
    // Other income and expense, statistics and commission.
    Fmain1::registerInnerWindow("Fszfx1", [](Fmain1 *) { return new Fszfx1; });
    Fmain1::registerInnerWindow("Fxstj1", [](Fmain1 *) { return new Fxstj1; });
    Fmain1::registerInnerWindow("Fxstj2", [](Fmain1 *) { return new Fxstj2; });
    Fmain1::registerInnerWindow("Fcgtj1", [](Fmain1 *) { return new Fcgtj1; });
}

bool showInner(QWidget *w)
{
    // Without a main window or its MDI area, w is neither given a frame nor marked for deletion.
    Fmain1 *main = Fmain1::instance();
    if (!main || !main->mdiArea())
        return false;
    // Both the widget and its frame are destroyed when the window is closed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = main->mdiArea()->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    return true;
}

QWidget *openInner(const QString &formName)
{
    Fmain1 *main = Fmain1::instance();
    // Without a main window this returns nullptr; otherwise the main window's own openInner
    // decides whether the form exists.
    return main ? main->openInner(formName) : nullptr;
}

}  // namespace Screens
