// Headless backend for tests: scripted input, a virtual clock, recorded tunes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace velmora {

// Thrown when the program waits for input a test never sends, so the test fails instead of hanging.
struct HeadlessStall : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Tune {
  std::vector<int> hz;
  std::vector<int64_t> micros;  // how long each note sounded
};

class HeadlessBackend : public Backend {
 public:
  // Script: events are delivered in order; a pause holds back what follows it for a while.
  void Key(const KeyStroke& key);
  void Keys(const std::string& text);             // typed characters, one keystroke each
  void Mouse(int row, int col, uint8_t buttons);  // 1-based cell, button bits
  void Click(int row, int col);                   // left press and release together
  void Pause(int64_t micros);
  bool ScriptDone() const { return script_.empty(); }
  // Runs once, the next time the program waits with the script used up: a test looks at the
  // screen of a modal loop there and scripts what comes next.
  void WhenIdle(std::function<void()> hook) { idleHook_ = std::move(hook); }

  void Advance(int64_t micros) { now_ += micros; }
  // The time of day goes with the virtual clock, from the real one when the backend was made
  // unless a test sets another (microseconds since 1970, UTC).
  void SetWallClock(int64_t micros) { wallAtZero_ = micros - now_; }
  // The program may wait this long with nothing left to read before HeadlessStall.
  void SetStallLimit(int64_t micros) { stallLimit_ = micros; }

  const std::vector<Tune>& Tunes() const { return tunes_; }
  int Presents() const { return presents_; }
  // How often the program has waited for input (each a wake-up on a real terminal).
  int Waits() const { return waits_; }

  void ReadInput(std::deque<InputEvent>& out, int64_t timeoutMicros) override;
  void Present(const Machine&) override { ++presents_; }
  int64_t NowMicros() override { return now_; }
  void Sleep(int64_t micros) override { now_ += micros; }
  int64_t WallClockMicros() override { return wallAtZero_ + now_; }
  void Speaker(int hz) override;

 private:
  struct Step {
    bool pause = false;
    int64_t micros = 0;
    InputEvent event;
  };
  void CloseNote();
  bool DeliverDue(std::deque<InputEvent>& out);  // what the script has ready now; false: none

  std::deque<Step> script_;
  std::function<void()> idleHook_;
  int64_t now_ = 1'000'000;
  int64_t wallAtZero_ = Backend::WallClockMicros() - now_;
  int64_t pauseEnd_ = -1;
  int64_t lastDelivery_ = 0;
  int64_t stallLimit_ = 3'600'000'000;  // an hour of virtual time
  int presents_ = 0;
  int waits_ = 0;
  std::vector<Tune> tunes_;
  bool speakerOn_ = false;
  int64_t noteStart_ = 0;
};

}  // namespace velmora
