// Opening and closing a dialog: the window with its save buffer, and drawing every item.
#pragma once

#include <string>

#include "dialogic/engine.h"

namespace velmora {

// The beep of a request the engine refuses: the console bell, as character 7 sounds it.
void RefusalBeep();

// The number of text rows the screen shows now.
int ScreenRowsNow();

// Opens the framed window of the current level: saves the cells under it (and its shadow),
// grows or draws the frame, paints shadow, title, interior and separator. A negative colourA
// adds the shadow, a negative style the growing animation, a negative colour the separator.
void OpenWindow(DialogEngine& d, int top, int left, int bottom, int right, int colourA, int style,
                const std::string& title, int captionColour, int colour, int colourB);

// Raises the nesting level and draws the description at that level of items: the static parts of
// every item (positions made absolute), the default button, then every value.
void OpenDialog(DialogEngine& d, DialogItems& items, ListLines& lines);

// Draws the current value of every item; the cursor stays where it was.
void DrawAllValues(DialogEngine& d, bool opening);

// Restores the screen under the window and lowers the nesting level.
void CloseDialog(DialogEngine& d);

}  // namespace velmora
