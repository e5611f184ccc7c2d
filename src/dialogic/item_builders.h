// DialogItem builders: the records the shell's dialogs are described with, in their grey scheme.
#pragma once

#include <string_view>

#include "dialogic/dialog_item.h"

namespace velmora {

inline constexpr int kDialogGrey = 112;   // black on grey: text, frames, the window
inline constexpr int kDialogWhite = 127;  // white on grey: hot letters, the highlighted button
inline constexpr int kDialogPressed = 7;  // grey on black: a held button, selected text
inline constexpr int kDialogRed = 116;    // red on grey: marks, the message box's OK
inline constexpr int kDialogBlue = 113;   // blue on grey: titles, message text

// Each builder fills what its kind needs and leaves every other field 0 (positions relative to
// the window, as the engine expects them).

// The window: it grows from its centre, has a shadow and the separator above the buttons, and is
// centred in screenRows rows.
DialogItem WindowItem(int height, int width, std::string_view title, int titleColour,
                      int screenRows);

// A push button that returns result; markerColour draws its "<" and ">" while it is not
// highlighted.
DialogItem ButtonItem(int row, int col, std::string_view caption, std::string_view result,
                      bool isDefault, int markerColour);

// A text field in a single-line frame: its text in colour, the selected part in selectionColour.
DialogItem TextFieldItem(int row, int col, int width, int maxLength, std::string_view text,
                         int colour, int selectionColour);

// A label in grey with its hot letter in hotColour; it leads to item link (0: none) and, when
// that is an option group, stands for its option `option`.
DialogItem LabelItem(int row, int col, std::string_view caption, int hotColour, int link = 0,
                     int option = 0);

// A check box "[ ]" with its caption four columns to its right; value -1 checked, 0 clear.
DialogItem CheckBoxItem(int row, int col, std::string_view caption, int value);

// An option group of `options` marks placed by the comma list marks (row, column pairs);
// value is the selected option.
DialogItem OptionGroupItem(std::string_view marks, int options, int value);

}  // namespace velmora
