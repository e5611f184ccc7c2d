// The colour and options set-up screen behind F2: every colour, the fill, the options, saved or
// dropped.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen.h"
#include "dialogic/dialog_item.h"
#include "menus/menu_model.h"

namespace velmora {

// Runs the set-up screen on TheShell()'s screen rows and NOFILL flag until the user saves (F10)
// or quits (ESC, which drops every change of the visit, options included, by reading the
// configuration file again). On return blankDelay is BlankMinutes x 60, menuState is 1 and the
// menu screen's background, key line and bar (titles, hiWords) are drawn again. screenSave holds
// the screen between a choice and its outcome. Applying the display settings is the caller's.
void SetupScreen(SaveBuffer& screenSave, int& blankDelay, const MenuTable<std::string>& titles,
                 const MenuTable<int16_t>& hiWords, int& menuState,
                 const std::string& configFileName, DialogItems& items, ListLines& lines);

}  // namespace velmora
