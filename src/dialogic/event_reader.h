// The dialog event reader: one poll of the keyboard and the mouse, and the names of its keys.
#pragma once

#include <cstdint>
#include <string>

#include "dialogic/engine.h"

namespace velmora {

// Key strings as the reader delivers them: one character, or character 0 and the scan code.
std::string ExtendedKeyString(uint8_t scan);
inline const std::string kKeyEnter = "\r";
inline const std::string kKeyEsc = "\x1b";
inline const std::string kKeyTab = "\t";
inline const std::string kKeySpace = " ";
bool IsExtendedKey(const std::string& key, uint8_t scan);
bool IsTabKey(const std::string& key);  // Tab or Shift+Tab
bool IsEventWord(const std::string& key);

// One poll for the focus item: shows the cursor in the shape of the insert mode, repaints the hot
// letters the first time Alt is held, reads one key without waiting (Enter and accelerators become
// "CLOSE" with d.newFocus the button to press), classifies the mouse and lets the focus item's
// kind act on it, and toggles the insert mode on Ins. Returns false for "CLOSE": the item must
// not act on this poll.
bool ReadEvent(DialogEngine& d, int item, DialogEvent& event);

// The item a mouse position stands for: a label stands for its target, except when the target
// is an option group (then the label itself); 0 over no hot spot. inertLabel: a label without one.
int PointerItem(DialogEngine& d, int row, int col, bool& inertLabel);

}  // namespace velmora
