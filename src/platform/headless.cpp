// Headless backend for tests: scripted input, a virtual clock, recorded tunes.
#include "platform/headless.h"

#include <algorithm>

#include "platform/keys.h"

namespace velmora {

namespace {

constexpr int64_t kEmptyScriptWaitMicros = 10'000;

}  // namespace

void HeadlessBackend::Key(const KeyStroke& key) {
  Step step;
  step.event.kind = InputEvent::Kind::Key;
  step.event.key = key;
  script_.push_back(step);
}

void HeadlessBackend::Keys(const std::string& text) {
  for (char c : text) Key(CharKey(uint8_t(c)));
}

void HeadlessBackend::Mouse(int row, int col, uint8_t buttons) {
  Step step;
  step.event.kind = InputEvent::Kind::Mouse;
  // Cells are 1-based in scripts and 0-based in the report, column first: row 1, col 5 becomes 4,
  // 0.
  step.event.mouse = MouseReport{col - 1, row - 1, buttons};
  script_.push_back(step);
}

void HeadlessBackend::Click(int row, int col) {
  Mouse(row, col, 1);
  Mouse(row, col, 0);
}

void HeadlessBackend::Pause(int64_t micros) {
  Step step;
  step.pause = true;
  step.micros = micros;
  script_.push_back(step);
}

bool HeadlessBackend::DeliverDue(std::deque<InputEvent>& out) {
  size_t before = out.size();
  while (!script_.empty()) {
    Step& step = script_.front();
    if (!step.pause) {
      out.push_back(step.event);
      script_.pop_front();
      continue;
    }
    // A pause starts counting when it reaches the front of the script, not when it was scripted;
    // -1 means none is running. Reached at 1,000,000 with 500 micros, it ends at 1,000,500.
    if (pauseEnd_ < 0) pauseEnd_ = now_ + step.micros;
    if (now_ < pauseEnd_) break;
    pauseEnd_ = -1;
    script_.pop_front();
  }
  if (out.size() == before) return false;
  lastDelivery_ = now_;
  return true;
}

void HeadlessBackend::ReadInput(std::deque<InputEvent>& out, int64_t timeoutMicros) {
  if (DeliverDue(out) || timeoutMicros <= 0) return;
  ++waits_;
  if (script_.empty() && idleHook_) {
    auto hook = std::move(idleHook_);
    idleHook_ = nullptr;
    hook();
    return;
  }
  // Nothing to deliver: the wait passes on the virtual clock, and ends with what a pause held
  // back, as a real wait ends when input arrives. A wait for input with nothing scripted comes
  // back empty after a short while, so a test may step a loop that has nothing to do.
  int64_t wait = timeoutMicros;
  if (pauseEnd_ >= 0) wait = std::max<int64_t>(1, std::min(wait, pauseEnd_ - now_));
  if (wait == kWaitForInput) wait = kEmptyScriptWaitMicros;
  now_ += wait;
  if (DeliverDue(out)) return;
  if (script_.empty() && now_ - lastDelivery_ > stallLimit_)
    throw HeadlessStall("the program waits for input the test never sends");
}

void HeadlessBackend::CloseNote() {
  // A length is added only when its note ends, so micros is one shorter than hz while a note
  // sounds.
  if (speakerOn_ && !tunes_.empty()) tunes_.back().micros.push_back(now_ - noteStart_);
}

void HeadlessBackend::Speaker(int hz) {
  CloseNote();
  if (hz <= 0) {
    speakerOn_ = false;
    return;
  }
  // Only a note after silence opens a tune: 440, 880, 0 records one tune of two notes.
  if (!speakerOn_) tunes_.emplace_back();
  tunes_.back().hz.push_back(hz);
  speakerOn_ = true;
  noteStart_ = now_;
}

}  // namespace velmora
