// Start-up: from the moment the shell is started until the main loop, and the end of the run.
#include "shell/startup.h"

#include "console/dos_services.h"
#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/text_utils.h"
#include "menus/menu_loader.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "shell/fatal_exit.h"
#include "shell/go_batch.h"
#include "shell/loop_state.h"
#include "shell/main_loop.h"
#include "shell/read_paths.h"
#include "shell/resume_file.h"
#include "shell/screen_painting.h"
#include "shell/settings_file.h"
#include "shell/shell_load_reporter.h"

namespace velmora {

namespace {

// Start-up runs in a fixed order: command-line words, paths, video mode, configuration, resume
// data, menu file, then the main loop, whose result decides how the run is closed. Each stage
// leaves its results in TheShell(), TheLoop(), TheProgramPaths() or TheSettings() for the next.
// Command-line words are found as plain substrings of the upper-cased tail, in any position and
// even inside a longer word.
bool TailHas(const char* word) {
  return TheShell().commandLine.find(word) != std::string::npos;
}

void ShowPleaseWait() {
  SetCursorVisible(false);
  SetCursorPos(1, 1);
  ClearScreen();
  SetColours(15, 0);
  PrintText("Please Wait.", true);
  SetColours(7, 0);
}

// Takes MainLoop's result. GoBatch is called only when the user leaves to DOS; the clearing, the
// resume file and the mouse reset follow for every result.
void EndOfRun(int decision) {
  ShellState& shell = TheShell();
  LoopState& loop = TheLoop();
  if (decision == kLeaveToDos) {
    int result = kGoBatchNoCommand;
    GoBatch(shell.AutoState, TheProgramPaths(), shell.MenuFileName, loop.Source, "", result,
            kGoBatchFarewell, loop.Items, loop.Lines);
  }
  MouseHide();
  ClearScreen();
  // Saves the menu file, auto state and position that ReadResumeFile is given at a later start.
  if (TheSettings().ResumeEnabled)
    WriteResumeFile(shell.ResumeFileName, shell.MenuFileName, shell.AutoState, loop.CurrentMenu,
                    loop.CurrentEntry);
  if (TheSettings().MouseMode == 4) {
    // Programs started after the shell find a visible pointer again.
    int present;
    MouseReset(present);
    MouseTextPointer(-2, -2);
  }
}

}  // namespace

void DebugProgress(const std::string& text) {
  if (TheShell().DebugMode) PrintText(text, true);
}

int ShellMain(std::string commandTail) {
  ShellState& shell = TheShell();
  LoopState& loop = TheLoop();

  int present;
  MouseReset(present);
  shell.MousePresent = present;
  DetectAdapter();

  // TailHas compares case exactly and is asked for upper-case words, so "nofill" is found only
  // after this.
  UpperInPlace(commandTail);
  shell.commandLine = commandTail;

  if (TailHas("DEBUG")) shell.DebugMode = true;
  if (TailHas("IGNOREAUTO")) shell.AutoState = kAutoSuppressed;
  if (TailHas("NOFILL")) shell.NoFill = true;

  ProgramPaths& paths = TheProgramPaths();
  // Has to follow the search for DEBUG, since it takes DebugMode.
  ReadPaths(paths, shell.DebugMode);
  // What a killed save left behind: the saved files themselves are whole, old or new.
  RemoveStaleTemporaries(paths[kPathTemporary]);
  RemoveStaleTemporaries(paths[kPathConfig]);
  if (!paths[kPathStartMenu].empty()) shell.MenuFileName = paths[kPathStartMenu];

  int mode, page, pageBytes, rows, cols;
  VideoState(mode, page, pageBytes, rows, cols);
  // Drawing and the save buffer count on 80 columns.
  if (cols != 80) SetTextMode(rows);
  FlushKeyboard();
  shell.ScreenRows = rows;

  if (shell.NoFill) {
    // The screen as it was serves as the menu background later.
    DrawScreen(kDrawTakeStartScreen);
  } else {
    ShowPleaseWait();
  }
  DebugProgress("Defining defaults");

  // Needs the finished paths, and must come before the first use of TheSettings() below.
  ConfigStartup(paths, shell.ResumeFileName, shell.HelpFileName, shell.ConfigFileName, loop.Items,
                loop.Lines);
  shell.BlankDelay = TheSettings().BlankMinutes * 60;
  ApplyDisplaySettings();
  MouseShow();
  // With 25 rows this is 80 * 25 + 3 = 2003 elements.
  shell.ScreenSave.resize(80 * shell.ScreenRows + 3);

  if (!shell.commandLine.empty()) {
    DebugProgress("Interpreting Command Line....");
    if (TailHas("HELP")) CommandLineHelp();
    if (TailHas("CANCEL")) {
      shell.Cancel = true;
      DeleteFile(shell.ResumeFileName);  // there may be none
    }
  }

  // With CANCEL, or with resuming switched off, the shell starts at the first menu.
  if (!shell.Cancel && TheSettings().ResumeEnabled) {
    // Must come before LoadMenuFile, which takes the same menu name, auto state and position.
    ReadResumeFile(shell.ResumeFileName, shell.MenuFileName, shell.AutoState, loop.CurrentMenu,
                   loop.RestoredEntry, loop.Items, loop.Lines);
  } else {
    loop.CurrentMenu = 0;
  }

  DebugProgress("Reading Menu File");
  // A menu file that makes the reporter stop leaves here by the ProgramEnd exception, so neither
  // MainLoop nor EndOfRun runs.
  LoadMenuFile(loop.Menus, loop.Source, shell.MenuFileName, shell.AutoState, loop.CurrentMenu,
               loop.RestoredEntry);
  shell.RowsNeeded = loop.Menus.RowsNeeded;
  if (DosErrorFlag()) {
    std::string message = kFatalInitialization;
    FatalExit(message);
  }
  DrawScreen(kDrawMenus);

  EndOfRun(MainLoop());
  return 0;
}

}  // namespace velmora
