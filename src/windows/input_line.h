// The one-line editor of the file dialog's name field: the screen cells are its buffer.
#pragma once

#include <string>

namespace velmora {

// Edits text in place on the screen from (row, col), as many cells as text has characters;
// editing starts at cursorCol. On return text holds the field as shown, length the characters up
// to the last non-blank one, key the event code that ended editing; after a mouse ending row and
// col hold the clicked cell. numericOnly and upperCase act only when exactly 1.
void EditField(std::string& text, int& length, int& key, int numericOnly, int upperCase, int exitAttr,
               int editAttr, int& row, int& col, int& cursorCol);

// The name field with the green prompt on the bottom row: the first typed character replaces
// the text. An Alt key ends at once with that key left waiting.
void FileNameEntry(std::string& text, int& firstCol, int lastCol, int numericOnly, int& key, int& row, int& mouseCol);

}  // namespace velmora
