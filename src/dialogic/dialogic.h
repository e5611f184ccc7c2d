// The dialog engine for callers: descriptions, RunDialog and the message, Yes/No and input boxes.
#pragma once

#include <string>

#include "dialogic/dialog_item.h"
#include "dialogic/standard_boxes.h"

namespace velmora {

// Action codes of RunDialog, in and out.
enum DialogAction {
  DialogRunAndClose = 0,  // open, run until the dialog ends, close; returns 0
  DialogOpen = 1,         // open and draw, focus on the focus argument; returns 3
  DialogRedraw = 2,       // redraw the values of all items; returns 7
  DialogStep = 3,         // one step of the focus loop; returns 3, or 4 when something happened
  DialogStepNotable = 4,  // taken as 3 on the way in
  DialogClose = 5,        // close the dialog and restore the screen; returns 5
  DialogRunOpen = 6,      // open, run until the dialog ends, leave it open; returns 6
  DialogRunAgain = 7,     // run an open dialog until it ends, the focus item newly entered
};

// The engine's one entry. items[level] describes the dialog (level 1, or 2 when opened from
// inside another); focus is the item to start on (1 = the first focusable) and on return the
// item holding the focus; result receives the key or event word that ended the step: character
// 13, 27, a button's Text, an unhandled key, "NEW", "---" or "--". Any other action beeps.
// A dialog that cannot open (both levels in use) or a step with none open beeps and gives 27.
void RunDialog(DialogItems& items, ListLines& lines, int& action, int& focus, std::string& result);

// The nesting level of the dialog open now, 0 when none is.
int DialogLevelOpen();

}  // namespace velmora
