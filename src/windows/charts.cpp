// Character and colour charts: a grid drawn at the cursor, worked with the keys or the mouse.
#include "windows/charts.h"

#include <string>

#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "platform/keys.h"

namespace velmora {

namespace {

// Draws a grid at the cursor, then handles one event at a time until one of them chooses a value
// or cancels. NextEvent yields a key code or a Press, the event is turned into a new value in the
// caller's own ch or attr, and a local lambda repaints just the old and the new cell. Because the
// caller's variable is the working value, it keeps the last highlighted value after a cancel too.
// The pointer is hidden around each repaint. The cursor is read once on entry, and the cell
// positions are derived from it.
constexpr const char* kCodeLabel = " ASCII Code: Dec       Hex     ";

std::string Repeat(int n, char c) {
  return std::string(size_t(n), c);
}

// Pads on the left, so a short number wipes a longer one drawn before it: 7 becomes two blanks and
// the digit. n must lie in 0 to 999, or the pad count turns negative.
std::string ThreeDigits(int n) {
  std::string text = std::to_string(n);
  return Repeat(3 - int(text.size()), ' ') + text;
}

std::string Hex2(int n) {
  static const char digits[] = "0123456789ABCDEF";
  return {digits[(n >> 4) & 15], digits[n & 15]};
}

// A left press (odd press count since the last query) or a right one, and the cell it is on.
struct Press {
  int button = 0;  // 1 left, 2 right, 0 none
  int row = 0, col = 0;
};

Press ReadPress() {
  Press press;
  if (!MousePresent()) return press;
  int cw, ch, status, presses, x, y;
  MouseCellSize(cw, ch);
  // Left is asked first, and a press found there ends the loop with the right button's count still
  // unread. An even count, such as two quick clicks between queries, passes as no press.
  for (int button = 1; button <= 2 && press.button == 0; ++button) {
    MousePresses(button, status, presses, x, y);
    if (presses % 2 == 1) press = {button, y / ch + 1, x / cw + 1};
  }
  return press;
}

void WaitRelease() {
  int x, y, buttons;
  do {
    MouseState(x, y, buttons);
  } while (buttons != 0);
}

// The next event of a chart: a key's event code, or a press.
int NextEvent(Press& press) {
  for (;;) {
    // Waiting keys go before presses. press.button stays 0 for a key, which is how the charts tell
    // the two apart.
    if (KeysWaiting() > 0) return ReadKey();
    press = ReadPress();
    if (press.button != 0) return 0;
    if (!MousePresent()) return ReadKey();
  }
}

}  // namespace

void CharChart(int& ch, int normalAttr, int hiliteAttr, int& flag) {
  const int top = CursorRow(), left = CursorCol();
  ch &= 0xFF;
  MouseHide();
  WriteAt("\xC9" + Repeat(33, '\xCD') + "\xBB", top, left, normalAttr);
  for (int r = 1; r <= 16; ++r) {
    std::string row = "\xBA" + Repeat(33, ' ') + "\xBA";
    // Characters sit on every second column: code 69, row 4 and column 5 of the grid, goes to
    // offset 12.
    for (int c = 0; c < 16; ++c) row[size_t(2 + 2 * c)] = char((r - 1) * 16 + c);
    WriteAt(row, top + r, left, normalAttr);
  }
  WriteAt(std::string("\xC8\xB5") + kCodeLabel + "\xC6\xBC", top + 17, left, normalAttr);

  auto cellCol = [&](int code) { return left + 2 + 2 * (code % 16); };
  auto cellRow = [&](int code) { return top + 1 + code / 16; };
  int previous = -1;
  auto highlight = [&] {
    if (previous >= 0) PaintRect(cellRow(previous), cellCol(previous), cellRow(previous), cellCol(previous), normalAttr);
    PaintRect(cellRow(ch), cellCol(ch), cellRow(ch), cellCol(ch), hiliteAttr);
    WriteAt(ThreeDigits(ch), top + 17, left + 20, normalAttr);
    WriteAt("  " + Hex2(ch), top + 17, left + 28, normalAttr);
    previous = ch;
  };
  highlight();
  if (flag == kChartDrawOnly) return;
  MouseShow();

  for (;;) {
    Press press;
    const int event = NextEvent(press);
    if (press.button != 0) {
      const int r = press.row - top - 1, c = press.col - left - 2;
      if (press.button == 1 && r >= 0 && r < 16 && c >= 0 && c < 32) {
        // A character and the blank to its right count as one cell, so c 10 and 11 with r 4 both
        // give 69.
        ch = r * 16 + c / 2;
        MouseHide();
        highlight();
        MouseShow();
        WaitRelease();
        flag = kChartChosen;
      } else {
        flag = kChartCancelled;
      }
      break;
    }
    if (event == 13) {
      flag = kChartChosen;
      break;
    }
    if (event == 27) {
      flag = kChartCancelled;
      break;
    }
    // 13 and 27 were taken above, so those two characters are reached with the arrows or a click,
    // not by typing them.
    if (event > 0) {
      ch = event & 0xFF;
    } else {
      static const struct {
        int scanCode, step;
      } moves[] = {{scan::kUp, -16}, {scan::kDown, 16}, {scan::kLeft, -1},  {scan::kRight, 1},
                   {scan::kHome, -17}, {scan::kEnd, 15}, {scan::kPgUp, -15}, {scan::kPgDn, 17}};
      // Adding 256 before the remainder keeps the sum positive, so the grid wraps: Up from 5 gives
      // 245.
      for (const auto& move : moves)
        if (-event == move.scanCode) ch = (ch + move.step + 256) % 256;
      if (-event == scan::kCtrlHome) ch = 0;
      if (-event == scan::kCtrlEnd) ch = 255;
    }
    MouseHide();
    highlight();
    MouseShow();
  }
  MouseHide();
  MouseShow();
}

void ColourChart(int& attr, int frameAttr, int& flag) {
  const int top = CursorRow(), left = CursorCol();
  // The second remainder brings negative input into range: -1 gives 127, 200 gives 72.
  attr = ((attr % 128) + 128) % 128;
  MouseHide();
  WriteAt("\xC9" + Repeat(32, '\xCD') + "\xBB", top, left, frameAttr);
  for (int r = 1; r <= 16; ++r) {
    std::string row = "\xBA";
    for (int c = 0; c < 8; ++c) row += "   \xB1";
    WriteAt(row + "\xBA", top + r, left, frameAttr);
  }
  WriteAt("\xC8" + Repeat(32, '\xCD') + "\xBC", top + 17, left, frameAttr);
  auto sampleRow = [&](int a) { return top + 1 + a % 16; };
  auto sampleCol = [&](int a) { return left + 1 + 4 * (a / 16); };
  for (int a = 0; a < 128; ++a) WriteAt(ThreeDigits(a), sampleRow(a), sampleCol(a), a);
  if (flag == kChartDrawOnly) return;

  int previous = -1;
  auto mark = [&] {
    if (previous >= 0) {
      WriteAt(ThreeDigits(previous), sampleRow(previous), sampleCol(previous), previous);
      WriteAt("\xB1", sampleRow(previous), sampleCol(previous) + 3, frameAttr);
    }
    // Bit 7 only sets the current sample apart on the screen; attr itself stays within 0 to 127.
    WriteAt(ThreeDigits(attr), sampleRow(attr), sampleCol(attr), attr | 0x80);
    WriteAt("\x11", sampleRow(attr), sampleCol(attr) + 3, 0x70);
    previous = attr;
  };
  mark();
  MouseShow();

  for (;;) {
    Press press;
    const int event = NextEvent(press);
    if (press.button != 0) {
      const int r = press.row - top - 1, c = press.col - left - 1;
      if (press.button == 1 && r >= 0 && r < 16 && c >= 0 && c < 32) {
        // The digits and the shade after them belong to one sample: c 9 with r 3 gives 2 * 16 + 3
        // = 35.
        attr = (c / 4) * 16 + r;
        MouseHide();
        mark();
        MouseShow();
        WaitRelease();
        flag = kChartChosen;
      } else {
        flag = kChartCancelled;
      }
      break;
    }
    if (event == 13) {
      flag = kChartChosen;
      break;
    }
    if (event == 27) {
      flag = kChartCancelled;
      break;
    }
    switch (-event) {
      case scan::kLeft:
        // From column 0 the move wraps to column 7 one row up: 5 gives 116, which is row 4. 0 has
        // no row above it and goes to 127. Right is the exact reverse.
        attr = attr >= 16 ? attr - 16 : (attr == 0 ? 127 : attr + 111);
        break;
      case scan::kRight:
        attr = attr < 112 ? attr + 16 : (attr == 127 ? 0 : attr - 111);
        break;
      case scan::kUp:
        attr = (attr + 127) % 128;
        break;
      case scan::kDown:
        attr = (attr + 1) % 128;
        break;
      case scan::kHome:
        attr = 0;
        break;
      case scan::kEnd:
        attr = 127;
        break;
      case scan::kPgUp:
        attr -= attr % 16;
        break;
      case scan::kPgDn:
        attr = attr - attr % 16 + 15;
        break;
      default:
        // Goes straight to the next event, so a key without a meaning here causes no repaint.
        continue;
    }
    MouseHide();
    mark();
    MouseShow();
  }
}

}  // namespace velmora
