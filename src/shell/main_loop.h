// The main loop: the menus polled between the clock and the blanker, and what the keys do.
#pragma once

#include "dialogic/dialog_item.h"

namespace velmora {

// How the run ends.
inline constexpr int kStayInMenus = 0;
inline constexpr int kLeaveToDos = 1;
inline constexpr int kRunEntry = 2;

// Runs the menus on the state start-up prepared (TheShell()) until the user leaves to DOS or an
// entry's batch files are written; returns kLeaveToDos or kRunEntry.
int MainLoop();

// Asks for the options password; true when the typed text matches it.
bool CheckOptionsPassword(DialogItems& items, ListLines& lines);

}  // namespace velmora
