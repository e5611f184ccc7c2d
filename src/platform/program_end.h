// The one way the program ends from deep inside: unwinds to main carrying the exit code.
#pragma once

#include <functional>
#include <string>

#include "platform/exit_codes.h"

namespace velmora {

struct ProgramEnd {
  int exitCode;
};

// Runs body and returns its exit code: what it returns, or the code of the ProgramEnd that
// ended it. Any other exception gives kCannotRunExitCode and its text, on one line, in failure.
int RunToEnd(const std::function<int()>& body, std::string& failure);

}  // namespace velmora
