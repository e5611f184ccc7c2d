// The pacing of repeated mouse actions while the button is held (list scrolling, field scrolling).
#include "dialogic/mouse_repeat.h"

#include <algorithm>
#include <cstdint>

#include "console/mouse.h"
#include "platform/machine.h"

namespace velmora {

namespace {

constexpr int kMotionCounters = 0x0B;  // mouse driver function: mickeys moved since last call
constexpr double kMickeysPerSecond = 300;
constexpr double kMostAddedPerPoll = 0.01;  // moving up may delay a repeat, but only this much

int VerticalMickeys() {
  int ax = kMotionCounters, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  return int16_t(dx);
}

}  // namespace

void ScheduleRepeat(DialogEngine& d, double seconds) {
  VerticalMickeys();  // start counting afresh
  d.mouse.repeatDue = TheMachine().NowMicros() + int64_t(seconds * 1e6);
}

void CancelRepeat(DialogEngine& d) {
  d.mouse.repeatDue = 0;
}

bool RepeatScheduled(const DialogEngine& d) {
  return d.mouse.repeatDue != 0;
}

bool AwaitRepeat(DialogEngine& d, int& row, int& col) {
  Machine& machine = TheMachine();
  int64_t& due = d.mouse.repeatDue;
  while (true) {
    int x, y, buttons, cw, ch;
    MouseState(x, y, buttons);  // a sample: also gathers input and idles the machine
    MouseCellSize(cw, ch);
    row = y / ch + 1;
    col = x / cw + 1;
    if (!(buttons & 1)) return false;
    double shortened = std::max(VerticalMickeys() / kMickeysPerSecond, -kMostAddedPerPoll);
    due -= int64_t(shortened * 1e6);
    int64_t remaining = due - machine.NowMicros();
    if (remaining <= 0) return true;
    // The samples wait for input: the next one comes back at the repeat, or when the button or
    // the pointer moves.
    machine.WakeWithin(remaining);
  }
}

}  // namespace velmora
