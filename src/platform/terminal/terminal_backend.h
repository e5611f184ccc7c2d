// The machine's backend on a real terminal: input read from the tty through the decoder, the
// screen presented as the cells that changed, idle waits in poll(), the speaker.
#pragma once

#include <optional>

#include "platform/backend.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/presenter.h"
#include "platform/terminal/terminal_writer.h"
#include "platform/terminal/tty.h"

namespace velmora {

class TerminalBackend : public Backend {
 public:
  // tty is started and outlives the backend. soundOn: VELMSOUND did not silence the speaker.
  TerminalBackend(Tty& tty, bool soundOn);
  ~TerminalBackend() override;

  // Both throw ProgramEnd{128 + signal} once a terminating signal has arrived (and the same
  // for SIGHUP when the terminal goes away), and handle a suspend from outside and a resize.
  void ReadInput(std::deque<InputEvent>& out, int64_t timeoutMicros) override;
  void Sleep(int64_t micros) override;

  void Present(const Machine& machine) override;
  int64_t NowMicros() override;
  void Speaker(int hz) override;

 private:
  void HandleSignals();
  // Ends the program with status: throws ProgramEnd, now and on every later read, except
  // while the program is already unwinding.
  void End(int status);
  void Suspend();
  void ReadAvailable(std::deque<InputEvent>& out);
  void FlushEscapeIfDue(std::deque<InputEvent>& out);
  // Waits until the terminal (when watchInput) or a signal has something, or micros pass.
  // Returns whether the terminal may have input (true too when it did not wait at all).
  bool Wait(int64_t micros, bool watchInput);
  void UpdateSize();
  // Shows the notice that the terminal is smaller than rows x cols and waits until it is not,
  // dropping input meanwhile; returns early when the program is ending.
  void WaitUntilItFits(int rows, int cols);
  std::string Notice(int rowsNeeded, int colsNeeded) const;

  Tty& tty_;
  InputDecoder decoder_;
  Presenter presenter_;
  FrameWriter writer_;
  std::optional<ColourMap> colours_;
  int termRows_ = 0;
  int termCols_ = 0;
  bool clearNeeded_ = true;
  bool noticeShown_ = false;
  int noticeRows_ = 0;  // the rows the notice on show asks for
  bool fitted_ = false;       // a frame has been shown whole
  bool sizeAsked_ = false;    // the terminal was asked once to grow
  uint8_t droppedButtons_ = 0;  // buttons held, as the mouse reports dropped so far say
  int64_t lastByteMicros_ = 0;
  int64_t emptySinceMicros_ = -1;       // when the tty was last found empty, -1 when it was not
  const Machine* presented_ = nullptr;  // the machine that owns us, once it has presented
  Frame frame_;                         // reused: capturing costs no allocation or clearing
  bool soundOn_;
  bool toneOn_ = false;
  int endStatus_ = 0;  // the program is on its way out with this status: no more input
};

}  // namespace velmora
