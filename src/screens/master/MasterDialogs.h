#pragma once
// Registers the add/modify dialogs of the master tables with TableDialogs, so that the pickers
// and pick lists find them by table. Safe to call more than once.
namespace MasterDialogs {
void registerAll();
}
