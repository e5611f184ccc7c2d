// Short waits in timer ticks or calibrated delay units, and the time of day as text.
#include "console/timing.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/machine.h"
#include "platform/per_run.h"

namespace velmora {

namespace {

constexpr double kTickMicros = 1e6 / 18.2065;  // the BIOS timer's period
// Iterations per tick we pretend the counting loop made: (44000 div 44) + 1 = 1001 iterations a
// unit, so one unit lasts 1001/44000 tick, a 44th of a tick as on the machine that calibrated.
constexpr int32_t kCalibration = 44 * 1000;
constexpr int32_t kMaxUnitQuotient = 65535;  // the unit's quotient was a 16-bit word

}  // namespace

uint32_t TickCount() {
  return TheMachine().Ticks();
}

void DelayTicks(int n) {
  if (n <= 0) return;
  Machine& machine = TheMachine();
  const uint32_t target = machine.Ticks() + uint32_t(n);
  // The counter changes at known times, so one sleep reaches the boundary; the loop only
  // covers rounding between the clock and the counter.
  while (int32_t(machine.Ticks() - target) < 0)
    machine.SleepMicros(std::max<int64_t>(machine.TickMicros(target) - machine.NowMicros(), 1));
}

int32_t CalibrateDelay() {
  return kCalibration;
}

namespace {
struct Calibration {
  int32_t value = 0;  // 0 until first needed
};
}  // namespace

int32_t& DelayCalibration() {
  return PerRun<Calibration>().value;
}

void DelayUnits(int n, int32_t calibration) {
  if (n <= 0) return;
  const int32_t quotient = std::clamp(calibration / 44, int32_t{0}, kMaxUnitQuotient);
  const double iterations = double(n) * (quotient + 1);
  TheMachine().SleepMicros(int64_t(iterations * kTickMicros / kCalibration));
}

void TimeText(std::string& text) {
  if (text.size() < 11) return;
  const int64_t now = TheMachine().WallClockMicros();
  const std::time_t seconds = std::time_t(now / 1'000'000);
  const int hundredths = int(now % 1'000'000 / 10'000);
  const std::tm* local = std::localtime(&seconds);
  if (local == nullptr) return;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d:%02d", local->tm_hour, local->tm_min,
                local->tm_sec, hundredths);
  text.replace(0, 11, buffer, 11);
}

}  // namespace velmora
