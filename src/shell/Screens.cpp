#include "shell/Screens.h"

#include "finance/UNTOC1.h"
#include "shell/Umain1.h"

namespace Screens {

void registerAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Menu dialogs: Fmain1::registerDialog("Fxxx1", [](Fmain1 *m) { Fxxx1 d(m); d.exec(); });
    Fmain1::registerInnerWindow("Fntoc1", [](Fmain1 *) { return new Fntoc1; });
}

}  // namespace Screens
