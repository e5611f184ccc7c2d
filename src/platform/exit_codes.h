// The exit codes the menu shell ends with on purpose, and the one for a run that could not
// start. The launcher's own codes are in launcher/launcher.h; it plays TEMPVELM.BAT only after
// kExitNormal.
#pragma once

namespace velmora {

inline constexpr int kExitNormal = 0;  // a choice made or the menus left: TEMPVELM.BAT runs
// Ended without a choice to run: no configuration file and none wanted, a corrupt one, the
// support screen, a batch file that is not there.
inline constexpr int kExitStopped = 1;
// The fatal exit with no DOS error pending (with one, the run ends with the error's number), and
// a menu file the shell cannot use.
inline constexpr int kExitFatalNoError = 99;
// A run that could not start (no terminal, an unusable TERM) or that ended by an exception nobody
// expected: apart from every code the programs end with on purpose.
inline constexpr int kCannotRunExitCode = 125;

}  // namespace velmora
