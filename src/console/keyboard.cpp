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

int WaitEvent(int& row, int& col) {
  while (KeysWaiting() > 0) ReadKey();
  int cw, ch;
  MouseCellSize(cw, ch);
  if (!MousePresent()) return ReadKey();
  int x, y, buttons;
  // A button still held from an earlier click must be released first, or it would count as a new
  // event.
  do {
    MouseState(x, y, buttons);
  } while (buttons != 0);
  for (;;) {
    if (PeekKey() != 0) return ReadKey();
    MouseState(x, y, buttons);
    int code = buttons == 1   ? kEventLeftButton
               : buttons == 2 ? kEventRightButton
               : buttons == 4 ? kEventMiddleButton
                              : 0;
    if (code != 0) {
      // Mouse position to 1-based cell: y = 17 with cells 8 high gives 17 / 8 + 1 = row 3.
      row = y / ch + 1;
      col = x / cw + 1;
      return code;
    }
  }
}

}  // namespace velmora
