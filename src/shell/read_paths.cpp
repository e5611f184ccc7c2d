// ReadPaths: the shell's start with the program paths, ended through the fatal exit when the
// paths file cannot be used.
#include "shell/read_paths.h"

#include <string>

#include "shell/fatal_exit.h"

namespace velmora {

void ReadPaths(ProgramPaths& paths, bool debugMode) {
  std::string distrust;
  if (!ReadProgramPaths(paths, distrust)) {
    std::string message = kFatalPathsFile;
    if (!distrust.empty()) RefuseUntrustedFile(kPathsFileName, distrust, message);
    FatalExit(message);
  }
  if (debugMode) PathTestScreen(paths);
}

}  // namespace velmora
