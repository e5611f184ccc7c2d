// Column list and list box: items down the first column, then the next, scrolled a column at a time.
#include "windows/column_list.h"

#include <algorithm>
#include <cstdint>

#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/text_utils.h"
#include "console/timing.h"
#include "platform/keys.h"
#include "platform/per_run.h"
#include "windows/framed_window.h"

namespace velmora {

namespace {

// Moves a highlight through a 1-based list laid out in columns. ColumnList is the inner loop: it
// draws, follows the arrows and the left button itself, and returns an event code for what it does
// not handle. ListBox puts a frame around it and calls it again and again, turning those codes
// into paging, letter search or an ending key. current and first belong to the caller and pass
// through both, so the position survives from one call to the next. Slot 0 of the items is not
// shown.
constexpr uint32_t kDoubleClickTicks = 8;

// When the left button alone was last seen not held; kept from one list call to the next.
struct ClickMemory {
  uint32_t lastNotHeld = 0;
};

// Item 1 sets the width of every column, so the items are expected to be padded to one length. A
// list with nothing but slot 0 has width 0.
int ItemWidth(const std::vector<std::string>& items) {
  return items.size() > 1 ? int(items[1].size()) : 0;
}

// An index outside the vector yields an empty string. That string is static because a reference to
// it is returned.
const std::string& Item(const std::vector<std::string>& items, int index) {
  static const std::string none;
  return index >= 0 && index < int(items.size()) ? items[size_t(index)] : none;
}

void DrawColumns(const std::vector<std::string>& items, int current, int first, int n, int normalAttr,
                 int hiliteAttr, int h, int k, int gap, int top, int left) {
  MouseHidden hidden;
  const int w = ItemWidth(items);
  for (int j = 0; j < k; ++j) {
    for (int row = 0; row < h; ++row) {
      // Columns are filled downwards: with h 10 and first 11, row 2 of column 1 shows item 23.
      // Cells past n are overwritten with blanks, which removes what an earlier scroll position
      // left there.
      const int index = first + j * h + row;
      const int col = left + j * (w + gap);
      if (index <= n)
        WriteAt(Item(items, index), top + row, col, index == current ? hiliteAttr : normalAttr);
      else
        WriteAt(std::string(size_t(w), ' '), top + row, col, normalAttr);
    }
  }
}

// Asking for the count also resets it, so a click already dealt with is not reported again to the
// next query.
void ClearPresses(int button) {
  int status, presses, x, y;
  MousePresses(button, status, presses, x, y);
}

void WaitNoButton() {
  int x, y, buttons;
  do {
    MouseState(x, y, buttons);
  } while (buttons != 0);
}

// Both sides of a comparison must go through this. Everything above 96 is shifted, not just
// letters.
int Fold(int c) {
  return c > 96 ? c - 32 : c;
}

}  // namespace

int ColumnList(const std::vector<std::string>& items, int& current, int& first, int n, int& key, int normalAttr,
               int hiliteAttr, int h, int k, int gap, int& top, int& left) {
  ClickMemory& memory = PerRun<ClickMemory>();
  uint32_t lastAccepted = TickCount();
  // A button still held from before this call does not count as a new press until it has been seen
  // up. lastAccepted starts at the entry time, so the first press is timed against the entry.
  bool releasedSinceAccepted = memory.lastNotHeld >= lastAccepted;
  bool doubleClick = false;
  const int w = ItemWidth(items);
  for (;;) {
    // Rounds first down to the top of a column, so callers may pass any item of it: with h 10, 14
    // becomes 11.
    first = first - (first - 1) % h;
    DrawColumns(items, current, first, n, normalAttr, hiliteAttr, h, k, gap, top, left);
    for (bool moved = false; !moved;) {
      // Tested after the redraw, so the item is already highlighted when the double click is
      // reported.
      if (doubleClick) return key = kEventDoubleClick;
      if (KeysWaiting() > 0) {
        const int code = ReadKey();
        if (code > 0) return key = code;
        switch (-code) {
          case scan::kDown:
            if (current < n) {
              ++current;
              // The view scrolls by one whole column once current leaves it: with h 10, k 5 and
              // first 1, reaching item 51 sets first to 11.
              if (current - first >= h * k) first += h;
            }
            break;
          case scan::kUp:
            if (current > 1) {
              --current;
              if (current < first) first -= h;
            }
            break;
          case scan::kLeft:
            if (current <= h) {
              current = first = 1;
            } else {
              current -= h;
              if (current < first) first -= h;
            }
            break;
          case scan::kRight:
            current = std::min(current + h, n);
            if (current - first >= h * k) first += h;
            break;
          default:
            return key = code;
        }
        moved = true;
        continue;
      }
      if (!MousePresent()) continue;
      int x, y, buttons, cw, ch;
      MouseState(x, y, buttons);
      MouseCellSize(cw, ch);
      const int r = y / ch, c = x / cw;
      if (buttons == 1) {
        int item = 0;
        if (r >= top - 1 && r < top - 1 + h) {
          for (int j = 0; j < k; ++j) {
            const int cellLeft = left - 1 + j * (w + gap);
            // Pointer cells count from 0 here while top and left count from 1. A hit in the gap
            // between columns leaves item at 0 and is reported to the caller like a click
            // elsewhere.
            if (c >= cellLeft && c < cellLeft + w) item = first + (r - (top - 1)) + j * h;
          }
        }
        if (item == 0) {
          top = r + 1;
          left = c + 1;
          return key = kEventLeftButton;
        }
        // Only a press that follows a release is timed. While the button stays down the highlight
        // just follows the pointer.
        if (releasedSinceAccepted) {
          const uint32_t previous = lastAccepted;
          lastAccepted = TickCount();
          releasedSinceAccepted = false;
          if (lastAccepted - previous < kDoubleClickTicks) doubleClick = true;
        }
        // A click on a blank cell after the last item selects the last item.
        current = std::min(item, n);
        moved = true;
        continue;
      }
      memory.lastNotHeld = TickCount();
      releasedSinceAccepted = true;
      if (buttons == 2 || buttons == 4) {
        top = r + 1;
        left = c + 1;
        return key = buttons == 2 ? kEventRightButton : kEventMiddleButton;
      }
    }
  }
}

int ListBox(const std::vector<std::string>& items, int& first, int h, int k, int& mode, int& key, int& mouseRow,
            int& mouseCol, int& current) {
  const int t = CursorRow(), l = CursorCol();
  const int n = std::max(UsedLines(items.data(), int(items.size())) - 1, 0);
  const int w = ItemWidth(items);
  const int b = t + h + 1;
  const int r = l + k * (w + 1) + 2;
  // Lies in the column before the one after which the last k columns start, and ColumnList rounds
  // it down: 73 items with h 10 and k 5 fill 8 columns, giving 40, which becomes 31. Short lists
  // give values below 1, hence the max with 1 at its uses.
  const int lastFirst = h * ((n + h - 1) / h - k + 1);
  auto placeFirst = [&] {
    if (current < first || current >= first + h * k) first = std::max(std::min((current / k) * k, lastFirst), 1);
  };
  placeFirst();

  if (mode == 0 || mode == 1) {
    MouseHidden hidden;
    ClearRect0(t + 1, l + 1, b - 1, r - 1, kWinInterior);
    DrawFrame(t, l, b, r);
    WriteAt("\x1A", b, r, kWinArrows);
    WriteAt("\x1B", b, l, kWinArrows);
    for (int j = 0; j < k; ++j) {
      for (int row = 1; row <= h; ++row) {
        const int index = h * j + first + row - 1;
        if (index <= n)
          WriteAt(Item(items, index), t + row, l + 2 + j * (w + 1), index == current ? kWinFrame : kWinInterior);
      }
    }
    mode = 3;
    return key = 0;
  }

  for (bool done = false; !done;) {
    // Set afresh on each pass because ColumnList overwrites both with the pointer's cell when a
    // click ends it.
    int top = t + 1, left = l + 2;
    ColumnList(items, current, first, n, key, kWinInterior, kWinFocus, h, k, 1, top, left);
    switch (key) {
      case 13:
      case 27:
      case 9:
      case -scan::kTab:
        done = true;
        break;
      case -scan::kPgUp:
        first = std::max(first - h * k, 1);
        current = std::max(current - h * k, 1);
        break;
      case -scan::kPgDn:
        first = std::max(std::min(first + h * k, lastFirst), 1);
        current = std::min(current + h * k, n);
        break;
      case -scan::kHome:
        first = current = 1;
        break;
      case -scan::kEnd:
        first = std::max(lastFirst, 1);
        current = n;
        break;
      case kEventLeftButton:
        // ColumnList watches the button state, so the press is still in the mouse's count and is
        // taken out here.
        ClearPresses(1);
        if (top < t || top > b || left < l || left > r) {
          mouseRow = top;
          mouseCol = left;
          done = true;
        } else if (left == l) {
          first = current = 1;
        } else if (left == r) {
          first = std::max(lastFirst, 1);
          current = n;
        }
        break;
      case kEventRightButton:
        ClearPresses(2);
        WaitNoButton();
        key = 27;
        done = true;
        break;
      case kEventDoubleClick:
        ClearPresses(1);
        WaitNoButton();
        key = 13;
        done = true;
        break;
      default:
        if (key >= 33 && key <= 255 && n > 0) {
          const int wanted = Fold(key);
          // The search starts after current and wraps, so repeating a letter steps through its
          // matches: from item 73 of 73 it goes on with 1. It stops on returning to current.
          for (int i = current % n + 1; i != current; i = i % n + 1) {
            const std::string& item = Item(items, i);
            if (!item.empty() && Fold(uint8_t(item[0])) == wanted) {
              current = i;
              break;
            }
            // With current outside 1 to n the loop would never meet its end condition, so it stops
            // after one item.
            if (current < 1 || current > n) break;
          }
          placeFirst();
        }
        break;
    }
  }
  // Leaves the current item marked in another colour after the list has been left. The guards skip
  // an empty list and a division by zero.
  if (current >= 1 && current <= n && h > 0)
    PaintRect((current - 1) % h + t + 1, (current - first) / h * (w + 1) + l + 2, (current - 1) % h + t + 1,
              (current - first) / h * (w + 1) + l + 2 + w - 1, kWinFrame);
  return key;
}

}  // namespace velmora
