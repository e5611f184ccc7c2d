// The dialog list box: lines in columns, scroll bars, keys, letter search, mouse, linked items.
#pragma once

#include "dialogic/engine.h"

namespace velmora {

// Entry points of the engine's per-kind table (engine.h says when each is called). `item` is the
// list's index at the current level; its scroll state lives in d.Current().lists[item].
void DrawListBox(DialogEngine& d, int item);
void DrawListBoxValue(DialogEngine& d, int item, bool opening);
bool EnterListBox(DialogEngine& d, int item);
bool ListBoxKey(DialogEngine& d, int item, DialogEvent& event);
void ListBoxMouse(DialogEngine& d, int item, DialogEvent& event);
void LeaveListBox(DialogEngine& d, int item);

}  // namespace velmora
