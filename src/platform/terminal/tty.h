// The terminal device: /dev/tty put into raw mode on the alternate screen by one owner, and
// restored in reverse order by the same owner.
#pragma once

#include <termios.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_writer.h"

namespace velmora {

// The capabilities of the terminfo entry set up last (setupterm).
TerminalCaps ReadTerminalCaps();

// The terminfo strings that undo what Tty::Start sets up beyond the writer's own.
struct LeaveCaps {
  std::string leaveScreen;  // rmcup
  std::string keypadOff;    // rmkx
  std::string marginsOn;    // smam, when writing the last cell could scroll and Start turned it off
};

// For a program that runs another on this terminal (the launcher and the shell): after the other
// died without restoring it, puts the terminal on fd back from everything Tty::Start sets up,
// through the terminfo entry of TERM, and into modes. False when TERM cannot be used; the modes
// are put back even then.
bool PutTerminalBack(int fd, const struct termios& modes);

// Clears the terminal on fd with the clear string of TERM's terminfo entry. False, with nothing
// written, when TERM cannot be used or its terminal has no way to clear.
bool ClearTerminal(int fd);

class Tty {
 public:
  // Opens /dev/tty and the terminfo entry of TERM. Returns null and the reason when either
  // cannot be used (no terminal, TERM unset or unknown, a terminal that cannot move its cursor).
  static std::unique_ptr<Tty> Open(std::string& error);
  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Raw modes, the alternate screen, keypad mode, mouse reporting with all motion. Also used
  // after a stop from outside, when the shell may have changed the modes: it sets all again.
  void Start();
  // Mouse reporting off, keypad mode off, late input drained, the normal screen, the cursor
  // on, the modes we found. Does nothing when not started.
  void Stop();
  // The same before the program stops for a suspend, when whoever takes the terminal next may
  // already read its input: nothing is asked of the terminal, whose answer could land there,
  // and what was typed for this program is thrown away.
  void StopForSuspend();

  // Sends bytes in as few writes as the device allows; gives up quietly once it is gone.
  void Write(std::string_view bytes);
  // Reads what has arrived without waiting: the byte count, 0 when nothing is there, -1 when
  // the terminal has gone (hang-up).
  long ReadSome(char* buffer, size_t size);
  int InputFd() const { return inFd_; }
  // The terminal has sent a mouse report: the end drains the reports still on their way.
  void NoteMouseReport() { mouseReported_ = true; }

  void Size(int& rows, int& cols) const;
  // Asks the terminal to take this size (terminals that allow it obey, others ignore it), and
  // remembers the size it has now for RestoreSize.
  void AskForSize(int rows, int cols);
  // Puts back the size AskForSize found, when the terminal took the size asked for.
  void RestoreSize();
  // Before Start: gives the user time to read what was printed, until a key (thrown away) or
  // millis pass.
  void PauseForReading(int millis);
  const TerminalCaps& Caps() const { return caps_; }
  bool Utf8() const { return utf8_; }
  // A Linux virtual console, whose speaker plays real tones.
  bool IsConsole() const { return console_; }
  // Plays hz on the console speaker (0: off). False when the console refuses, and from then
  // on this is not taken for a console.
  bool ConsoleTone(int hz);

 private:
  Tty() = default;
  void Restore(bool drain);
  void Drain();

  int outFd_ = -1;
  int inFd_ = -1;  // the same device opened without blocking
  struct termios saved_ {};
  TerminalCaps caps_;
  LeaveCaps leave_;
  std::string enterScreen_;  // smcup
  std::string keypadOn_;     // smkx
  std::string marginsOff_;   // rmam, when writing the last cell could scroll
  int askedRows_ = 0, askedCols_ = 0;  // what AskForSize asked for, 0 when it did not
  int oldRows_ = 0, oldCols_ = 0;
  bool utf8_ = false;
  bool console_ = false;
  bool started_ = false;
  bool gone_ = false;
  bool mouseReported_ = false;
};

}  // namespace velmora
