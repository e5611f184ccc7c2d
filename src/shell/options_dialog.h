// The options dialog: mouse, screen lines, display switches, blanker delay and the two passwords.
#pragma once

#include "dialogic/dialog_item.h"

namespace velmora {

// Describes the dialog at level 1 of items, runs it, and on OK copies its values into
// TheSettings(); Cancel, ESC or any other end leaves TheSettings() as it was. The window is
// centred in screenRows rows. Nothing is saved to the file here.
void RunOptionsDialog(DialogItems& items, ListLines& lines, int screenRows);

}  // namespace velmora
