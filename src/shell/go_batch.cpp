// Running a selection: the entry's action lines carried out, its commands into SHELL.BAT, the
// user's answers into the one-line TEMPVELM.BAT that calls it.
#include "shell/go_batch.h"

#include <string_view>
#include <vector>

#include "console/dos_services.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/sound.h"
#include "console/text_utils.h"
#include "dialogic/dialogic.h"
#include "help/autohelp.h"
#include "menus/entry_password.h"
#include "menus/find_entry_line.h"
#include "platform/exit_codes.h"
#include "platform/program_end.h"
#include "platform/terminal/cp437.h"
#include "runwide/product.h"
#include "runwide/shell_state.h"
#include "shell/fatal_exit.h"
#include "windows/getfile.h"

namespace velmora {

namespace {

constexpr const char* kCallCommand = "SHELL ";  // each answer brings its own leading blank
constexpr const char* kLineEnd = "\r\n";

constexpr int kMaxAnswers = 10;  // %1 to %9 and one more
constexpr int kAnswerLength = 60;

constexpr const char* kPasswordPrompt = "Enter Password to Continue:";
constexpr const char* kErrorTitle = "ERROR";
constexpr const char* kPasswordFailure = "Password Validation Failure Recorded";
constexpr const char* kTooManyAnswers = "Too Many ? Prompts... 10 Max. Truncating.";
constexpr const char* kInputErrorTitle = "Input Error";
constexpr const char* kInputRequired = "Non-blank input is required.";
constexpr const char* kDefErrorTitle = ".DEF ERROR";
constexpr const char* kScrollBoxSyntax = "Syntax is: SCROLLBOX=HelpFile,HeaderString";
constexpr const char* kScrollBoxNoFileTitle = "File Not Found/Disk Error";
constexpr const char* kNoHeadingTitle = "ERROR: Heading nonexistant!";
constexpr const char* kNoHelpTitle = "HELP NOT FOUND: ";
constexpr const char* kNoHelpText = "No defined help available for: ";
constexpr const char* kLoadDialogTitle = "Velmora File Load Dialog";
constexpr const char* kLoadFileSyntax = "Syntax error: LOADBOX must be followed by a path.";
constexpr const char* kLoadFileDriveError = "Default Drive Error on LOADFILE";
constexpr const char* kTooManyLoadFiles = "LOADFILE exceded maximum command line ? Prompts... 10 Max. Truncating.";
constexpr const char* kMenuNotFoundTitle = "ERROR: FILE NOT FOUND";
constexpr const char* kMatchNotFound =
    "Fatal error.  Raw$() in GoBatch(): Match Not Found.  Try RESAVING .DEF file to correct.";
constexpr const char* kCallSupport = "Note conditions and call for tech support ASAP";

// Batch files go to the host in UTF-8: the shell's code-page text is converted on its way in, a
// UTF-8 menu file's command lines are taken as the file holds them.

// The farewell SHELL.BAT: what the user sees after leaving the shell.
std::string FarewellLines() {
  const std::string separator = "echo " + std::string(68, char(196));
  const std::string product = std::string("echo   ") + kProductName + " Menu System v" + kProductVersion;
  const char* lines[] = {
      "echo off",
      "cls",
      separator.c_str(),
      "echo.",
      product.c_str(),
      "echo.",
      "echo     Type VELMORA or MENU [ENTER] to restart the menu shell.",
      "echo.",
      separator.c_str(),
  };
  std::string text;
  for (const char* line : lines) text += std::string(line) + kLineEnd;
  return Cp437TextToUtf8(text);
}

// What one call collects while it reads an entry.
struct BatchRun {
  const ProgramPaths& paths;
  std::string& menuFileName;
  int& result;
  DialogItems& items;
  ListLines& lines;
  std::string shellBat{};              // the commands so far, as CR LF lines, in UTF-8
  std::vector<std::string> answers{};  // PromptAnswers: each a blank and one answer, in UTF-8
  std::string_view written{};          // the line being run as a UTF-8 file holds it, or ""
  bool inputRequired = false;
  std::string heading{};  // set by SCROLLBOX= and LOADFILE=, the file dialog's title fallback
};

enum class Next {
  Go,       // on with the next line
  Abandon,  // the run is abandoned: TEMPVELM.BAT stays as it was
  Return,   // the entry is done without TEMPVELM.BAT (an "@" line)
};

void Message(BatchRun& run, const std::string& title, const std::string& text, std::string& key) {
  MessageBox(title, text, key, run.items, run.lines);
}

void Message(BatchRun& run, const std::string& title, const std::string& text) {
  std::string key;
  Message(run, title, text, key);
}

// --- the action lines; each gets the text after its keyword ---

Next RunCommandLine(BatchRun& run, const std::string& rest) {
  // The keyword is the line's first character, in both forms of it.
  const std::string command =
      run.written.empty() ? Cp437TextToUtf8(rest) : std::string(run.written.substr(1));
  run.shellBat += TrimText(command) + kLineEnd;
  run.result = kGoBatchWritten;
  return Next::Go;
}

Next RunAbortLine(BatchRun&, const std::string&) {
  return Next::Abandon;
}

Next RunRequiredLine(BatchRun& run, const std::string&) {
  run.inputRequired = true;
  return Next::Go;
}

Next RunNotRequiredLine(BatchRun& run, const std::string&) {
  run.inputRequired = false;
  return Next::Go;
}

Next RunOkBoxLine(BatchRun& run, const std::string& text) {
  if (text.empty()) return Next::Go;
  std::string key;
  Message(run, kProductTitle, text, key);
  return key == "\x1b" ? Next::Abandon : Next::Go;
}

Next RunYesNoLine(BatchRun& run, const std::string& text) {
  if (text.empty()) return Next::Go;
  std::string question = text, key;
  int answer = 0, level = 0, action = 0, focus = 0;
  YesNoBox(answer, run.items, run.lines, kProductTitle, question, key, level, action, focus);
  return answer ? Next::Go : Next::Abandon;
}

Next RunPasswordLine(BatchRun& run, const std::string& password) {
  if (password.empty()) return Next::Go;
  std::string key, typed;
  InputBox(key, kPasswordPrompt, "", typed, kPasswordLength, run.items, run.lines, true);
  if (key == "\x1b") return Next::Abandon;
  const bool same = PasswordMatches(typed, password);
  typed.assign(typed.size(), ' ');  // the typed secret does not linger
  if (same) return Next::Go;
  PlaySound(kTuneSyntax);
  Message(run, kErrorTitle, kPasswordFailure);
  return Next::Abandon;
}

// The batch interpreter replaces %n, %NAME% and %% in TEMPVELM.BAT as in any batch line: an
// answer's own "%" is doubled so that it reaches the command as typed, and never names a
// parameter or a variable.
std::string AsParameter(const std::string& answer) {
  std::string parameter;
  for (char c : answer) {
    parameter += c;
    if (c == '%') parameter += '%';
  }
  return parameter;
}

Next RunPromptLine(BatchRun& run, const std::string& prompt) {
  if (prompt.empty()) return Next::Go;
  for (;;) {
    std::string key, answer;
    InputBox(key, prompt, "", answer, kAnswerLength, run.items, run.lines, false);
    if (key == "\x1b") return Next::Abandon;
    if (!answer.empty()) {
      if (int(run.answers.size()) >= kMaxAnswers)
        Message(run, kErrorTitle, kTooManyAnswers);
      else
        run.answers.push_back(" " + Cp437TextToUtf8(AsParameter(answer)));
      return Next::Go;
    }
    if (!run.inputRequired) return Next::Go;
    Message(run, kInputErrorTitle, kInputRequired);
  }
}

Next RunScrollBoxLine(BatchRun& run, const std::string& rest) {
  const size_t comma = rest.find(',');
  if (comma == std::string::npos || comma == 0) {
    PlaySound(kTuneSyntax);
    Message(run, kDefErrorTitle, kScrollBoxSyntax);
    return Next::Abandon;
  }
  // The help file's name is used as written: relative to the current directory.
  const std::string file = rest.substr(0, comma);
  if (!FileExists(file)) {
    Message(run, kScrollBoxNoFileTitle, "SCROLLBOX=" + file);
    return Next::Abandon;
  }
  run.heading = "%" + rest.substr(comma + 1);
  if (run.heading == "%") {
    Message(run, kNoHeadingTitle, kScrollBoxSyntax);
    return Next::Abandon;
  }
  if (ShowHelpTopic(file, run.heading, run.items, run.lines) != HelpFound)
    Message(run, kNoHelpTitle + file, kNoHelpText + run.heading);
  return Next::Go;
}

// The file-load dialog's line: "LOADFILE=" spec ["," title]. The chosen file is an answer like
// a typed one; "load no file" is an empty answer, stored as a lone blank.
Next RunLoadFileLine(BatchRun& run, const std::string& rest) {
  const size_t comma = rest.find(',');
  // A comma right after the "=" is part of the file pattern.
  const std::string spec = TrimText(comma != std::string::npos && comma > 0 ? rest.substr(0, comma) : rest);
  if (comma == std::string::npos)
    run.heading = kLoadDialogTitle;
  else if (comma + 1 < rest.size())
    run.heading = TrimText(rest.substr(comma + 1));
  if (spec.empty()) {
    PlaySound(kTuneSyntax);
    Message(run, kErrorTitle, kLoadFileSyntax);
    return Next::Abandon;
  }
  for (;;) {
    // Each time on the line's own pattern: the dialog leaves only its last pattern behind.
    std::string dialogSpec = spec;
    const int drive = CurrentDrive();
    if (DosErrorFlag()) {
      PlaySound(kTuneSyntax);
      Message(run, kErrorTitle, kLoadFileDriveError);
      return Next::Abandon;
    }
    const std::string driveName(1, char(drive));
    const std::string directory = driveName + ":" + CurrentDir(driveName);
    std::string chosen;
    FileLoadDialog(run.heading, dialogSpec, chosen);
    // The dialog leaves the drive and directory it showed last.
    SelectDrive(driveName);
    ChangeDir(directory);
    if (chosen.empty()) return Next::Abandon;
    if (chosen == kLoadNoFile) {
      if (run.inputRequired) {
        Message(run, kInputErrorTitle, kInputRequired);
        continue;
      }
      chosen.clear();
    }
    if (int(run.answers.size()) >= kMaxAnswers)
      Message(run, kErrorTitle, kTooManyLoadFiles);
    else
      run.answers.push_back(" " + Cp437TextToUtf8(AsParameter(chosen)));
    return Next::Go;
  }
}

Next RunMenuSwitchLine(BatchRun& run, const std::string& file) {
  if (NamedFileExists(MenuFilePath(run.paths, file))) {
    run.result = kGoBatchOtherFile;
    run.menuFileName = file;
  } else {
    run.result = kGoBatchNoCommand;
    Message(run, kMenuNotFoundTitle, " FILE=" + file + std::string(6, ' '));
  }
  return Next::Return;
}

// A line's kind is chosen by its first characters, upper-cased, equal to the keyword; the
// keywords begin with different characters, so the first match is the only possible one.
struct ActionLine {
  std::string_view keyword;
  Next (*run)(BatchRun&, const std::string& rest);
};

constexpr ActionLine kActionLines[] = {
    {"+", RunCommandLine},         {"&", RunCommandLine},
    {"ABORT", RunAbortLine},       {"SCROLLBOX=", RunScrollBoxLine},
    {"OKBOX=", RunOkBoxLine},      {"YORN=", RunYesNoLine},
    {"REQUIRED", RunRequiredLine}, {"NOTREQUIRED", RunNotRequiredLine},
    {"PASS=", RunPasswordLine},    {"LOADFILE=", RunLoadFileLine},
    {"?", RunPromptLine},          {"@", RunMenuSwitchLine},
};

Next RunLine(BatchRun& run, const std::string& line) {
  for (const ActionLine& action : kActionLines) {
    if (line.size() < action.keyword.size()) continue;
    std::string start = line.substr(0, action.keyword.size());
    UpperInPlace(start);
    if (start == action.keyword) return action.run(run, line.substr(action.keyword.size()));
  }
  return Next::Go;  // a comment, or a line the shell does not know
}

// Batch files are written whole under a temporary name, owner-only: path 2 may be shared, and
// the launcher must never find half a file.
void SaveBatchFile(const std::string& name, const std::string& text, const char* fatalMessage) {
  SaveFileAtomically(name, text, true);
  if (DosErrorFlag()) {
    std::string message = fatalMessage;
    FatalExit(message);
  }
}

[[noreturn]] void EntryNotFound() {
  ClearScreen();
  PrintText(kMatchNotFound, true);
  PrintText(kCallSupport, true);
  SupportScreen();
  MouseHide();
  throw ProgramEnd{kExitStopped};
}

// Runs the lines of the entry whose title line holds pattern, up to the next "%" line; Go when
// they all ran.
Next RunEntry(BatchRun& run, const MenuSource& source, const std::string& pattern) {
  int found = source.LineCount();
  FindEntryLine(source.Raw, 1, found, pattern);
  if (found < 0) EntryNotFound();
  for (int n = 1 + found + 1; n <= source.LineCount(); ++n) {
    const std::string& line = source.Raw[size_t(n)];
    if (!line.empty() && line[0] == '%') break;
    run.written =
        size_t(n) < source.Written.size() ? source.Written[size_t(n)] : std::string_view();
    const Next next = RunLine(run, line);
    if (next != Next::Go) return next;
  }
  return Next::Go;
}

}  // namespace

void GoBatch(int& autoState, const ProgramPaths& paths, std::string& menuFileName,
             const MenuSource& source, const std::string& selectionTitle, int& result, int mode,
             DialogItems& items, ListLines& lines) {
  BatchRun run{paths, menuFileName, result, items, lines};
  const std::string shellBatName = paths[kPathTemporary] + kCommandBatchName;

  if (mode == kGoBatchFarewell) {
    run.shellBat = FarewellLines();
  } else {
    const bool automatic = autoState == kAutoDue;
    const Next next = RunEntry(run, source, automatic ? selectionTitle : "%" + selectionTitle);
    if (next == Next::Abandon) {
      result = kGoBatchAbandoned;
      autoState = kAutoAbandoned;
    } else if (automatic && result == kGoBatchNoCommand) {
      // No command, or a switch to a missing menu file: the loop has nothing to end with. Still
      // due, the automatic entry would run again at once, and again, before the user could act;
      // it is done for this run, as an abandoned one is.
      autoState = kAutoAbandoned;
    }
    if (next != Next::Go) {
      SaveBatchFile(shellBatName, run.shellBat, kFatalShellBat);  // the lines so far
      return;
    }
  }

  SaveBatchFile(shellBatName, run.shellBat, kFatalShellBat);
  std::string callLine = paths[kPathTemporary] + kCallCommand;
  for (const std::string& answer : run.answers) callLine += answer;
  SaveBatchFile(paths[kPathTemporary] + kCallBatchName, callLine + kLineEnd, kFatalTempVelmBat);
}

}  // namespace velmora
