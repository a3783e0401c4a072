#pragma once
// Makes every screen known to the main window: inner windows by their form name (Fsp1, Fghs1...)
// and the dialogs its menu opens. One line per screen, added with the screen.
namespace Screens {
void registerAll();
}
