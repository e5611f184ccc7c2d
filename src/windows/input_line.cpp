// The input line: EditField works on the cells shown, FileNameEntry wraps it with a prompt.
#include "windows/input_line.h"

#include <algorithm>

#include "console/key_bindings.h"
#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "platform/keys.h"
#include "windows/framed_window.h"

namespace velmora {

namespace {

// Edits one line of text directly in screen cells. EditField paints the text and then loops: it
// sets the cursor shape and place, takes an event from NextEvent, and gives it to a handler from
// kKeys or to Type, until one of them reports the end. The handlers share an Editor and change the
// cells through Field, so the screen holds the current text until EditField reads it back.
// FileNameEntry shows the prompt, waits for the first key or button without taking it, and only
// then calls EditField, which reads that same key.
constexpr int kFirstPrintable = 32;

constexpr const char* kNamePrompt =
    "  Enter New Path to Search, a New File Name, or ALT+N to Load NO File at All...  ";

int Upper(int c) {
  return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// Tests single characters only, so the order and number of signs, points and exponents are not
// checked: "1-.E" passes.
bool NumericChar(int c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'E' || c == 'e';
}

int ScreenRowsNow() {
  int mode, page, pageBytes, rows, cols;
  VideoState(mode, page, pageBytes, rows, cols);
  return rows;
}

// The driver sets a button's press count back to zero when it is read, so the answers are dropped
// here.
void ClearPresses(int button) {
  int status, presses, x, y;
  MousePresses(button, status, presses, x, y);
}

// The field as the screen shows it.
struct Field {
  // first and last are both inside the field: text of 5 characters at column 10 gives 10 to 14.
  int row, first, last;
  std::string Read() const {
    std::string text;
    for (int c = first; c <= last; ++c) text += char(ReadScreenChar(row, c));
    return text;
  }
  void Put(int col, int ch) const { WriteAt(std::string(1, char(ch)), row, col, KEEP_ATTR); }
  // Moves the cells from col on one to the right (the last is lost) or one to the left.
  void ShiftRight(int col) const {
    // Goes from the right end down, so each cell is read before its neighbour's character
    // overwrites it.
    for (int c = last; c > col; --c) Put(c, ReadScreenChar(row, c - 1));
  }
  void ShiftLeft(int col) const {
    // Goes upwards for the same reason; the cell freed at the end becomes a blank.
    for (int c = col; c < last; ++c) Put(c, ReadScreenChar(row, c + 1));
    Put(last, ' ');
  }
  // The column after the last non-blank character: "AB" in columns 10 to 19 gives 12. A blank
  // field gives first, and a full one stays on last.
  int End() const {
    const std::string text = Read();
    const size_t at = text.find_last_not_of(' ');
    if (at == std::string::npos) return first;
    return std::min(first + int(at) + 1, last);
  }
};

// One run of EditField: the field, the cursor, insert or overtype, the text it started with.
struct Editor {
  const Field& field;
  // Refers to the caller's variable, so a handler that moves the cursor also moves it for the
  // caller.
  int& cursorCol;
  bool insert;
  bool numeric, upper;
  const std::string& shown;  // the text as first shown, for Alt+R
  int editAttr;
};

// Each key's handler; true when editing ends with the key.
using KeyHandler = bool (*)(Editor&);

bool Backspace(Editor& e) {
  // At the first cell there is nothing to delete, so editing ends and the caller receives the key.
  if (e.cursorCol == e.field.first) return true;
  --e.cursorCol;
  e.field.ShiftLeft(e.cursorCol);
  return false;
}

bool Left(Editor& e) {
  if (e.cursorCol == e.field.first) return true;
  --e.cursorCol;
  return false;
}

bool Right(Editor& e) {
  if (e.cursorCol == e.field.last) return true;
  ++e.cursorCol;
  return false;
}

bool Delete(Editor& e) {
  e.field.ShiftLeft(e.cursorCol);
  return false;
}

bool Home(Editor& e) {
  e.cursorCol = e.field.first;
  return false;
}

bool End(Editor& e) {
  e.cursorCol = e.field.End();
  return false;
}

bool Clear(Editor& e) {
  // shown is as long as the field, so every cell is blanked.
  WriteAt(std::string(e.shown.size(), ' '), e.field.row, e.field.first, e.editAttr);
  e.cursorCol = e.field.first;
  return false;
}

bool Restore(Editor& e) {
  // Brings back the characters only; the cursor stays where it is.
  WriteAt(e.shown, e.field.row, e.field.first, KEEP_ATTR);
  return false;
}

bool ToggleInsert(Editor& e) {
  e.insert = !e.insert;
  return false;
}

constexpr KeyBinding<KeyHandler> kKeys[] = {
    {kEventBackspace, Backspace},     {-scan::kLeft, Left},       {-scan::kRight, Right},
    {-scan::kDel, Delete},       {-scan::kHome, Home},       {-scan::kEnd, End},
    {-scan::kAltC, Clear},       {-scan::kAltR, Restore},    {-scan::kIns, ToggleInsert},
};
// A key listed twice stops the build, so a code has one handler at most.
static_assert(EachKeyOnce(kKeys));

// A character typed at the cursor; the field ends when it fills its last cell.
bool Type(Editor& e, int ch) {
  // A refused character is swallowed: the field stays as it is and editing goes on.
  if (e.numeric && !NumericChar(ch)) return false;
  if (e.insert) e.field.ShiftRight(e.cursorCol);
  e.field.Put(e.cursorCol, e.upper ? Upper(ch) : ch);
  if (e.cursorCol == e.field.last) return true;
  ++e.cursorCol;
  return false;
}

// The next key, or a button outside the field; a left button held on the field moves the cursor
// there, as long as it is held.
int NextEvent(const Field& field, int& cursorCol, int& row, int& col) {
  if (!MousePresent()) return ReadKey();
  MouseShow();
  KeyOrClick event = ReadKeyOrClick(ButtonSense::Held);
  while (event.code == kEventLeftButton && event.row == field.row && event.col >= field.first &&
         event.col <= field.last) {
    cursorCol = event.col;
    SetCursorPos(field.row, cursorCol);
    event = ReadKeyOrClick(ButtonSense::Held);
  }
  // Only a button changes row and col; after a key they keep the caller's values.
  if (event.code >= kEventLeftButton) {
    row = event.row;
    col = event.col;
  }
  MouseHide();
  return event.code;
}

}  // namespace

void EditField(std::string& text, int& length, int& key, int numericOnly, int upperCase, int exitAttr,
               int editAttr, int& row, int& col, int& cursorCol) {
  if (text.empty()) return;
  // A copy of the position, because row and col may hold the clicked cell by the time the field is
  // repainted.
  const Field field{row, col, col + int(text.size()) - 1};
  std::string shown = text;
  const bool upper = upperCase == 1;
  // The starting text is converted too, so Alt+R brings back the upper-case form.
  if (upper)
    for (char& c : shown) c = char(Upper(uint8_t(c)));

  int savedFirst, savedLast;
  CursorShape(savedFirst, savedLast);
  // The mode comes from the cursor's height, taken from the low five bits of each scan line. Shape
  // 3 to 7 differs by 4 and means insert; 6 to 7 differs by 1 and means overtype.
  Editor editor{field, cursorCol, (savedLast & 0x1F) - (savedFirst & 0x1F) >= 4, numericOnly == 1,
                upper, shown, editAttr};
  const bool mono = DetectAdapter() <= 2;
  cursorCol = std::clamp(cursorCol, field.first, field.last);
  {
    MouseHidden hidden;
    WriteAt(shown, row, col, editAttr);
  }

  for (bool done = false; !done;) {
    if (editor.insert)
      mono ? SetCursorShape(6, 13) : SetCursorShape(3, 7);
    else
      mono ? SetCursorShape(12, 13) : SetCursorShape(6, 7);
    SetCursorPos(row, cursorCol);

    const int code = NextEvent(field, cursorCol, row, col);
    if (const KeyHandler handler = BoundHandler(kKeys, code)) {
      // Bound keys are looked up first. Extended keys have negative codes, so those without a
      // binding fail the range test below and end editing.
      done = handler(editor);
    } else if (code >= kFirstPrintable && code < kEventLeftButton) {
      done = Type(editor, code);
    } else {
      done = true;  // a control key, another extended key or a button: the caller's
    }
    if (done) key = code;
  }

  text = field.Read();
  const size_t last = text.find_last_not_of(' ');
  // Blanks inside count and trailing ones do not: "A B  " gives 3, while text keeps the full
  // width.
  length = last == std::string::npos ? 0 : int(last) + 1;
  PaintRect(field.row, field.first, field.row, field.last, exitAttr);
  MouseShow();
  SetCursorShape(savedFirst, savedLast);
}

void FileNameEntry(std::string& text, int& firstCol, int lastCol, int numericOnly, int& key, int& row, int& mouseCol) {
  row = CursorRow();
  const int width = lastCol - firstCol + 1;
  const int bottom = ScreenRowsNow();
  // A negative width would turn into a huge size_t, so it is raised to 0 first.
  std::string current = text.substr(0, size_t(std::max(width, 0)));
  int cursorCol = firstCol + int(current.size());

  SaveBuffer savedRow;
  SaveRect(bottom, 1, bottom, 80, savedRow);
  {
    MouseHidden hidden;
    WriteAt(std::string(kNamePrompt).substr(0, 80), bottom, 1, kWinPromptLine);
    std::string padded = current;
    padded.resize(size_t(std::max(width, 0)), ' ');
    // The whole field gets the normal colour, then the text alone is painted over it as focused.
    WriteAt(padded, row, firstCol, kWinInterior);
    WriteAt(current, row, firstCol, kWinFocus);
  }
  // Text that fills the field puts cursorCol one past lastCol, so the shown position is limited.
  SetCursorPos(row, std::min(cursorCol, lastCol));
  SetCursorVisible(true);

  while (AltDown() && KeysWaiting() > 0) ReadKey();
  // Looks without taking anything, so the key is still there for PeekKey and EditField.
  for (;;) {
    if (KeysWaiting() > 0) break;
    int x, y, buttons = 0;
    if (MousePresent()) MouseState(x, y, buttons);
    if (buttons != 0) break;
  }
  PaintRect(row, firstCol, row, lastCol, kWinInterior);

  if (AltDown()) {
    key = PeekKey();
    return;
  }
  const int waiting = PeekKey();
  std::string field = current;
  field.resize(size_t(std::max(width, 0)), ' ');
  // A printable key empties the field before EditField reads it as the first character. After a
  // click or a cursor key the old text stays for editing.
  if (waiting >= 32 && waiting <= 254) {
    field.assign(size_t(std::max(width, 0)), ' ');
    cursorCol = firstCol;
  }
  // Copies, so that a click does not overwrite firstCol, and row changes only when a button ended
  // editing.
  int editRow = row, editCol = firstCol, length = 0;
  EditField(field, length, key, numericOnly, 0, kWinInterior, kWinInterior, editRow, editCol, cursorCol);
  if (key > 999) {
    row = editRow;
    mouseCol = editCol;
    ClearPresses(1);
  }
  text = field.substr(0, size_t(length));
  RestoreRect(bottom, 1, bottom, 80, savedRow);
}

}  // namespace velmora
