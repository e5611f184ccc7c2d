// The velmora launcher: runs the menu shell, plays the batch files it wrote, starts it again.
#pragma once

namespace velmora {

// Exit codes of the launcher's own; otherwise it ends with the shell's code or the errorlevel.
inline constexpr int kExitBatchStopped = 1;   // a batch file refused, a label not found
inline constexpr int kExitUsage = 2;          // a word on the command line it does not know
inline constexpr int kExitRefused = 126;      // a command handed over (-c, ssh): not run
inline constexpr int kExitNoShell = 127;      // the menu shell cannot be started
inline constexpr int kExitTerminated = 130;   // Ctrl+C and Y: the batch job was terminated

int LauncherMain(int argc, char** argv);

}  // namespace velmora
