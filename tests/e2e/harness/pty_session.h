// End-to-end test harness: a program in a pseudo-terminal, its output rendered by libvterm.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace velmora::e2e {

// What starts the program.
struct SessionOptions {
  int rows = 25;
  int cols = 80;
  // Environment changes on top of the test's own environment. The session always sets
  // TERM=xterm-256color and LC_ALL=C.UTF-8 and removes LINES, COLUMNS and NO_COLOR first,
  // so entries here may override any of them (an empty value sets the variable empty).
  std::map<std::string, std::string> env;
  std::vector<std::string> unsetEnv;  // removed after env is applied
  std::string workDir;                // empty: the test's working directory
};

// One cell of the rendered screen.
struct ScreenCell {
  static constexpr int kDefault = -1;   // the terminal's default colour
  static constexpr int kRgb = 1 << 24;  // kRgb | 0xRRGGBB: a direct colour
  std::string text = " ";               // UTF-8; a blank for an empty cell
  int fg = kDefault;  // palette index 0-255 as sent (30-37 are 0-7, 90-97 are 8-15)
  int bg = kDefault;
  bool bold = false;
  bool underline = false;
  bool reverse = false;  // colours are reported as sent, not swapped
  bool blink = false;
};

// A program running in a pseudo-terminal of a given size, TERM=xterm-256color, whose output
// is rendered by libvterm as xterm would show it. The terminal answers what a terminal answers
// (cursor position and device attribute requests). Reading never blocks without a timeout;
// the destructor kills the program's process group and reaps it if it is still running.
//
// Rows and columns are 1-based. Timeouts are in milliseconds.
class PtySession {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts argv[0] (looked up in PATH when it has no slash). Check Started() or ExitStatus
  // for a program that could not be run: it exits with status 127.
  explicit PtySession(const std::vector<std::string>& argv, const SessionOptions& options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // --- input ---------------------------------------------------------------------------
  // Writes bytes to the program as typed keys, in one write where the pty takes them.
  void Send(std::string_view bytes);
  // An xterm SGR mouse report (1006): button 0 left, 1 middle, 2 right; motion adds 32 and
  // reports a drag (or, with button 3, a move with nothing held).
  static std::string SgrMouse(int button, int row, int col, bool press, bool motion = false);
  void Click(int row, int col);  // left press and release, sent in one write
  void Signal(int signo);        // sends a signal to the program
  // The process group the terminal gives its input to (a job-control shell's foreground job).
  pid_t ForegroundGroup() const;

  // --- waiting -------------------------------------------------------------------------
  // Reads and renders output until the text appears in one row of the screen.
  bool WaitForText(std::string_view text, int timeoutMs = 5000);
  // Until the program has written the text, whether or not it is still on the screen: for
  // output a later screen covers at once (a command's output before the shell comes back).
  bool WaitForOutput(std::string_view text, int timeoutMs = 5000);
  // The same until the text is gone from every row.
  bool WaitForTextGone(std::string_view text, int timeoutMs = 5000);
  // Until done() holds, checked after each piece of output (and once at once).
  bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);
  // Until no output has come for quietMs (at most timeoutMs in all); true when it went quiet.
  bool Settle(int quietMs = 150, int timeoutMs = 5000);
  // Until the program has ended and its last output is rendered; false on timeout.
  bool WaitForExit(int timeoutMs = 5000);
  // Exit code, or 128 + the signal number that ended it; -1 while it still runs.
  int ExitStatus() const { return exitStatus_; }

  // --- the rendered screen -------------------------------------------------------------
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  std::string Row(int row) const;  // UTF-8, trailing blanks removed
  std::vector<std::string> Screen() const;
  std::string Dump() const;  // every row, numbered: for failure messages
  ScreenCell Cell(int row, int col) const;
  int CursorRow() const;
  int CursorCol() const;
  bool CursorVisible() const { return cursorVisible_; }
  bool AltScreen() const { return altScreen_; }
  // Every byte the program wrote so far, as it wrote it.
  const std::string& Output() const { return output_; }
  void ClearOutput() { output_.clear(); }

 private:
  // Reads what output arrives within timeoutMs (less when some arrived) and renders it.
  // Returns false when nothing came.
  bool Pump(int timeoutMs);
  bool ReadAvailable();  // reads what is there now; false when nothing was
  void Render(std::string_view bytes);
  void FlushReplies();
  void WriteAll(std::string_view bytes);
  void Reap(bool block);
  friend struct VtermCallbacks;

  int master_ = -1;
  pid_t pid_ = -1;
  int exitStatus_ = -1;
  bool eof_ = false;
  int rows_, cols_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool altScreen_ = false;
  bool cursorVisible_ = true;
  std::string output_;
  std::string carry_;    // the start of a sequence cut off at the end of a read
  std::string replies_;  // what the terminal answers, written after rendering
};

}  // namespace velmora::e2e
