// Keyboard input as event codes, the shift states and the type-ahead buffer.
#include "console/keyboard.h"

#include "console/mouse.h"
#include "platform/machine.h"

namespace velmora {

namespace {

// Reduces keys to single numbers: a character gives its own code, a key without one its negated
// scan code, so F10 (scan 68) is -68. WaitEvent adds mouse buttons to the same number space,
// polling both devices once old keys are discarded.
int EventCode(const KeyStroke& key) {
  return key.ch == 0 ? -int(key.scan) : int(key.ch);
}

constexpr int kLeftButton = 1;  // MousePresses numbers the buttons from 1
constexpr int kRightButton = 2;

void CellOf(int x, int y, int& row, int& col) {
  int cw, ch;
  MouseCellSize(cw, ch);
  row = y / ch + 1;
  col = x / cw + 1;
}

// A button held down now, 0 when none or several.
int HeldButton(KeyOrClick& event) {
  int x, y, buttons;
  MouseState(x, y, buttons);
  const int code = buttons == 1   ? kEventLeftButton
                   : buttons == 2 ? kEventRightButton
                   : buttons == 4 ? kEventMiddleButton
                                  : 0;
  if (code != 0) CellOf(x, y, event.row, event.col);
  return code;
}

// A press counted since the last read, 0 when none; the cell is where it was pressed.
int PressedButton(KeyOrClick& event) {
  int status, presses, x, y;
  MousePresses(kRightButton, status, presses, x, y);
  if (presses > 0) {
    CellOf(x, y, event.row, event.col);
    return kEventRightButton;
  }
  MousePresses(kLeftButton, status, presses, x, y);
  if (presses % 2 == 1) {
    CellOf(x, y, event.row, event.col);
    return kEventLeftButton;
  }
  return 0;
}

}  // namespace

int PeekKey() {
  KeyStroke key;
  return TheMachine().PeekKeyStroke(key) ? EventCode(key) : 0;
}

int ReadKey() {
  return EventCode(TheMachine().ReadKeyStroke());
}

int KeysWaiting() {
  return TheMachine().KeysWaiting();
}

void FlushKeyboard() {
  TheMachine().FlushKeys();
}

int AltDown() {
  TheMachine().Poll();
  return (TheMachine().Peek8(bda::kShiftState) & 0x08) ? -1 : 0;
}

int ShiftDown() {
  TheMachine().Poll();
  return (TheMachine().Peek8(bda::kShiftState) & 0x03) ? -1 : 0;
}

void NumLockOff() {
  Machine& m = TheMachine();
  m.Poke8(bda::kShiftState, m.Peek8(bda::kShiftState) & ~kNumLockBit);
}

KeyOrClick ReadKeyOrClick(ButtonSense sense) {
  KeyOrClick event;
  if (!MousePresent()) {
    event.code = ReadKey();
    return event;
  }
  for (;;) {
    if (KeysWaiting() > 0) {
      event.code = ReadKey();
      return event;
    }
    event.code = sense == ButtonSense::Held ? HeldButton(event) : PressedButton(event);
    if (event.code != 0) return event;
  }
}

void ForgetMousePresses() {
  if (!MousePresent()) return;
  int status, presses, x, y;
  MousePresses(kLeftButton, status, presses, x, y);
  MousePresses(kRightButton, status, presses, x, y);
}

void WaitNoButton() {
  if (!MousePresent()) return;
  int x, y, buttons;
  do {
    MouseState(x, y, buttons);
  } while (buttons != 0);
}

int WaitEvent(int& row, int& col) {
  // Type-ahead goes without a poll: a poll would first show what was just drawn, and a key
  // typed at that screen as it appeared would be thrown away with the type-ahead.
  FlushKeyboard();
  WaitNoButton();
  const KeyOrClick event = ReadKeyOrClick(ButtonSense::Held);
  if (event.code >= kEventLeftButton) {
    row = event.row;
    col = event.col;
  }
  return event.code;
}

}  // namespace velmora
