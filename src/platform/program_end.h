// The one way the program ends from deep inside: unwinds to main carrying the exit code.
#pragma once

#include <functional>
#include <string>

namespace velmora {

struct ProgramEnd {
  int exitCode;
};

// The exit code of a run that could not start (no terminal, an unusable TERM) or that ended by
// an exception nobody expected: apart from every code the programs end with on purpose.
inline constexpr int kCannotRunExitCode = 125;

// Runs body and returns its exit code: what it returns, or the code of the ProgramEnd that
// ended it. Any other exception gives kCannotRunExitCode and its text, on one line, in failure.
int RunToEnd(const std::function<int()>& body, std::string& failure);

}  // namespace velmora
