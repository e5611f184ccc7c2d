// ConfigStartup: the run's file names completed, the configuration loaded or created on first use.
#include <string>

#include "console/dos_services.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/sound.h"
#include "dialogic/standard_boxes.h"
#include "platform/exit_codes.h"
#include "platform/program_end.h"
#include "runwide/product.h"
#include "runwide/settings.h"
#include "shell/fatal_exit.h"
#include "shell/screen_painting.h"
#include "shell/settings_file.h"

namespace velmora {

namespace {

const std::string kCreateTitle = kProductTitle + " Dialog";
constexpr const char* kCreateQuestion = "Velmora Configuration file does not exist. Initialize?";
const std::string kRefusedLine1 = kProductTitle + " - Cannot start without .CNF file.";
constexpr const char* kRefusedLine2 = "Selecting <OK> would have created: ";
constexpr const char* kRefusedLine3 = "This is normal for first-time installation.";
// The question is asked over the menu background in these colours, before any file says others.
constexpr int kQuestionBackgroundColour = 113;
constexpr int kQuestionBackgroundChar = 176;

[[noreturn]] void RefuseToStart(const std::string& configFileName) {
  MouseHide();
  ClearScreen();
  PrintText(kRefusedLine1, true);
  PrintText(std::string(kRefusedLine2) + configFileName, true);
  PrintText(kRefusedLine3, true);
  SupportScreen();
  // The launcher runs TEMPVELM.BAT from the current directory: a stale one there must not run.
  DeleteFile(kCallBatchName);
  SetExitCode(kExitStopped);
  throw ProgramEnd{kExitStopped};
}

}  // namespace

void ConfigStartup(const ProgramPaths& paths, std::string& resumeFileName, std::string& helpFileName,
                   std::string& configFileName, DialogItems& items, ListLines& lines) {
  resumeFileName = paths[kPathTemporary] + resumeFileName;
  helpFileName = paths[kPathHelp] + helpFileName;
  configFileName = paths[kPathConfig] + configFileName;

  if (FileExists(configFileName)) {
    LoadSettings(configFileName);
    return;
  }

  Settings& settings = TheSettings();
  settings.BackgroundColour = kQuestionBackgroundColour;
  settings.BackgroundChar = kQuestionBackgroundChar;
  DrawScreen(kDrawMenus);
  PlaySound(kTuneAttention);
  int answer = 0, level = 0, action = 0, focus = 0;
  std::string question = kCreateQuestion, result;
  YesNoBox(answer, items, lines, kCreateTitle, question, result, level, action, focus);
  if (!answer) RefuseToStart(configFileName);

  // A new file holds the values a fresh record starts with, in the display's colours.
  ClearScreen();
  settings = Settings{};
  DefaultColours();
  SaveSettings(configFileName);
}

}  // namespace velmora
