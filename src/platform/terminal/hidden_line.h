// One line read from standard input without echo, for a secret typed at a command line.
#pragma once

#include <string>

namespace velmora {

// On a terminal: writes the prompt to standard error, reads one line with echo off and puts
// echo back, also when a signal ends the program meanwhile. Otherwise reads one line as it is,
// without a prompt (a script or a test pipes the secret in). The line comes without its end
// (LF or CR LF). False at the end of input before any line.
bool ReadHiddenLine(const std::string& prompt, std::string& line);

}  // namespace velmora
