#include "shell/Screens.h"

#include "shell/Umain1.h"

namespace Screens {

void registerAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Inner windows: Fmain1::registerInnerWindow("Fxxx1", [](Fmain1 *) { return new Fxxx1; });
    // Menu dialogs: Fmain1::registerDialog("Fxxx1", [](Fmain1 *m) { Fxxx1 d(m); d.exec(); });
}

}  // namespace Screens
