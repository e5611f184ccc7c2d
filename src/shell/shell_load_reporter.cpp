// The menu loader's reporter in the shell: message boxes, the file-load dialog, the two ends.
#include "shell/shell_load_reporter.h"

#include "console/dos_services.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/sound.h"
#include "dialogic/standard_boxes.h"
#include "platform/exit_codes.h"
#include "platform/program_end.h"
#include "runwide/program_paths.h"
#include "runwide/shell_state.h"
#include "shell/fatal_exit.h"
#include "shell/loop_state.h"
#include "shell/settings_file.h"
#include "windows/getfile.h"

namespace velmora {

namespace {

// A menu file the shell cannot use ends the run as a fatal error without a DOS error does, so the
// launcher ends with it instead of reporting success.
constexpr int kStopExitCode = kExitFatalNoError;

}  // namespace

void ShellLoadReporter::Message(const std::string& title, const std::string& text, int /*line*/) {
  LoopState& loop = TheLoop();
  std::string result;
  MessageBox(title, text, result, loop.Items, loop.Lines);
}

std::string ShellLoadReporter::ChooseMissingFile(const std::string& prompt, const std::string& pattern) {
  // The dialog may change drive and directory while the user looks around.
  const std::string drive(1, char(CurrentDrive()));
  const std::string directory = drive + ":" + CurrentDir("");
  std::string spec = pattern;
  std::string chosen;
  FileLoadDialog(prompt, spec, chosen);
  SelectDrive(drive);
  ChangeDir(directory);
  return chosen;
}

void ShellLoadReporter::SaveSettingsNow() {
  SaveSettings(TheShell().ConfigFileName);
}

void ShellLoadReporter::Fatal(const std::string& message) {
  ClearScreen();
  PlaySound(kTuneFatal);
  std::string text = message;
  FatalExit(text);
}

void ShellLoadReporter::Stop(const std::vector<std::string>& screen) {
  MouseHide();
  ClearScreen();
  for (const std::string& line : screen) PrintText(line, true);
  // Should anything play TEMPVELM.BAT after all, a batch file left from an earlier choice must
  // not run again. A missing file is no error here.
  DeleteFile(TheProgramPaths()[kPathTemporary] + kCallBatchName);
  SetExitCode(kStopExitCode);
  throw ProgramEnd{kStopExitCode};
}

void LoadMenuFile(MenuModel& model, MenuSource& source, std::string& menuFileName, int& autoState,
                  int& currentMenu, int& restoredEntry) {
  ShellLoadReporter report;
  LoadMenuFile(model, source, menuFileName, autoState, currentMenu, restoredEntry, report);
}

}  // namespace velmora
