// The shell's run-wide state created at start-up: command line, flags, screen rows, file names.
#pragma once

#include <string>

#include "console/screen.h"
#include "platform/per_run.h"

namespace velmora {

// AutoState: where the menu file's automatic entry (!AUTO!) stands. The resume file keeps the
// same numbers.
inline constexpr int kAutoNone = 0;          // none found, or it has had its run
inline constexpr int kAutoDue = -1;          // found: it runs before the menus are shown
inline constexpr int kAutoAbandoned = -88;   // given up for this run (abandoned, or no command)
inline constexpr int kAutoSuppressed = -99;  // not looked for in the next load (IGNOREAUTO, or
                                             // it ran before the start that resumes)

struct ShellState {
  std::string commandLine;  // the command tail, upper-cased
  bool DebugMode = false;
  bool NoFill = false;
  bool Cancel = false;
  int AutoState = kAutoNone;
  bool MousePresent = false;
  int ScreenRows = 25;
  int RowsNeeded = 0;  // 6 plus the highest entry index in use; 0 before a menu file is loaded
  int BlankDelay = 0;  // seconds
  std::string MenuFileName = "VELMORA.DEF";
  std::string ConfigFileName = "VELMORA.CNF";
  std::string HelpFileName = "VELMORA.HLP";
  std::string ResumeFileName = "VELMRES.FIL";
  SaveBuffer ScreenSave;
};

inline ShellState& TheShell() {
  return PerRun<ShellState>();
}

}  // namespace velmora
