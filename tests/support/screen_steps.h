// Test helper: steps that look at a modal screen and script what comes next, one per wait.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "platform/machine.h"

namespace velmora {

// Each step runs the next time the program waits with nothing left to read. The machine may
// wait between two polls of one keystroke's work, so a step comes only once the keys typed
// before it have left the type-ahead buffer and the program has had a settle time to act on them
// and on any click.
class ScreenSteps {
 public:
  explicit ScreenSteps(int64_t settleMicros = 500'000) : settleMicros_(settleMicros) {}

  void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  // Arms the first step on the machine's backend; call it just before the program runs.
  void Start(HeadlessBackend& host) {
    host_ = &host;
    Arm();
  }
  bool AllRun() const { return next_ == steps_.size(); }
  // Forgets every step: the next program run starts a script of its own.
  void Clear() {
    steps_.clear();
    next_ = 0;
  }

 private:
  void Arm() {
    if (next_ >= steps_.size()) return;
    host_->WhenIdle([this] {
      const Machine& machine = TheMachine();
      if (machine.Peek16(bda::kKbdHead) == machine.Peek16(bda::kKbdTail)) {
        steps_[next_++]();
        host_->Pause(settleMicros_);
      }
      Arm();
    });
  }

  int64_t settleMicros_;
  HeadlessBackend* host_ = nullptr;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
};

}  // namespace velmora
