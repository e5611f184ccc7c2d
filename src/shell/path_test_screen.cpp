// The DEBUG path test: a probe file created and deleted in each path, one report per path.
#include <string>

#include "console/dos_services.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/sound.h"
#include "shell/read_paths.h"

namespace velmora {

namespace {

// Tries each program path by creating a probe file in it, then prints what happened and waits for
// a key. PathTestScreen clears the screen once and calls ReportPath for one path after another.
// ReportPath learns the outcome from the DOS error state that CreateFile leaves behind, so that
// state has to be read before another file call is made.
constexpr const char* kProbeFile = "VPROBE$$.TMP";
constexpr const char* kHeading = "Checking PATH validity....";
constexpr const char* kActive = " TESTING SYSTEM ACTIVE:";
constexpr const char* kCannotCreate = "Cannot CREATE file in path. (Needed for 2,5 only.)";
constexpr const char* kCanWrite = "Path can be opened for write access: valid path";
constexpr const char* kNoErrors = "No errors";
constexpr const char* kErrorPrefix = "ERROR: ";
constexpr const char* kFileNotFound = "File not found";
constexpr const char* kBadMaster = "Bad MASTER Path";
constexpr const char* kPressKey = " PRESS ANY KEY TO CONTINUE";
constexpr const char* kIndent = "     ";

// By path number.
constexpr const char* kDescriptions[6] = {
    "",
    "Master path used to set all others if unset (BLANK means default DOS path)",
    "The temp batch files and resume file paths.  Write access REQUIRED",
    "Definition file path.  *.DEF,*.DCF - Write access required if users can compile their own "
    "files",
    "Path for master VELMORA.HLP and SYSTEM.HLP files. -  Write access required if users "
    "permitted to modify master help",
    "Configuration file path for VELMORA.CNF.  Write access required if users permitted access "
    "to the options",
};

// The name is simply appended, so path must be empty or end with a backslash: "C:\MENUS\" gives
// "C:\MENUS\VPROBE$$.TMP", and an empty path probes the current directory.
void ReportPath(int n, const std::string& path) {
  CreateFile(path + kProbeFile);
  // Both texts start as the success case and are replaced together when the create fails.
  std::string status = kCanWrite;
  std::string result = kNoErrors;
  if (DosErrorFlag()) {
    status = kCannotCreate;
    // The master path check below compares this wording, not the error number, so kFileNotFound
    // must match the text ErrorText returns.
    std::string text = ErrorText(DosErrorNumber());
    // A master path that leads nowhere is the likely cause there.
    if (n == kPathMaster && text == kFileNotFound) text = kBadMaster;
    result = kErrorPrefix + text;
    PlaySound(kTunePathFailed);
  } else {
    // Reached only when the create worked, so a failed probe leads to no delete.
    DeleteFile(path + kProbeFile);
  }

  // The 80-character rules fill their line, so the next text starts a new one by itself.
  PrintText(std::string(80, '='), false);
  PrintText(kActive, true);
  // Slot 0 of the table is an empty filler, which lets the path number index it directly.
  PrintText(kDescriptions[n], true);
  PrintText("Path Number: " + std::to_string(n) + "  and status is:", true);
  PrintText(std::string(80, '-'), false);
  PrintText(" Path is " + path + " (If BLANK then it is the default path)", true);
  PrintText(kIndent + status, true);
  PrintText(kIndent + result, true);
  PrintText(std::string(80, '='), false);
  PrintText("", true);
  PrintText(kPressKey, true);
  // Holds the report on screen until a key comes; which key it was does not matter.
  ReadKey();
}

}  // namespace

// The loop stops at kPathConfig, 5, because path 6 is a file name to which no probe name can be
// appended, and kDescriptions ends at index 5.
void PathTestScreen(const ProgramPaths& paths) {
  ClearScreen();
  PrintText(kHeading, true);
  for (int n = kPathMaster; n <= kPathConfig; ++n) ReportPath(n, paths[n]);
}

}  // namespace velmora
