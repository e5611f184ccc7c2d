// Running a program on the real terminal: set-up, restore on every way out, the final screen.
#pragma once

#include <functional>

namespace velmora {

// Sets up the terminal (/dev/tty, curses, mouse reporting, signal handlers), installs a machine
// on it and runs body. Returns the exit status: body's result, the code of a ProgramEnd thrown
// from inside it, 128 + the signal number after SIGTERM, SIGHUP, SIGINT or SIGQUIT. When the
// standard streams are not a terminal or TERM cannot be used, prints a message on standard
// error and returns non-zero without drawing anything. The terminal is restored on every path
// and the text of the final screen is printed on the normal screen.
int RunOnTerminal(const char* programName, const std::function<int()>& body);

}  // namespace velmora
