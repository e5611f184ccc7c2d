// FatalExit: the SYSTEM.HLP topic of a fatal message, the DOS error detail, the exit code.
#include "shell/fatal_exit.h"

#include <memory>

#include "console/dos_services.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/sound.h"
#include "dialogic/dialogic.h"
#include "help/autohelp.h"
#include "platform/exit_codes.h"
#include "platform/program_end.h"
#include "runwide/program_paths.h"

namespace velmora {

namespace {

constexpr const char* kSystemHelpFile = "SYSTEM.HLP";
constexpr const char* kNoHelpTitle = "HELP NOT FOUND: SYSTEM.HLP";
constexpr const char* kNoHelpText = "File not Found/Help not Found/Disk Error";
constexpr const char* kDetailHeading = "Velmora Fatal Exit DOS Error Detail:";
constexpr const char* kDetailJoin = " *> ";
constexpr int kDetailForeground = 14;  // yellow
constexpr int kDetailBackground = 4;   // on red
constexpr int kListLineCount = 51;

// A box with dialog arrays of its own, as the fatal messages have.
void ShowBox(const std::string& title, const std::string& text) {
  auto items = std::make_unique<DialogItems>();
  ListLines lines(kListLineCount);
  std::string result;
  MessageBox(title, text, result, *items, lines);
}

void ExplainFatalMessage(const std::string& message) {
  // Dialog arrays of our own: the caller's may be in any state when the end comes.
  auto items = std::make_unique<DialogItems>();
  ListLines lines(kListLineCount);
  // Before the paths are read path 4 is empty, so this is the current directory.
  const std::string helpFile = TheProgramPaths()[4] + kSystemHelpFile;
  if (ShowHelpTopic(helpFile, message, *items, lines) != HelpFound) {
    std::string result;
    MessageBox(kNoHelpTitle, kNoHelpText, result, *items, lines);
  }
}

}  // namespace

void RefuseUntrustedFile(const std::string& fileName, const std::string& reason,
                         std::string& message) {
  const int refused = DosErrorNumber();
  ShowBox(kUntrustedTitle + fileName, kUntrustedText + reason);
  SetDosError(refused);
  FatalExit(message);
}

void FatalExit(std::string& message) {
  FatalExit(message, message);
}

void FatalExit(std::string& message, std::string topic) {
  int errorNumber = 0;
  if (!message.empty()) {
    if (message[0] != '%') message.insert(0, "%");
    if (topic.empty() || topic[0] != '%') topic.insert(0, "%");
    errorNumber = DosErrorFlag() ? DosErrorNumber() : 0;
    ExplainFatalMessage(topic);
  }

  MouseHide();
  ClearScreen();
  if (errorNumber != 0) {
    PlaySound(kTuneFatal);
    PrintText(kDetailHeading, true);
    SetColours(kDetailForeground, kDetailBackground);
    PrintText(message + kDetailJoin + ErrorText(errorNumber), false);
    SetColours(7, 0);
    PrintText("", true);
  }

  // The launcher runs TEMPVELM.BAT from the current directory: a stale one there must not run.
  DeleteFile(kCallBatchName);  // a missing file is no error here

  const int exitCode = errorNumber != 0 ? errorNumber : kExitFatalNoError;
  SetExitCode(exitCode);
  throw ProgramEnd{exitCode};
}

}  // namespace velmora
