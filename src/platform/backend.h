// What a host backend gives the machine: input events, a clock, a screen to present on, a speaker.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>

namespace velmora {

class Machine;

// BIOS shift-state bits a key can carry with it (byte 0x417).
inline constexpr uint8_t kShiftBit = 0x02;  // left Shift
inline constexpr uint8_t kCtrlBit = 0x04;
inline constexpr uint8_t kAltBit = 0x08;

// One keystroke as the BIOS stores it, plus the modifiers the terminal reported with it.
struct KeyStroke {
  uint8_t ch = 0;    // character byte, 0 for an extended key
  uint8_t scan = 0;  // scan code
  uint8_t mods = 0;  // kShiftBit | kCtrlBit | kAltBit
  bool operator==(const KeyStroke&) const = default;
};

// One mouse report from the terminal, in 0-based cells.
struct MouseReport {
  int col = 0;
  int row = 0;
  uint8_t buttons = 0;  // 1 left, 2 right, 4 middle
  bool operator==(const MouseReport&) const = default;
};

// A wait with this timeout ends only when input comes.
inline constexpr int64_t kWaitForInput = INT64_MAX;

struct InputEvent {
  // Refused: a key the machine cannot take (a character with no code page byte); the backend
  // answers it with a bell.
  enum class Kind { Key, Mouse, Resize, Refused };
  Kind kind = Kind::Key;
  KeyStroke key;
  MouseReport mouse;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Appends what input has arrived; waits up to timeoutMicros for some when none has
  // (kWaitForInput: as long as it takes).
  virtual void ReadInput(std::deque<InputEvent>& out, int64_t timeoutMicros) = 0;

  // Shows the machine's page 0, cursor and mouse pointer. Called at most once per poll.
  virtual void Present(const Machine& machine) = 0;

  // Monotonic clock in microseconds, and a sleep on it.
  virtual int64_t NowMicros() = 0;
  virtual void Sleep(int64_t micros) = 0;
  // The time of day: microseconds since 1970 (UTC), for the clock the screen shows.
  virtual int64_t WallClockMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  }

  // The speaker gate: a tone of the given frequency starts (hz > 0) or the speaker goes off (0).
  virtual void Speaker(int hz) = 0;
};

}  // namespace velmora
