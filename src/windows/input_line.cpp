// The input line: EditField works on the cells shown, FileNameEntry wraps it with a prompt.
#include "windows/input_line.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "platform/keys.h"
#include "windows/framed_window.h"

namespace velmora {

namespace {

constexpr const char* kNamePrompt =
    "  Enter New Path to Search, a New File Name, or ALT+N to Load NO File at All...  ";

int Upper(int c) {
  return c >= 'a' && c <= 'z' ? c - 32 : c;
}

bool NumericChar(int c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'E' || c == 'e';
}

int ScreenRowsNow() {
  int mode, page, pageBytes, rows, cols;
  VideoState(mode, page, pageBytes, rows, cols);
  return rows;
}

void ClearPresses(int button) {
  int status, presses, x, y;
  MousePresses(button, status, presses, x, y);
}

// The field as the screen shows it.
struct Field {
  int row, first, last;
  std::string Read() const {
    std::string text;
    for (int c = first; c <= last; ++c) text += char(ReadScreenChar(row, c));
    return text;
  }
  void Put(int col, int ch) const { WriteAt(std::string(1, char(ch)), row, col, KEEP_ATTR); }
  // Moves the cells from col on one to the right (the last is lost) or one to the left.
  void ShiftRight(int col) const {
    for (int c = last; c > col; --c) Put(c, ReadScreenChar(row, c - 1));
  }
  void ShiftLeft(int col) const {
    for (int c = col; c < last; ++c) Put(c, ReadScreenChar(row, c + 1));
    Put(last, ' ');
  }
  int End() const {
    const std::string text = Read();
    const size_t at = text.find_last_not_of(' ');
    if (at == std::string::npos) return first;
    return std::min(first + int(at) + 1, last);
  }
};

}  // namespace

void EditField(std::string& text, int& length, int& key, int numericOnly, int upperCase, int exitAttr,
               int editAttr, int& row, int& col, int& cursorCol) {
  if (text.empty()) return;
  const bool numeric = numericOnly == 1, upper = upperCase == 1;
  const Field field{row, col, col + int(text.size()) - 1};
  std::string shown = text;
  if (upper)
    for (char& c : shown) c = char(Upper(uint8_t(c)));

  int savedFirst, savedLast;
  CursorShape(savedFirst, savedLast);
  bool insert = (savedLast & 0x1F) - (savedFirst & 0x1F) >= 4;
  const bool mono = DetectAdapter() <= 2;
  cursorCol = std::clamp(cursorCol, field.first, field.last);
  {
    MouseHidden hidden;
    WriteAt(shown, row, col, editAttr);
  }

  for (bool done = false; !done;) {
    if (insert)
      mono ? SetCursorShape(6, 13) : SetCursorShape(3, 7);
    else
      mono ? SetCursorShape(12, 13) : SetCursorShape(6, 7);
    SetCursorPos(row, cursorCol);

    int code = 0;
    if (!MousePresent()) {
      code = ReadKey();
    } else {
      MouseShow();
      while (code == 0) {
        if (KeysWaiting() > 0) {
          MouseHide();
          code = ReadKey();
          MouseShow();
          break;
        }
        int x, y, buttons, cw, ch;
        MouseState(x, y, buttons);
        if (buttons != 1 && buttons != 2 && buttons != 4) continue;
        MouseCellSize(cw, ch);
        const int r = y / ch + 1, c = x / cw + 1;
        if (buttons == 1 && r == field.row && c >= field.first && c <= field.last) {
          cursorCol = c;
          SetCursorPos(row, cursorCol);
          continue;
        }
        row = r;
        col = c;
        code = buttons == 1 ? kEventLeftButton : buttons == 2 ? kEventRightButton : kEventMiddleButton;
      }
      MouseHide();
    }

    if (code >= kEventLeftButton) {
      key = code;
      done = true;
    } else if (code == 8) {
      if (cursorCol == field.first) {
        key = 8;
        done = true;
      } else {
        --cursorCol;
        field.ShiftLeft(cursorCol);
      }
    } else if (code >= 1 && code <= 31) {
      key = code;
      done = true;
    } else if (code >= 32) {
      if (numeric && !NumericChar(code)) continue;
      if (insert) field.ShiftRight(cursorCol);
      field.Put(cursorCol, upper ? Upper(code) : code);
      if (cursorCol == field.last) {
        key = code;
        done = true;
      } else {
        ++cursorCol;
      }
    } else {
      switch (-code) {
        case scan::kLeft:
          if (cursorCol == field.first) {
            key = code;
            done = true;
          } else {
            --cursorCol;
          }
          break;
        case scan::kRight:
          if (cursorCol == field.last) {
            key = code;
            done = true;
          } else {
            ++cursorCol;
          }
          break;
        case scan::kDel:
          field.ShiftLeft(cursorCol);
          break;
        case scan::kHome:
          cursorCol = field.first;
          break;
        case scan::kEnd:
          cursorCol = field.End();
          break;
        case scan::kAltC:
          WriteAt(std::string(text.size(), ' '), row, field.first, editAttr);
          cursorCol = field.first;
          break;
        case scan::kAltR:
          WriteAt(shown, row, field.first, KEEP_ATTR);
          break;
        case scan::kIns:
          insert = !insert;
          break;
        default:
          key = code;
          done = true;
          break;
      }
    }
  }

  text = field.Read();
  const size_t last = text.find_last_not_of(' ');
  length = last == std::string::npos ? 0 : int(last) + 1;
  PaintRect(field.row, field.first, field.row, field.last, exitAttr);
  MouseShow();
  SetCursorShape(savedFirst, savedLast);
}

void FileNameEntry(std::string& text, int& firstCol, int lastCol, int numericOnly, int& key, int& row, int& mouseCol) {
  row = CursorRow();
  const int width = lastCol - firstCol + 1;
  const int bottom = ScreenRowsNow();
  std::string current = text.substr(0, size_t(std::max(width, 0)));
  int cursorCol = firstCol + int(current.size());

  SaveBuffer savedRow;
  SaveRect(bottom, 1, bottom, 80, savedRow);
  {
    MouseHidden hidden;
    WriteAt(std::string(kNamePrompt).substr(0, 80), bottom, 1, kWinPromptLine);
    std::string padded = current;
    padded.resize(size_t(std::max(width, 0)), ' ');
    WriteAt(padded, row, firstCol, kWinInterior);
    WriteAt(current, row, firstCol, kWinFocus);
  }
  SetCursorPos(row, std::min(cursorCol, lastCol));
  SetCursorVisible(true);

  while (AltDown() && KeysWaiting() > 0) ReadKey();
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
  if (waiting >= 32 && waiting <= 254) {
    field.assign(size_t(std::max(width, 0)), ' ');
    cursorCol = firstCol;
  }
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
