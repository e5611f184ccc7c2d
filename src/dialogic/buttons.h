// Push buttons: layout, highlight and default-button rules, the pressed look, the result.
#pragma once

#include <string>

#include "dialogic/engine.h"

namespace velmora {

// Draws the button highlighted and makes it the one Enter presses; a different default button
// loses its highlight until it is highlighted again.
void HighlightButton(DialogEngine& d, int item);
void UnhighlightButton(DialogEngine& d, int item);

// The pressed look: the button's cells saved and painted in its ColourC, then restored.
void ShowPressedLook(DialogEngine& d, int item);
void RemovePressedLook(DialogEngine& d);

// A press made with Space stays on screen this long before it acts, so the user sees it.
void ShowKeyPressBriefly();

// What pressing the button returns: its Text, character 13 when empty.
std::string ButtonResult(const DialogItem& button);

// The mouse on an item that acts on release (a button, a check box): held over it the press
// goes on; off it, or onto a text field or list box, the press ends without acting and endPress
// puts the item's look back; a press on another item leaves it for that one.
struct PressRules {
  void (*endPress)(DialogEngine& d, int item);
  void (*leave)(DialogEngine& d, int item);
};
void PressMouse(DialogEngine& d, int item, DialogEvent& event, const PressRules& rules);

// The default button, whether or not it holds the highlight now; 0 when there is none.
inline int DefaultButtonItem(const DialogEngine& d) {
  return d.defaultButton < 0 ? -d.defaultButton : d.defaultButton;
}

}  // namespace velmora
