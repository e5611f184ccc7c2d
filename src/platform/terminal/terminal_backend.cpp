// The machine's backend on a real terminal: input read from the tty through the decoder, the
// screen presented as the cells that changed, idle waits in poll(), the speaker.
#include "platform/terminal/terminal_backend.h"

#include <poll.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/program_end.h"
#include "platform/terminal/signals.h"

namespace velmora {

namespace {

// A lone Esc is the Esc key once this long has passed without the rest of a sequence.
constexpr int64_t kEscapeDelayMicros = 25'000;
// The machine polls a few times in a row before it waits: a tty found empty this recently is
// not asked again (a read on a tty costs more than the rest of a poll), and the wait that
// follows watches it anyway.
constexpr int64_t kRecheckMicros = 1'000;

// While the too-small notice shows the program waits for a resize, a signal or input to drop.
constexpr int64_t kNoticeWaitMicros = 3'600'000'000;

constexpr const char* kTooSmallLine1 = "This screen needs %d x %d characters;";
constexpr const char* kTooSmallLine2 = "the terminal has %d x %d.";
constexpr const char* kTooSmallLine3 = "Please make it larger.";

}  // namespace

TerminalBackend::TerminalBackend(Tty& tty, bool soundOn)
    : tty_(tty), decoder_(tty.Utf8()), writer_(tty.Caps(), tty.Utf8()), soundOn_(soundOn) {
  UpdateSize();
}

TerminalBackend::~TerminalBackend() {
  if (toneOn_ && tty_.IsConsole()) tty_.ConsoleTone(0);
}

int64_t TerminalBackend::NowMicros() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

// --- signals -------------------------------------------------------------------------------

void TerminalBackend::End(int status) {
  endStatus_ = status;
  // A destructor that polls while the program unwinds must not throw a second exception.
  if (std::uncaught_exceptions() == 0) throw ProgramEnd{status};
}

void TerminalBackend::HandleSignals() {
  if (int sig = TerminationSignal()) End(128 + sig);
  if (endStatus_ != 0) End(endStatus_);
  if (!SignalsWaiting()) return;
  SignalNews news = TakeSignals();
  if (news.terminate) End(128 + news.terminate);
  if (endStatus_ != 0) return;
  if (news.suspend) {
    Suspend();
  } else if (news.resumed) {
    // Stopped by something we could not catch: whoever had the terminal meanwhile may have
    // changed its modes and screen.
    tty_.Start();
    clearNeeded_ = true;
  }
  if (news.resized) UpdateSize();
}

void TerminalBackend::Suspend() {
  if (toneOn_ && tty_.IsConsole()) tty_.ConsoleTone(0);
  toneOn_ = false;
  tty_.StopForSuspend();
  StopProcess();
  TakeSignals();  // the SIGCONT that woke us is handled right here
  tty_.Start();
  UpdateSize();
  clearNeeded_ = true;
}

void TerminalBackend::UpdateSize() {
  int rows = 0;
  int cols = 0;
  tty_.Size(rows, cols);
  if (rows == termRows_ && cols == termCols_) return;
  termRows_ = rows;
  termCols_ = cols;
  writer_.SetTerminalSize(rows, cols);
  clearNeeded_ = true;
}

// --- input ---------------------------------------------------------------------------------

void TerminalBackend::ReadAvailable(std::deque<InputEvent>& out) {
  char buffer[4096];
  while (true) {
    long n = tty_.ReadSome(buffer, sizeof buffer);
    if (n < 0) {
      End(128 + SIGHUP);  // the terminal is gone: nothing was chosen
      return;
    }
    if (n == 0) {
      emptySinceMicros_ = NowMicros();
      return;
    }
    const size_t before = out.size();
    decoder_.Feed(buffer, size_t(n), out);
    bool refused = false;
    for (size_t i = before; i < out.size(); ++i) {
      if (out[i].kind == InputEvent::Kind::Mouse) tty_.NoteMouseReport();
      if (out[i].kind == InputEvent::Kind::Refused) refused = true;
    }
    if (refused && soundOn_) tty_.Write(ExpandCapability(tty_.Caps().audibleBell));
    lastByteMicros_ = NowMicros();
    emptySinceMicros_ = -1;
    if (size_t(n) < sizeof buffer) return;
  }
}

void TerminalBackend::FlushEscapeIfDue(std::deque<InputEvent>& out) {
  if (decoder_.Pending() && NowMicros() - lastByteMicros_ >= kEscapeDelayMicros)
    decoder_.Flush(out);
}

bool TerminalBackend::Wait(int64_t micros, bool watchInput) {
  if (micros <= 0) return true;
  struct pollfd fds[2] = {{SignalWakeFd(), POLLIN, 0}, {tty_.InputFd(), POLLIN, 0}};
  struct timespec timeout = {time_t(micros / 1'000'000), long(micros % 1'000'000) * 1000};
  int ready = ppoll(fds, watchInput ? 2 : 1, micros == kWaitForInput ? nullptr : &timeout, nullptr);
  if (ready == 0 && watchInput) emptySinceMicros_ = NowMicros();
  return ready != 0 && fds[1].revents != 0;
}

void TerminalBackend::ReadInput(std::deque<InputEvent>& out, int64_t timeoutMicros) {
  HandleSignals();
  if (endStatus_ != 0) return;
  size_t before = out.size();
  bool recentlyEmpty = emptySinceMicros_ >= 0 && NowMicros() - emptySinceMicros_ < kRecheckMicros;
  if (!recentlyEmpty) ReadAvailable(out);
  FlushEscapeIfDue(out);
  // A resize or resume picked up above is redrawn now, not after the wait.
  if (out.size() > before || timeoutMicros <= 0 || clearNeeded_) return;
  int64_t deadline = timeoutMicros == kWaitForInput ? kWaitForInput : NowMicros() + timeoutMicros;
  while (true) {
    int64_t now = NowMicros();
    int64_t wait = deadline == kWaitForInput ? kWaitForInput : deadline - now;
    if (decoder_.Pending()) wait = std::min(wait, lastByteMicros_ + kEscapeDelayMicros - now);
    bool readable = Wait(wait, true);
    HandleSignals();
    // After a resize or a resume the screen must be drawn again: back to the machine, whose
    // next poll presents.
    if (endStatus_ != 0 || clearNeeded_) return;
    if (readable) ReadAvailable(out);
    FlushEscapeIfDue(out);
    if (out.size() > before || NowMicros() >= deadline) return;
  }
}

void TerminalBackend::Sleep(int64_t micros) {
  int64_t deadline = NowMicros() + micros;
  while (true) {
    HandleSignals();
    if (endStatus_ != 0) return;
    // A resize or resume during a long pause: draw again now rather than after it.
    if (clearNeeded_ && presented_ != nullptr) Present(*presented_);
    int64_t left = deadline - NowMicros();
    if (left <= 0) return;
    Wait(left, false);
  }
}

// --- output --------------------------------------------------------------------------------

std::string TerminalBackend::Notice(int rowsNeeded, int colsNeeded) const {
  char lines[3][96];
  std::snprintf(lines[0], sizeof lines[0], kTooSmallLine1, colsNeeded, rowsNeeded);
  std::snprintf(lines[1], sizeof lines[1], kTooSmallLine2, termCols_, termRows_);
  std::snprintf(lines[2], sizeof lines[2], kTooSmallLine3);
  const TerminalCaps& caps = tty_.Caps();
  std::string out = ExpandCapability(caps.exitAcs) + ExpandCapability(caps.resetAttributes) +
                    ExpandCapability(caps.clearScreen) + ExpandCapability(caps.cursorHidden);
  int top = std::max(0, (termRows_ - 3) / 2);
  for (int i = 0; i < 3 && top + i < termRows_; ++i) {
    std::string line(lines[i]);
    if (int(line.size()) > termCols_) line.resize(std::max(0, termCols_ - 1));
    int left = std::max(0, (termCols_ - int(line.size())) / 2);
    out += ExpandCapability(caps.cursorAddress, top + i, left) + line;
  }
  return out;
}

void TerminalBackend::Present(const Machine& machine) {
  presented_ = &machine;
  if (!colours_ || colours_->Monochrome() != machine.MonoMode())
    colours_.emplace(machine.MonoMode(), tty_.Caps().colours);
  CaptureFrame(machine, frame_);
  const Frame& frame = frame_;
  std::string out;
  if (termRows_ < frame.rows || termCols_ < frame.cols) {
    // Nobody sees the screen: the program waits here until it fits (the whole screen then
    // comes back), so nothing it shows is acted on blind.
    if (!fitted_ && !sizeAsked_) {
      tty_.AskForSize(frame.rows, frame.cols);
      sizeAsked_ = true;
    }
    WaitUntilItFits(frame.rows, frame.cols);
    if (endStatus_ != 0) return;
  }
  fitted_ = true;
  // A mode with fewer rows must not leave the old lower rows on a larger terminal.
  bool sizeChanged = frame.rows != presenter_.Sent().rows || frame.cols != presenter_.Sent().cols;
  if (clearNeeded_ || noticeShown_ || sizeChanged) {
    out = ExpandCapability(tty_.Caps().resetAttributes) + ExpandCapability(tty_.Caps().clearScreen);
    writer_.Cleared();
    presenter_.Invalidate();
    clearNeeded_ = false;
    noticeShown_ = false;
  }
  std::vector<CellRun> runs = presenter_.Update(frame);
  out += writer_.Frame(frame, runs, *colours_);
  if (!out.empty()) tty_.Write(out);
}

void TerminalBackend::WaitUntilItFits(int rows, int cols) {
  std::deque<InputEvent> dropped;
  while (termRows_ < rows || termCols_ < cols) {
    // Shown once for each size needed and each terminal size.
    if (!noticeShown_ || clearNeeded_ || noticeRows_ != rows) tty_.Write(Notice(rows, cols));
    noticeShown_ = true;
    noticeRows_ = rows;
    clearNeeded_ = false;
    writer_.Forget();
    presenter_.Invalidate();
    int64_t wait = kNoticeWaitMicros;
    if (decoder_.Pending()) wait = lastByteMicros_ + kEscapeDelayMicros - NowMicros();
    bool readable = Wait(std::max<int64_t>(wait, 1), true);
    HandleSignals();  // an ending signal ends the program from here; a resize is taken up
    if (endStatus_ != 0) return;
    // Keys and clicks typed at a screen nobody could see must not act, now or later.
    dropped.clear();
    if (readable) ReadAvailable(dropped);
    FlushEscapeIfDue(dropped);
    bool refused = false;
    for (const InputEvent& e : dropped) {
      if (e.kind == InputEvent::Kind::Key) refused = true;
      if (e.kind == InputEvent::Kind::Mouse && (e.mouse.buttons & ~droppedButtons_)) refused = true;
      if (e.kind == InputEvent::Kind::Mouse) droppedButtons_ = e.mouse.buttons;
    }
    if (refused && soundOn_) tty_.Write(ExpandCapability(tty_.Caps().audibleBell));
  }
}

// --- sound ---------------------------------------------------------------------------------

void TerminalBackend::Speaker(int hz) {
  if (!soundOn_) return;
  bool played = tty_.IsConsole() && tty_.ConsoleTone(hz);
  if (!played && hz > 0 && !toneOn_) {
    tty_.Write(ExpandCapability(tty_.Caps().audibleBell));  // one bell per tune
  }
  toneOn_ = hz > 0;
}

}  // namespace velmora
