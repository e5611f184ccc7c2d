// The batch interpreter: plays batch files line by line with DOS's meaning of each line, and
// hands every line that is no internal command to the host as one /bin/sh call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "launcher/batch_text.h"

namespace velmora {

enum class BatchEnd {
  Finished,    // the last batch file ran out of lines
  Restart,     // a MENU or VELMORA line: the menu shell starts again
  Exit,        // an exit line
  Terminated,  // Ctrl+C answered with Y
  Failed       // a batch file that may not be played, a label that is not there
};

struct BatchOutcome {
  BatchEnd end = BatchEnd::Finished;
  int errorlevel = 0;
  std::vector<std::string> restartArguments;  // the words after MENU or VELMORA
};

// Needs the launcher's machine (InstallLauncherMachine): its DOS name space resolves the names,
// the current drive and directories. The host working directory is the interpreter's current
// directory, and the process environment its variables.
class BatchInterpreter {
 public:
  BatchInterpreter(bool echoOn, int errorlevel) : echo_(echoOn), errorlevel_(errorlevel) {}

  // Plays the batch file at hostPath with %0 = name and %1... = parameters, and whatever it
  // transfers control to or calls.
  BatchOutcome Play(const std::string& hostPath, const std::string& name,
                    const std::vector<std::string>& parameters);

 private:
  struct Batch {
    std::vector<std::string> lines;
    size_t next = 0;
    std::vector<std::string> parameters;  // %0 first; shift moves them down
    bool called = false;
    bool callerEcho = false;  // echo state to restore when a called batch file returns
    bool utf8 = false;        // the file is valid UTF-8 (the shell writes its files so)
  };

  // An internal command's line as its handler gets it.
  struct Command {
    const BatchText& line;
    size_t nameEnd;         // just after the command's name
    std::string arguments;  // what follows the name (less a redirection, for one that prints)
  };
  using Handler = void (BatchInterpreter::*)(const Command&);
  struct InternalCommand {
    std::string_view name;
    std::string_view joins;  // what may follow the name without a blank: "echo.", "cd\"
    bool prints;             // what it prints may go to a file with ">" or ">>"
    Handler run;
  };
  static const InternalCommand kInternalCommands[];

  void RunLine(const std::string& line);
  void Execute(const BatchText& line, size_t at, bool viaCall);
  void RunPrinting(const InternalCommand& command, const BatchText& line, size_t nameEnd);
  void Show(const std::string& text);
  bool StartBatch(const std::string& hostPath, std::vector<std::string> parameters, bool viaCall);
  bool FindBatchFile(const std::string& word, std::string& hostPath);
  void SelectDrive(char letter);
  // The internal commands.
  void Rem(const Command&) {}
  void Echo(const Command& command);
  void ChangeDirectory(const Command& command);
  void Pause(const Command& command);
  void Set(const Command& command);
  void Cls(const Command& command);
  void Goto(const Command& command);
  void If(const Command& command);
  void Call(const Command& command);
  void Shift(const Command& command);
  void Exit(const Command& command);
  void Restart(const Command& command);
  void RunHostCommand(const BatchText& line, size_t at);
  bool AskTerminate();
  void End(BatchEnd end);
  std::string Prompt();
  std::vector<std::string>& Parameters() { return stack_.back().parameters; }

  std::vector<Batch> stack_;
  int output_ = 1;  // where the internal commands print: standard output or a redirection
  bool echo_;
  int errorlevel_;
  bool ended_ = false;
  BatchOutcome outcome_;
};

// Text of a batch file in the terminal's character set. utf8Text: the file is valid UTF-8, so
// its characters are read as UTF-8; any other byte is code page 437. Control characters other
// than tab and the line ends the launcher adds (a batch line holds none) show as the PC's
// symbols, so no escape sequence reaches the terminal.
std::string ForTerminal(const std::string& text, bool utf8Text);

// A variable of the environment by its DOS name: upper case first, then any case.
std::string EnvironmentVariable(const std::string& name);

}  // namespace velmora
