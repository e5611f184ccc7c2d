// The launcher's dealings with the host: child processes, Ctrl+C, keys from the console.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

namespace velmora {

struct ChildStatus {
  bool started = false;
  int exitCode = 0;  // when it exited
  int signal = 0;    // when a signal ended it
  std::string error;  // why it could not start
};

// Starts program (a path, never looked up on PATH) with argv in the current directory and
// environment and waits for it. While it runs the launcher ignores SIGINT and SIGQUIT, so
// Ctrl+C reaches the child alone; the child starts with the default actions.
ChildStatus RunChild(const std::string& program, const std::vector<std::string>& argv);

// The terminal a child draws on, as it was before the child ran: put back when the child dies
// without doing so itself. Nothing when standard input or output is no terminal, as a
// full-screen child then refuses to start.
class ChildTerminal {
 public:
  ChildTerminal();
  ~ChildTerminal();
  ChildTerminal(const ChildTerminal&) = delete;
  ChildTerminal& operator=(const ChildTerminal&) = delete;
  // Every mode a full-screen program sets off, the normal screen, the cursor on, the modes saved.
  void PutBack() const;

 private:
  int fd_ = -1;
  struct termios modes_ {};
};

// How a signal ended a child, for the user: "NAME was killed by signal 9 (Killed)".
std::string DescribeSignalEnd(const std::string& name, int signal);

// The errorlevel a child leaves: its exit code, or 128 + the signal that ended it.
int ErrorlevelOf(const ChildStatus& status);

// Between children Ctrl+C only raises a flag, which the interpreter looks at before each line;
// SIGQUIT is ignored for the launcher's whole run.
void CatchInterrupts();
bool TakeInterrupt();

inline constexpr int kCtrlC = 3;
inline constexpr int kNoKey = -1;  // standard input ended
// One key from standard input: on a terminal without echo or line editing, the rest of an
// escape sequence swallowed; kCtrlC for Ctrl+C.
int ReadConsoleKey();

// Text for the terminal: stdout is written at once, so it stays in order with the children's.
void WriteOut(const std::string& text);
void WriteError(const std::string& text);
void WriteTo(int fd, const std::string& text);

// The screen cleared, as cls does; nothing when standard output is no terminal.
void ClearConsole();

// The locale's character set is UTF-8.
bool ConsoleIsUtf8();

}  // namespace velmora
