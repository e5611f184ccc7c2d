// Running a program on the real terminal: set-up, restore on every way out, the final screen.
#pragma once

#include <functional>
#include <string_view>

namespace velmora {

// What a program needs of its standard streams.
enum class Streams {
  Terminal,    // standard input and output must be the terminal
  MayRedirect  // the program reads and draws on /dev/tty; standard output may be a file
};

// Sets up the terminal (/dev/tty, curses, mouse reporting, signal handlers), installs a machine
// on it and runs body. Returns the exit status: body's result, the code of a ProgramEnd thrown
// from inside it, 128 + the signal number after SIGTERM, SIGHUP, SIGINT or SIGQUIT. A run that
// cannot start (the standard streams are not a terminal, TERM cannot be used) or that ends by
// an unexpected exception prints one line on standard error and returns kCannotRunExitCode,
// without drawing anything when it cannot start. The terminal is restored on every path and
// the text of the final screen is printed on the normal screen.
int RunOnTerminal(const char* programName, const std::function<int()>& body,
                  Streams streams = Streams::Terminal);

// Whether standard output of this run is something other than the terminal (a Streams::
// MayRedirect program run with its output in a file or a pipe).
bool OutputRedirected();
// Writes one line of code page 437 text and a newline to standard output, in the locale's
// character set.
void WriteOutputLine(std::string_view text);

}  // namespace velmora
