// The shell's run-wide state created at start-up: command line, flags, screen rows, file names.
#pragma once

#include <string>

#include "console/screen.h"
#include "platform/per_run.h"

namespace velmora {

struct ShellState {
  std::string commandLine;  // the command tail, upper-cased
  int DebugMode = 0;        // flags: -1 true, 0 false
  int NoFill = 0;
  int Cancel = 0;
  int AutoState = 0;  // 0 normal, -1 due, -99 suppressed for this load, -88 abandoned
  int MousePresent = 0;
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
