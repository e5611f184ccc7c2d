// Column list and list box: items down the first column, then the next, scrolled a column at a time.
#include "windows/column_list.h"

#include <algorithm>
#include <cstdint>

#include "console/keyboard.h"
#include "console/key_bindings.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/text_utils.h"
#include "console/timing.h"
#include "platform/keys.h"
#include "platform/per_run.h"
#include "windows/framed_window.h"

namespace velmora {

namespace {

constexpr uint32_t kDoubleClickTicks = 8;

// When the left button alone was last seen not held; kept from one list call to the next.
struct ClickMemory {
  uint32_t lastNotHeld = 0;
};

// The width of items[1] stands for the whole list, so the items must be padded to one length; slot
// 0 is never shown. An empty list has width 0.
int ItemWidth(const std::vector<std::string>& items) {
  return items.size() > 1 ? int(items[1].size()) : 0;
}

const std::string& Item(const std::vector<std::string>& items, int index) {
  static const std::string none;
  return index >= 0 && index < int(items.size()) ? items[size_t(index)] : none;
}

// Row 2 of the second column shows item 23 when first is 11 and h is 10. Cells past n are
// overwritten with blanks, which wipes out what stood there before a scroll.
void DrawColumns(const std::vector<std::string>& items, int current, int first, int n, int normalAttr,
                 int hiliteAttr, int h, int k, int gap, int top, int left) {
  MouseHidden hidden;
  const int w = ItemWidth(items);
  for (int j = 0; j < k; ++j) {
    for (int row = 0; row < h; ++row) {
      const int index = first + j * h + row;
      const int col = left + j * (w + gap);
      if (index <= n)
        WriteAt(Item(items, index), top + row, col, index == current ? hiliteAttr : normalAttr);
      else
        WriteAt(std::string(size_t(w), ' '), top + row, col, normalAttr);
    }
  }
}

void ClearPresses(int button) {
  int status, presses, x, y;
  MousePresses(button, status, presses, x, y);
}

// Both the typed key and the item's first character go through this before they are compared: 'a'
// (97) and 'A' both give 65.
int Fold(int c) {
  return c > 96 ? c - 32 : c;
}

// The cursor in the columns: current item, first item shown, n items in columns of h, k shown.
struct Columns {
  int& current;
  int& first;
  int n, h, k;
};

using MoveRule = void (*)(Columns&);

// Scrolls by a whole column when the item leaves the last one shown: with h 10, k 5 and first 1,
// going from 50 to 51 sets first to 11.
void Down(Columns& c) {
  if (c.current < c.n) {
    ++c.current;
    if (c.current - c.first >= c.h * c.k) c.first += c.h;
  }
}

void Up(Columns& c) {
  if (c.current > 1) {
    --c.current;
    if (c.current < c.first) c.first -= c.h;
  }
}

// Within the first column this goes to item 1 and shows the list from its start; otherwise it
// keeps the row, 23 to 13 with h 10.
void ColumnLeft(Columns& c) {
  if (c.current <= c.h) {
    c.current = c.first = 1;
  } else {
    c.current -= c.h;
    if (c.current < c.first) c.first -= c.h;
  }
}

// The step is cut at n, so from 15 with h 10 and n 23 it lands on 23. It never exceeds h, so one
// scroll is enough.
void ColumnRight(Columns& c) {
  c.current = std::min(c.current + c.h, c.n);
  if (c.current - c.first >= c.h * c.k) c.first += c.h;
}

// The keys ColumnList moves by; it returns every other key to its caller.
constexpr KeyBinding<MoveRule> kMoveKeys[] = {
    {-scan::kDown, Down},
    {-scan::kUp, Up},
    {-scan::kLeft, ColumnLeft},
    {-scan::kRight, ColumnRight},
};
static_assert(EachKeyOnce(kMoveKeys));

// One ListBox call: its lines, the caller's values, the frame (t, l, b, r) and where ColumnList
// left a click (top, left).
struct ListRun {
  const std::vector<std::string>& items;
  int& first;
  int& current;
  int& key;
  int& mouseRow;
  int& mouseCol;
  int n, h, k, lastFirst;
  int top, left;
  int t, l, b, r;
};

// Each key's handler after ColumnList; true when the list box returns the key.
using ListHandler = bool (*)(ListRun&);

bool Leave(ListRun&) {
  return true;
}

bool PageUp(ListRun& run) {
  run.first = std::max(run.first - run.h * run.k, 1);
  run.current = std::max(run.current - run.h * run.k, 1);
  return false;
}

// lastFirst is zero or negative when the list has fewer columns than the box, hence the lower
// limit of 1 for first.
bool PageDown(ListRun& run) {
  run.first = std::max(std::min(run.first + run.h * run.k, run.lastFirst), 1);
  run.current = std::min(run.current + run.h * run.k, run.n);
  return false;
}

bool FirstItem(ListRun& run) {
  run.first = run.current = 1;
  return false;
}

bool LastItem(ListRun& run) {
  run.first = std::max(run.lastFirst, 1);
  run.current = run.n;
  return false;
}

// A click outside the frame is the caller's; on the frame's arrows it goes to either end.
bool LeftClick(ListRun& run) {
  ClearPresses(1);
  if (run.top < run.t || run.top > run.b || run.left < run.l || run.left > run.r) {
    run.mouseRow = run.top;
    run.mouseCol = run.left;
    return true;
  }
  if (run.left == run.l) return FirstItem(run);
  if (run.left == run.r) return LastItem(run);
  return false;
}

// Turned into Esc for the caller. The wait keeps a button still held from being taken for a new
// press by what runs next.
bool RightClick(ListRun& run) {
  ClearPresses(2);
  WaitNoButton();
  run.key = kEventEsc;
  return true;
}

bool DoubleClick(ListRun& run) {
  ClearPresses(1);
  WaitNoButton();
  run.key = kEventEnter;
  return true;
}

constexpr KeyBinding<ListHandler> kListKeys[] = {
    {kEventEnter, Leave},
    {kEventEsc, Leave},
    {kEventTab, Leave},
    {-scan::kTab, Leave},
    {-scan::kPgUp, PageUp},
    {-scan::kPgDn, PageDown},
    {-scan::kHome, FirstItem},
    {-scan::kEnd, LastItem},
    {kEventLeftButton, LeftClick},
    {kEventRightButton, RightClick},
    {kEventDoubleClick, DoubleClick},
};
static_assert(EachKeyOnce(kListKeys));

// A character moves to the next item that begins with it, round the list once.
void Search(ListRun& run) {
  const int wanted = Fold(run.key);
  // With n 5 and current 4 the order is 5, 1, 2, 3; the current item itself is not tested. n must
  // be above 0 for the modulo, which ListBox checks.
  for (int i = run.current % run.n + 1; i != run.current; i = i % run.n + 1) {
    const std::string& item = Item(run.items, i);
    if (!item.empty() && Fold(uint8_t(item[0])) == wanted) {
      run.current = i;
      break;
    }
    if (run.current < 1 || run.current > run.n) break;
  }
}

}  // namespace

int ColumnList(const std::vector<std::string>& items, int& current, int& first, int n, int& key, int normalAttr,
               int hiliteAttr, int h, int k, int gap, int& top, int& left) {
  ClickMemory& memory = PerRun<ClickMemory>();
  uint32_t lastAccepted = TickCount();
  // Entry counts as an accepted press, because the click that moved the focus here may already
  // have selected an item: a new press within 8 ticks then completes a double click. A button
  // still down from that click is not new until it has been seen up.
  bool releasedSinceAccepted = memory.lastNotHeld >= lastAccepted;
  bool doubleClick = false;
  const int w = ItemWidth(items);
  for (;;) {
    // Rounds first down to the top of a column: 17 with h 10 becomes 11. h must not be 0.
    first = first - (first - 1) % h;
    DrawColumns(items, current, first, n, normalAttr, hiliteAttr, h, k, gap, top, left);
    for (bool moved = false; !moved;) {
      // Reported only after the redraw, so the item clicked is already highlighted and in current.
      if (doubleClick) return key = kEventDoubleClick;
      if (KeysWaiting() > 0) {
        const int code = ReadKey();
        const MoveRule rule = code > 0 ? nullptr : BoundHandler(kMoveKeys, code);
        if (!rule) return key = code;
        Columns columns{current, first, n, h, k};
        rule(columns);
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
            // With left 8, w 12 and gap 1 the second column covers c from 20 to 31; 32 is the gap
            // and hits nothing.
            if (c >= cellLeft && c < cellLeft + w) item = first + (r - (top - 1)) + j * h;
          }
        }
        if (item == 0) {
          top = r + 1;
          left = c + 1;
          return key = kEventLeftButton;
        }
        // Only the first poll after a release counts as a press; while the button stays down, the
        // highlight just follows the pointer.
        if (releasedSinceAccepted) {
          const uint32_t previous = lastAccepted;
          lastAccepted = TickCount();
          releasedSinceAccepted = false;
          if (lastAccepted - previous < kDoubleClickTicks) doubleClick = true;
        }
        // A press on the blank cells below the last item selects the last item.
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
  // Start of the last screenful before rounding: 73 items with h 10 and k 5 fill 8 columns, which
  // gives 40, and ColumnList rounds that down to 31, so 31 to 80 are in view.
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
    // Set anew each round, because ColumnList overwrites both with the pointer's cell when a click
    // ends it.
    int top = t + 1, left = l + 2;
    ColumnList(items, current, first, n, key, kWinInterior, kWinFocus, h, k, 1, top, left);
    ListRun run{items, first,     current, key,  mouseRow, mouseCol, n, h,
                k,     lastFirst, top,     left, t,        l,        b, r};
    if (const ListHandler handler = BoundHandler(kListKeys, key)) {
      done = handler(run);
    } else if (key >= 33 && key <= 255 && n > 0) {
      Search(run);
      placeFirst();
    }
  }
  // Repaints the current item in the frame colour so it stays marked once the list has lost the
  // focus. With first 11 and h 10, item 23 is on the third row of the second column.
  if (current >= 1 && current <= n && h > 0)
    PaintRect((current - 1) % h + t + 1, (current - first) / h * (w + 1) + l + 2, (current - 1) % h + t + 1,
              (current - first) / h * (w + 1) + l + 2 + w - 1, kWinFrame);
  return key;
}

}  // namespace velmora
