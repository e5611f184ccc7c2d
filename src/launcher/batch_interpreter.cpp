// BatchInterpreter: DOS's internal commands, transfers and calls, the host command for the rest.
#include "launcher/batch_interpreter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "launcher/batch_file.h"
#include "launcher/host_command.h"
#include "launcher/host_process.h"
#include "platform/dos/dos_names.h"
#include "platform/machine.h"
#include "platform/terminal/cp437.h"

// Plays a DOS batch file line by line on the host system. Play keeps the files in control on
// stack_ and hands each line to RunLine, which fills in parameters and variables, echoes the line
// and passes it to Execute. Execute picks an internal command, a drive change, another batch file
// or, last, the host shell; IF and CALL go back into Execute with the rest of their line. echo_
// and errorlevel_ carry over from line to line. End only marks the run as over, and Play's loop
// stops before the next line.
extern char** environ;

namespace velmora {

namespace {

// Batch files that call each other without end would only eat memory.
constexpr size_t kMaxCallDepth = 100;
constexpr size_t kLabelLength = 8;  // DOS compares the first eight characters of a label
constexpr const char* kInvalidDrive = "Invalid drive\n";
constexpr const char* kInvalidDirectory = "Invalid directory\n";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

size_t SkipBlanks(const std::string& text, size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

// A position that is already on a separator comes back unchanged, so the word is empty; callers
// skip blanks first.
size_t WordEnd(const std::string& text, size_t at) {
  while (at < text.size() && !IsParameterSeparator(text[at])) ++at;
  return at;
}

std::string Trimmed(const std::string& text) {
  const size_t start = SkipBlanks(text, 0);
  size_t end = text.size();
  while (end > start && IsBlank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

bool IsDriveWord(const std::string& word) {
  return word.size() == 2 && word[1] == ':' &&
         ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z'));
}

// The ending must be given in capitals, since only the text is raised: "run.bat" matches ".BAT".
bool EndsWithNoCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && UpperAscii(text.substr(text.size() - end.size())) == end;
}

DosState& Dos() {
  return TheMachine().dos;
}

std::string CurrentHostDirectory() {
  // With a null buffer getcwd allocates the result itself, so it is copied and then freed. An
  // empty string means the directory could not be read, for example because it was removed.
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) return "";
  std::string here = cwd;
  free(cwd);
  return here;
}

// A ">" or ">>" the batch file itself wrote (an answer's ">" is text) sends what an internal
// command prints to a file.
struct Redirection {
  bool present = false;
  bool append = false;
  std::string target;
};

// The command's arguments from position from on, less the redirection and its target.
Redirection TakeRedirection(const BatchText& line, size_t from, std::string& arguments) {
  const std::string& text = line.text;
  Redirection redirection;
  size_t at = from;
  while (at < text.size() && (text[at] != '>' || line.FromData(at))) ++at;
  arguments = text.substr(from, at - from);
  if (at == text.size()) return redirection;
  redirection.present = true;
  size_t start = at + 1;
  // The second ">" must touch the first and also be the batch file's own; otherwise it becomes
  // part of the target.
  if (start < text.size() && text[start] == '>' && !line.FromData(start)) {
    redirection.append = true;
    ++start;
  }
  start = SkipBlanks(text, start);
  size_t end = start;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  redirection.target = text.substr(start, end - start);
  // What follows the target goes back to the arguments: " hi >x there" gives target "x" and
  // arguments " hi  there". One redirection is taken out; a later ">" stays in the text.
  arguments += text.substr(end);
  return redirection;
}

}  // namespace

// Walks the text once. Printable ASCII, tabs and newlines pass as they are, a complete UTF-8
// sequence is handled as one character when utf8Text is set, and any other byte is read as code
// page 437.
std::string ForTerminal(const std::string& text, bool utf8Text) {
  const bool utf8 = ConsoleIsUtf8();
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const unsigned char c = text[at];
    if ((c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n') {
      out += char(c);
      ++at;
      continue;
    }
    const Utf8Sequence seq = utf8Text && c >= 0x80
                                 ? ReadUtf8Sequence(std::string_view(text).substr(at))
                                 : Utf8Sequence{};
    if (seq.Complete()) {
      // C1 control codes would start escape sequences: they show as the stand-in.
      const bool shown = seq.codePoint >= 0xA0;
      const int byte = shown ? UnicodeToCp437(seq.codePoint) : -1;
      if (utf8 && shown)
        out.append(text, at, seq.length);
      else if (utf8)
        AppendUtf8(out, Cp437ToUnicode(kCp437StandIn));
      else
        out += Cp437ToAscii(uint8_t(byte >= 0 ? byte : kCp437StandIn));
      at += seq.length;
      continue;
    }
    // Control bytes such as ESC also end up here, so they go through the code page table and are
    // not copied raw to the terminal.
    if (utf8) {
      AppendUtf8(out, Cp437ToUnicode(c));
    } else {
      out += Cp437ToAscii(c);
    }
    ++at;
  }
  return out;
}

std::string EnvironmentVariable(const std::string& name) {
  const std::string upper = UpperAscii(name);
  // The capital name is tried first because SET stores names that way. The scan below finds names
  // the host wrote in mixed case, so PATH can still find "Path". An unset variable and an empty
  // one both give "".
  if (const char* value = std::getenv(upper.c_str())) return value;
  for (char** entry = environ; *entry; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals && UpperAscii(std::string(*entry, size_t(equals - *entry))) == upper)
      return equals + 1;
  }
  return "";
}

BatchOutcome BatchInterpreter::Play(const std::string& hostPath, const std::string& name,
                                    const std::vector<std::string>& parameters) {
  // Parameter 0 is the batch file's own name, so the caller's first parameter sits at index 1.
  std::vector<std::string> all = {name};
  all.insert(all.end(), parameters.begin(), parameters.end());
  stack_.clear();
  ended_ = false;
  outcome_ = BatchOutcome{};
  if (StartBatch(hostPath, std::move(all), false)) {
    while (!ended_ && !stack_.empty()) {
      // Ctrl-C is looked at between lines; answering no just goes on with the next line.
      if (TakeInterrupt() && AskTerminate()) {
        End(BatchEnd::Terminated);
        break;
      }
      Batch& batch = stack_.back();
      if (batch.next >= batch.lines.size()) {
        // A called file hands back the echo setting its caller had, so ECHO OFF inside it does not
        // outlast it. The caller goes on at its own next, which already points past the CALL line.
        if (batch.called) echo_ = batch.callerEcho;
        stack_.pop_back();
        continue;
      }
      // The line is copied because running it may replace the top of stack_ or make the stack
      // grow, and either would leave a reference into batch.lines dangling.
      const std::string line = batch.lines[batch.next++];
      RunLine(line);
    }
  }
  outcome_.errorlevel = errorlevel_;
  stack_.clear();
  return outcome_;
}

void BatchInterpreter::End(BatchEnd end) {
  ended_ = true;
  outcome_.end = end;
}

// Puts a batch file in control. With viaCall, or on an empty stack, it is pushed; otherwise it
// replaces the file on top, whose remaining lines are never run. A file that cannot be read ends
// the whole run, callers included.
bool BatchInterpreter::StartBatch(const std::string& hostPath, std::vector<std::string> parameters,
                                  bool viaCall) {
  Batch batch;
  std::string refusal;
  if (!ReadBatchFile(hostPath, batch.lines, refusal)) {
    WriteError("velmora: " + hostPath + " is not played: " + refusal + "\n");
    End(BatchEnd::Failed);
    return false;
  }
  // Only calls are counted, because a transfer replaces the top entry and leaves the stack's size
  // alone. Files may therefore transfer to each other in a loop without reaching the limit.
  if (viaCall && stack_.size() >= kMaxCallDepth) {
    WriteError("velmora: " + hostPath + " is not played: batch files call each other too deeply\n");
    End(BatchEnd::Failed);
    return false;
  }
  batch.parameters = std::move(parameters);
  batch.utf8 = std::all_of(batch.lines.begin(), batch.lines.end(),
                           [](const std::string& line) { return SurveyUtf8(line).Valid(); });
  if (viaCall || stack_.empty()) {
    batch.called = viaCall;
    batch.callerEcho = echo_;
    stack_.push_back(std::move(batch));
  } else {
    // A transfer: the batch file in control is done, and a caller waiting for it stays so.
    batch.called = stack_.back().called;
    // If A calls B and B transfers to C, C inherits B's called flag and A's echo setting, so A
    // gets its echo back when C ends.
    batch.callerEcho = stack_.back().callerEcho;
    stack_.back() = std::move(batch);
  }
  return true;
}

// DOS's internal commands: a line whose word is one of these names never reaches the host. A name
// is the command when the word is the name alone, or the name and one of the characters that
// may join it.
const BatchInterpreter::InternalCommand BatchInterpreter::kInternalCommands[] = {
    {"REM", "", false, &BatchInterpreter::Rem},
    {"ECHO", ".", true, &BatchInterpreter::Echo},
    {"CD", ".\\", true, &BatchInterpreter::ChangeDirectory},
    {"CHDIR", ".\\", true, &BatchInterpreter::ChangeDirectory},
    {"PAUSE", "", true, &BatchInterpreter::Pause},
    {"SET", "", true, &BatchInterpreter::Set},
    {"CLS", "", false, &BatchInterpreter::Cls},
    {"GOTO", "", false, &BatchInterpreter::Goto},
    {"IF", "", false, &BatchInterpreter::If},
    {"CALL", "", false, &BatchInterpreter::Call},
    {"SHIFT", "", false, &BatchInterpreter::Shift},
    {"EXIT", "", false, &BatchInterpreter::Exit},
    {"MENU", "", false, &BatchInterpreter::Restart},
    {"VELMORA", "", false, &BatchInterpreter::Restart},
};

// Labels and "@" are recognised in the raw line, before parameters are replaced, so a ":" or "@"
// that comes from a parameter's value has no such effect.
void BatchInterpreter::RunLine(const std::string& raw) {
  size_t at = SkipBlanks(raw, 0);
  if (at < raw.size() && raw[at] == ':') return;  // a label
  bool hidden = false;
  while (at < raw.size() && raw[at] == '@') {
    hidden = true;
    at = SkipBlanks(raw, at + 1);
  }
  const BatchText line = ReplaceParameters(raw.substr(at), Parameters(), EnvironmentVariable);
  // A line can become empty through replacement, such as "%1" with no parameter; it is then
  // skipped without an echo.
  if (Trimmed(line.text).empty()) return;
  if (echo_ && !hidden)
    WriteOut("\n" + ForTerminal(Prompt() + line.text, stack_.back().utf8) + "\n");
  Execute(line, 0, false);
}

std::string BatchInterpreter::Prompt() {
  const std::string here = CurrentHostDirectory();
  const std::string dosPath = Dos().DosPathOf(here);
  // A directory with no DOS path is shown by its host path.
  return (dosPath.empty() ? here : dosPath) + ">";
}

void BatchInterpreter::Execute(const BatchText& line, size_t at, bool viaCall) {
  const std::string& text = line.text;
  at = SkipBlanks(text, at);
  const size_t wordEnd = WordEnd(text, at);
  const std::string word = text.substr(at, wordEnd - at);
  if (word.empty()) return;
  // The name is the run of letters and digits at the word's start, which may be shorter than the
  // word: "cd.." gives the name "CD" followed by ".", and CD's joins allow that. "set-up" gives
  // "SET" followed by "-", which SET does not allow, so the search goes on.
  size_t nameEnd = at;
  while (nameEnd < wordEnd && std::isalnum(static_cast<unsigned char>(text[nameEnd]))) ++nameEnd;
  const std::string name = UpperAscii(text.substr(at, nameEnd - at));
  const char after = nameEnd < wordEnd ? text[nameEnd] : '\0';
  const bool exact = nameEnd == wordEnd;
  // What follows the command's name: for "echo." and "cd.." it starts right after the name.
  const std::string arguments = text.substr(nameEnd);

  for (const InternalCommand& command : kInternalCommands) {
    if (name != command.name || !(exact || command.joins.find(after) != std::string_view::npos))
      continue;
    // Only commands marked as printing have their redirection taken out here. IF and CALL are not
    // marked: they pass the whole line on, and the command inside takes its own redirection.
    if (command.prints) return RunPrinting(command, line, nameEnd);
    return (this->*command.run)(Command{line, nameEnd, arguments});
  }
  // Two forms have no name of their own: a drive letter, and another batch file, which is
  // looked for only when the word is no internal command.
  if (IsDriveWord(word)) return SelectDrive(word[0]);
  std::string hostPath;
  if (FindBatchFile(word, hostPath)) {
    // The word as typed becomes parameter 0, the same layout Play builds. Without viaCall this is
    // a transfer, and the current file does not resume.
    std::vector<std::string> parameters = {word};
    for (std::string& p : SplitParameters(text.substr(wordEnd))) parameters.push_back(std::move(p));
    StartBatch(hostPath, std::move(parameters), viaCall);
    return;
  }
  RunHostCommand(line, at);
}

void BatchInterpreter::RunPrinting(const InternalCommand& command, const BatchText& line,
                                   size_t nameEnd) {
  std::string arguments;
  const Redirection redirection = TakeRedirection(line, nameEnd, arguments);
  auto run = [&] { (this->*command.run)(Command{line, nameEnd, arguments}); };
  const std::string device = UpperAscii(redirection.target);
  // CON is the terminal, so the command runs with the normal output and only the redirection is
  // dropped from its arguments.
  if (!redirection.present || device == "CON") return run();
  if (redirection.target.empty()) return WriteError("Syntax error\n");
  std::string hostPath = "/dev/null";
  // NUL keeps the /dev/null path; a target with no host path is cleared, which leads to the file
  // creation error below.
  if (device != "NUL" && !Dos().HostPathOf(redirection.target, hostPath).Ok()) hostPath.clear();
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (redirection.append ? O_APPEND : O_TRUNC);
  const int fd = hostPath.empty() ? -1 : open(hostPath.c_str(), flags, 0666);
  if (fd < 0) return WriteError("File creation error\n");
  // Show writes to output_ while the command runs, and WriteError is not affected by it. Setting
  // it back to 1 must follow, or later commands would print to a closed descriptor.
  output_ = fd;
  run();
  output_ = 1;
  close(fd);
}

void BatchInterpreter::Show(const std::string& text) {
  // A file gets the batch file's own characters; the terminal its character set.
  if (output_ == 1) {
    WriteOut(ForTerminal(text, stack_.back().utf8));
  } else {
    WriteTo(output_, text);
  }
}

bool BatchInterpreter::FindBatchFile(const std::string& word, std::string& hostPath) {
  if (HasWildcards(word)) return false;
  // The ending is added unless it is there already: "run" looks for "run.BAT", and "run.exe" for
  // "run.exe.BAT". lstat does not follow links, so a symbolic link is found here and then refused
  // by ReadBatchFile instead of falling through to the host shell.
  const std::string name = EndsWithNoCase(word, ".BAT") ? word : word + ".BAT";
  if (!Dos().HostPathOf(name, hostPath).Ok()) return false;
  struct stat info;
  // Whatever stands under the name is taken: the checks come with the open.
  return lstat(hostPath.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void BatchInterpreter::Echo(const Command& command) {
  const std::string& arguments = command.arguments;
  // "echo." prints what follows the dot, so the dot alone gives an empty line and "echo.on" prints
  // "on" without changing echo_.
  if (!arguments.empty() && arguments[0] == '.') {
    Show(arguments.substr(1) + "\n");
    return;
  }
  const std::string word = UpperAscii(Trimmed(arguments));
  if (word.empty()) {
    Show(echo_ ? "ECHO is on\n" : "ECHO is off\n");
  } else if (word == "ON" || word == "OFF") {
    echo_ = word == "ON";
  } else {
    // One separator goes with the command; blanks after it are part of the text.
    Show(arguments.substr(1) + "\n");
  }
}

void BatchInterpreter::ChangeDirectory(const Command& command) {
  const std::string argument = Trimmed(command.arguments);
  DosState& dos = Dos();
  if (argument.empty() || IsDriveWord(argument)) {
    // Clearing bit 0x20 turns a small letter into its capital, so "c:" becomes 'C' - 'A' = 2. Only
    // a letter may reach this, which IsDriveWord has checked.
    const int drive = argument.empty() ? dos.CurrentDrive() : (argument[0] & ~0x20) - 'A';
    std::string path;
    if (!dos.CurrentDir(drive, path).Ok()) {
      WriteError(kInvalidDrive);
      return;
    }
    Show(std::string(1, char('A' + drive)) + ":\\" + path + "\n");
    return;
  }
  if (argument[0] == '/') {
    // A host path: the directory itself, wherever the drives are.
    if (chdir(argument.c_str()) != 0) {
      WriteError(kInvalidDirectory);
      return;
    }
    // chdir went past DosState, so it has to be told to follow the new directory.
    dos.FollowHostDirectory();
    return;
  }
  if (!dos.ChangeDir(argument).Ok()) WriteError(kInvalidDirectory);
}

void BatchInterpreter::SelectDrive(char letter) {
  const int drive = (letter & ~0x20) - 'A';
  // The drive must be mapped before it is selected; when either step fails the message is the
  // same.
  if (!Dos().DriveMapped(drive) || !Dos().SelectDrive(drive))
    WriteError(kInvalidDrive);
}

void BatchInterpreter::Set(const Command& command) {
  const std::string arguments = Trimmed(command.arguments);
  if (arguments.empty()) {
    for (char** entry = environ; *entry; ++entry) Show(std::string(*entry) + "\n");
    return;
  }
  // The first "=" divides name and value, so "A=B=C" sets A to "B=C".
  const size_t equals = arguments.find('=');
  if (equals == std::string::npos || equals == 0) {
    WriteError("Syntax error\n");
    return;
  }
  const std::string name = UpperAscii(arguments.substr(0, equals));
  const std::string value = arguments.substr(equals + 1);
  // "SET NAME=" with nothing after it removes the variable. Both branches change this process's
  // own environment, so the change is still there after the batch file ends.
  if (value.empty()) {
    unsetenv(name.c_str());
  } else {
    setenv(name.c_str(), value.c_str(), 1);
  }
}

void BatchInterpreter::Goto(const Command& command) {
  const std::string& arguments = command.arguments;
  size_t at = 0;
  while (at < arguments.size() && (IsParameterSeparator(arguments[at]) || arguments[at] == ':'))
    ++at;
  const std::string label = UpperAscii(arguments.substr(at, WordEnd(arguments, at) - at));
  Batch& batch = stack_.back();
  // The search starts at the file's first line, so jumps go backwards as well as forwards, and the
  // first of several equal labels wins. An empty label skips the loop and ends the run.
  for (size_t n = 0; !label.empty() && n < batch.lines.size(); ++n) {
    const std::string& line = batch.lines[n];
    size_t start = SkipBlanks(line, 0);
    if (start >= line.size() || line[start] != ':') continue;
    ++start;
    const std::string name = UpperAscii(line.substr(start, WordEnd(line, start) - start));
    // Just eight characters count, without regard to case: "LONGLABEL1" and "LONGLABEL2" both
    // compare as "LONGLABE".
    if (name.substr(0, kLabelLength) == label.substr(0, kLabelLength)) {
      batch.next = n + 1;
      return;
    }
  }
  WriteError("Label not found\n");
  End(BatchEnd::Failed);
}

void BatchInterpreter::If(const Command& command) {
  const BatchText& line = command.line;
  const std::string& text = line.text;
  auto nextWord = [&](size_t& from) {
    from = SkipBlanks(text, from);
    const size_t end = WordEnd(text, from);
    std::string word = text.substr(from, end - from);
    from = end;
    return word;
  };
  auto syntaxError = [] { WriteError("Syntax error\n"); };

  size_t cursor = command.nameEnd;
  bool negate = false;
  // Remembers where the condition starts. If the word turns out to be neither ERRORLEVEL nor
  // EXIST, the a==b form reads again from here.
  size_t before = cursor;
  std::string word = nextWord(cursor);
  if (UpperAscii(word) == "NOT") {
    negate = true;
    before = cursor;
    word = nextWord(cursor);
  }
  bool condition = false;
  if (UpperAscii(word) == "ERRORLEVEL") {
    const std::string number = nextWord(cursor);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
      return syntaxError();
    // True for the given number and anything above it: with errorlevel 2, "ERRORLEVEL 1" holds, so
    // a batch file must test high values first. Cutting to six digits keeps atoi within int's
    // range.
    condition = errorlevel_ >= std::atoi(number.substr(0, 6).c_str());
  } else if (UpperAscii(word) == "EXIST") {
    const std::string name = nextWord(cursor);
    if (name.empty()) return syntaxError();
    if (HasWildcards(name)) {
      std::vector<DosEntry> entries;
      // The mask leaves out directories, and the entries are not used: it only matters whether the
      // search succeeds.
      condition = Dos().Find(name, kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive,
                             entries).Ok();
    } else {
      std::string host;
      struct stat info;
      const bool directoryTrick = EndsWithNoCase(name, "\\NUL");
      // "C:\TMP\NUL" asks whether a directory exists and is looked up as "C:\TMP\."; "C:\NUL"
      // becomes "C:\.", which still names the root. Without the ending, only something that is not
      // a directory counts.
      const std::string asked = directoryTrick ? name.substr(0, name.size() - 4) + "\\." : name;
      condition = Dos().HostPathOf(asked, host).Ok() && stat(host.c_str(), &info) == 0 &&
                  (directoryTrick ? S_ISDIR(info.st_mode) : !S_ISDIR(info.st_mode));
    }
  } else {
    // a==b: the words on either side of the first "==", compared as they are.
    cursor = SkipBlanks(text, before);
    const size_t equals = text.find("==", cursor);
    if (equals == std::string::npos) return syntaxError();
    const std::string left = text.substr(cursor, equals - cursor);
    if (Trimmed(left).empty() || Trimmed(left).find_first_of(" \t") != std::string::npos)
      return syntaxError();
    cursor = SkipBlanks(text, equals + 2);
    size_t end = cursor;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    // Case matters, and quotes are ordinary characters. In "a==b echo hi" the left side is "a" and
    // the right side ends at the blank, giving "b", so the cursor stops before "echo".
    condition = Trimmed(left) == text.substr(cursor, end - cursor);
    cursor = end;
  }
  cursor = SkipBlanks(text, cursor);
  if (cursor >= text.size()) return syntaxError();
  // Runs the command when exactly one of condition and NOT holds. The whole line goes along with a
  // position, so FromData still matches the text, and the command may be another IF.
  if (condition != negate) Execute(line, cursor, false);
}

void BatchInterpreter::Pause(const Command&) {
  Show("Press any key to continue . . .");
  const int key = ReadConsoleKey();
  Show("\n");
  // The key pressed does not matter, except that Ctrl-C asks whether to stop. That question is
  // written with WriteOut, so it does not go into a file PAUSE was redirected to.
  if (key == kCtrlC && AskTerminate()) End(BatchEnd::Terminated);
}

void BatchInterpreter::Cls(const Command&) {
  ClearConsole();
}

void BatchInterpreter::Call(const Command& command) {
  // The rest of the line runs as a command of its own; viaCall matters only if it names a batch
  // file, which then returns here.
  Execute(command.line, command.nameEnd, true);
}

void BatchInterpreter::Shift(const Command&) {
  std::vector<std::string>& parameters = Parameters();
  // Parameter 0 goes first: "A.BAT", "x", "y" becomes "x", "y", so the old %1 is now %0.
  if (!parameters.empty()) parameters.erase(parameters.begin());
}

void BatchInterpreter::Exit(const Command&) {
  End(BatchEnd::Exit);
}

void BatchInterpreter::Restart(const Command& command) {
  // The arguments travel back to Play's caller in the outcome, next to the Restart mark.
  outcome_.restartArguments = SplitParameters(command.arguments);
  End(BatchEnd::Restart);
}

void BatchInterpreter::RunHostCommand(const BatchText& line, size_t at) {
  // Turns a DOS path into its host path, and hands back unchanged whatever has none.
  auto hostPathOf = [](const std::string& answer) {
    std::string host;
    return Dos().HostPathOf(answer, host).Ok() ? host : answer;
  };
  const std::vector<std::string> argv = HostCommand(line, at, Parameters(), hostPathOf);
  const ChildStatus status = RunChild(kHostShell, argv);
  if (!status.started) WriteError(std::string("velmora: ") + kHostShell + ": " + status.error + "\n");
  // This is the one place that sets errorlevel_; internal commands leave it alone, so IF
  // ERRORLEVEL can still test a program after an ECHO.
  errorlevel_ = ErrorlevelOf(status);
  // A program killed by Ctrl-C leads to the question; one that ended by itself does not.
  if (status.signal == SIGINT && AskTerminate()) End(BatchEnd::Terminated);
}

bool BatchInterpreter::AskTerminate() {
  for (;;) {
    WriteOut("\nTerminate batch job (Y/N)? ");
    for (;;) {
      const int key = ReadConsoleKey();
      // No key counts as yes: when no input can come, waiting for an answer would never end. Keys
      // other than Y, N and Ctrl-C are ignored.
      if (key == kNoKey || key == 'y' || key == 'Y') {
        WriteOut("Y\n");
        return true;
      }
      if (key == 'n' || key == 'N') {
        WriteOut("N\n");
        return false;
      }
      if (key == kCtrlC) break;  // asked again, as DOS does
    }
  }
}

}  // namespace velmora
