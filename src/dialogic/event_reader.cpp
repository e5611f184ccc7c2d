// The dialog event reader: keys, Enter and accelerators, the mouse classified per poll.
#include "dialogic/event_reader.h"

#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "platform/keys.h"
#include "platform/machine.h"

namespace velmora {

namespace {

constexpr int64_t kDoubleClickMicros = 700'000;

void RepaintHotLetters(DialogEngine& d) {
  for (const HotLetterCell& cell : d.Current().hotCells)
    PaintRect(cell.row, cell.col, cell.row, cell.col, d.Item(cell.item).HotColour);
}

// Reads at most one key: its string and its code.
void ReadOneKey(DialogEvent& event) {
  int code = PeekKey();
  if (code == 0) return;
  ReadKey();
  if (code > 0) {
    event.key = std::string(1, char(code));
    event.code = code;
  } else {
    event.key = ExtendedKeyString(uint8_t(-code));
    event.code = ExtendedKeyCode(uint8_t(-code));
  }
}

bool Held(int code) {
  return code == MouseNewPress || code == MouseDragged || code == MouseHeldStill ||
         code == MouseOnInertLabel;
}

// Classifies the mouse for this poll (the MouseEventCode table) and remembers what it saw.
void ClassifyMouse(DialogEngine& d, DialogEvent& event) {
  MouseTracker& t = d.mouse;
  if (!MousePresent()) {
    event.mouse = MouseIdle;
    return;
  }
  bool left;
  bool focusFollowedPress = t.down && t.lastFocus != d.currentItem &&
                            (t.lastCode == MousePressOther || t.lastCode == MouseOntoOther);
  if (focusFollowedPress) {
    // The press that moved the focus is still the current sample: polled at PC speed the button
    // was always still down on the next poll, so the new focus item sees it held.
    event.row = t.row;
    event.col = t.col;
    left = true;
  } else {
    int x, y, buttons, cw, ch;
    MouseState(x, y, buttons);
    MouseCellSize(cw, ch);
    event.row = y / ch + 1;
    event.col = x / cw + 1;
    left = (buttons & 1) != 0;
  }
  bool inert = false;
  int spot = d.Current().hotSpots.ItemAt(event.row, event.col);
  int target = PointerItem(d, event.row, event.col, inert);
  event.pointerItem = target;
  int64_t now = TheMachine().NowMicros();

  bool newPress = left && !t.down;
  if (newPress) {
    // A window that has run out starts again here: nothing need wake the loop for its end.
    if (!t.clickRunning || now - t.clickStart >= kDoubleClickMicros) {
      t.clickRunning = true;
      t.clickStart = now;
      t.clickRow = event.row;
      t.clickCol = event.col;
      t.clickPresses = 0;
    }
    ++t.clickPresses;
  }
  bool moved = event.row != t.row || event.col != t.col;
  int code;
  if (left) {
    if (spot == 0) {
      code = MouseOffSpots;
    } else if (inert) {
      code = MouseOnInertLabel;
    } else if (target == d.currentItem) {
      code = newPress || t.lastFocus != d.currentItem ? MouseNewPress
             : moved                                  ? MouseDragged
                                                      : MouseHeldStill;
    } else {
      code = newPress ? MousePressOther : MouseOntoOther;
      d.newFocus = target;
    }
  } else {
    // Our mouse samples are coarser than a PC's polls, so a release right after the press poll
    // still counts as the end of a hold.
    code = t.down && Held(t.lastCode) ? MouseReleased : MouseIdle;
    if (t.clickRunning) {
      int64_t elapsed = now - t.clickStart;
      if (elapsed >= kDoubleClickMicros) {
        t.clickRunning = false;
      } else if (t.clickPresses == 2 && event.row == t.clickRow && event.col == t.clickCol &&
                 spot != 0) {
        code = MouseDoubleClick;
        t.clickRunning = false;
      }
    }
  }
  event.mouse = code;
  t.down = left;
  t.row = event.row;
  t.col = event.col;
  t.lastCode = code;
  t.lastFocus = d.currentItem;
}

}  // namespace

std::string ExtendedKeyString(uint8_t scan) {
  return std::string{'\0', char(scan)};
}

bool IsExtendedKey(const std::string& key, uint8_t scan) {
  return key.size() == 2 && key[0] == '\0' && uint8_t(key[1]) == scan;
}

bool IsTabKey(const std::string& key) {
  return key == kKeyTab || IsExtendedKey(key, scan::kTab);
}

bool IsEventWord(const std::string& key) {
  return key == kEventClose || key == kEventNew || key == kEventHeld || key == kEventHeldEnded;
}

int PointerItem(DialogEngine& d, int row, int col, bool& inertLabel) {
  inertLabel = false;
  int item = d.Current().hotSpots.ItemAt(row, col);
  if (item == 0 || d.Item(item).Kind != ItemLabel) return item;
  int link = d.Item(item).Link;
  if (link < 1 || link > d.itemCount) {
    inertLabel = true;
    return item;
  }
  return d.Item(link).Kind == ItemOptionGroup ? item : link;
}

bool ReadEvent(DialogEngine& d, int item, DialogEvent& event) {
  event.read = true;
  SetCursorShape(d.insertMode ? 6 : 1, 7);
  SetCursorVisible(true);
  if (!d.altShown && AltDown()) {
    RepaintHotLetters(d);
    d.altShown = true;
  }
  ReadOneKey(event);
  int button = event.code == 13 ? d.enterButton
               : event.code >= 1 && event.code <= 128
                   ? d.Current().accelerators.ButtonFor(event.code)
                   : 0;
  if (event.code == 13 || button != 0) {
    event.key = std::string(kEventClose);
    d.newFocus = button;
    return false;
  }
  ClassifyMouse(d, event);
  if (auto mouse = KindOps(d.Item(item).Kind).mouse) mouse(d, item, event);
  if (IsExtendedKey(event.key, scan::kIns)) d.insertMode = !d.insertMode;
  return true;
}

}  // namespace velmora
