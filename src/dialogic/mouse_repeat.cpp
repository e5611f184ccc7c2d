// The pause between repeated mouse actions of a held button (list box scrolling, field scrolling).
#include "dialogic/mouse_repeat.h"

#include <algorithm>
#include <cstdint>

#include "console/mouse.h"
#include "platform/machine.h"

namespace velmora {

namespace {

constexpr int kMotionCounters = 0x0B;  // mouse driver function: mickeys moved since last call
constexpr double kMickeysPerSecond = 300;
constexpr double kMostAddedPerPoll = 0.01;  // moving up may lengthen a wait, but only this much
constexpr int64_t kSleepSliceMicros = 10'000;

int VerticalMickeys() {
  int ax = kMotionCounters, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  return int16_t(dx);
}

}  // namespace

void RepeatWait(double seconds) {
  Machine& machine = TheMachine();
  double deadline = double(machine.NowMicros()) + seconds * 1e6;
  while (true) {
    int x, y, buttons;
    MouseState(x, y, buttons);  // a sample: also gathers input and idles the machine
    if (!(buttons & 1)) return;
    double shortened = std::max(VerticalMickeys() / kMickeysPerSecond, -kMostAddedPerPoll);
    deadline -= shortened * 1e6;
    double remaining = deadline - double(machine.NowMicros());
    if (remaining <= 0) return;
    // The machine's own idle wait is about one slice; finish a shorter rest with an exact sleep.
    if (remaining < kSleepSliceMicros) {
      machine.SleepMicros(int64_t(remaining + 0.5));
      return;
    }
  }
}

}  // namespace velmora
