// The message, Yes/No and input boxes built on the dialog engine.
#pragma once

#include <string>

#include "dialogic/dialog_item.h"

namespace velmora {

// Each box fills the next free level of items (1, or 2 when a dialog is open) and runs it.

// Shows message with an OK button; result receives character 13 (Enter, OK) or 27 (Esc).
void MessageBox(const std::string& title, const std::string& message, std::string& result,
                DialogItems& items, ListLines& lines);

// Asks question; answer is -1 for Yes, 0 for No; result receives the ending key (13 or 27).
// level, action and focus are the caller's engine variables, left at the level used, 0 and the
// focus on return. An empty question is a program fault and ends the program. question is
// emptied on return.
void YesNoBox(int& answer, DialogItems& items, ListLines& lines, const std::string& title,
              std::string& question, std::string& result, int& level, int& action, int& focus);

// Asks for one line: key receives character 13 (OK, Enter) or 27 (Cancel, Esc), text the line
// without leading and trailing blanks. hidden makes the typed text invisible.
void InputBox(std::string& key, const std::string& prompt, const std::string& initial,
              std::string& text, int maxLength, DialogItems& items, ListLines& lines, bool hidden);

}  // namespace velmora
