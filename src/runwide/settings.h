// The Settings record: colours, display options, blanker delay, mouse mode and passwords.
#pragma once

#include <string>

#include "platform/per_run.h"

namespace velmora {

// Numbers are 16-bit words in the file; flags are -1 (true) or 0 (false).
// The longest password the options dialog takes; the prompts that ask for one take as many, or a
// longer password could never be typed again.
inline constexpr int kPasswordMaxLength = 25;

struct Settings {
  // Until a configuration is loaded: the colours of a new file on a colour display.
  int ColourNormal = 112;
  int ColourHelpLine = 11;
  int ColourTitleLine = 15;
  int ColourInactive = 120;
  int ColourHiliteBar = 11;
  int ColourHotKey = 113;
  int ColourHiliteHotKey = 15;
  int BackgroundColour = 1;
  int BackgroundChar = 176;
  int BlankMinutes = 3;
  int MouseMode = 1;    // 1 normal, 2 fast, 3 very fast, 4 no mouse support (0 leave alone)
  int ScreenLines = 1;  // 1 = 25 lines, 2 = 43, 3 = 50
  int BlankerFlag = -1;
  int NumLockOffOnEntry = -1;
  int ResumeEnabled = -1;
  std::string OptionsPassword = std::string(50, ' ');
  std::string ExitPassword = std::string(50, ' ');
  int TitleBar = 0;
  int HelpLines = 0;
  // Reserved data: never used, written back as it was loaded.
  int Reserved1 = 0;  // bytes 1 to 6
  int Reserved2 = 0;
  int Reserved3 = 0;
  std::string ReservedText = std::string(80, ' ');
  int Reserved4 = -1;  // bytes 103-104, -1 in a new file
  std::string ReservedBlock = std::string(34, ' ');

  bool operator==(const Settings&) const = default;
};

inline Settings& TheSettings() {
  return PerRun<Settings>();
}

}  // namespace velmora
