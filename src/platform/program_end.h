// The one way the program ends from deep inside: unwinds to main carrying the exit code.
#pragma once

namespace velmora {

struct ProgramEnd {
  int exitCode;
};

}  // namespace velmora
