// LauncherMain: the options, the loop of shell runs and batch plays, and how the launcher ends.
#include "launcher/launcher.h"

#include <getopt.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "launcher/batch_interpreter.h"
#include "launcher/host_process.h"
#include "launcher/launcher_machine.h"
#include "launcher/login_session.h"
#include "platform/dos/dos_names.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "runwide/product.h"
#include "runwide/program_paths.h"

namespace velmora {

namespace {

constexpr const char* kShellProgram = "velmora-shell";
const std::string kVersion = std::string("velmora (") + kProductName + ") " + kProductVersion + "\n";

constexpr const char* kUsage =
    "Usage: velmora [--shell PROGRAM] [WORD...]\n"
    "       velmora --batch FILE.BAT [PARAMETER...]\n"
    "       velmora --help | --version\n"
    "\n"
    "Runs the menu shell with the WORDs (DEBUG, IGNOREAUTO, NOFILL, HELP, CANCEL). When it ends\n"
    "with exit code 0, plays the batch file TEMPVELM.BAT it wrote into its temporary path; a\n"
    "batch line MENU or VELMORA starts the shell again (with the words after it), and a batch\n"
    "file that ends without one ends the launcher.\n"
    "\n"
    "  --shell PROGRAM  the menu shell to run instead of the velmora-shell beside the launcher\n"
    "  --batch FILE     play one batch file (a DOS or a host name) and end with its errorlevel\n"
    "  --help           this text\n"
    "  --version        the version\n"
    "\n"
    "Environment:\n"
    "  VELMORA, VELMTMP, VELMDEF, VELMHLP, VELMCNF, VELMDFT\n"
    "               the program paths when there is no PATHS.USR; VELMTMP (path 2) holds the\n"
    "               batch files, found exactly as the shell finds them\n"
    "  VELMDRIVES   DOS drive letters mapped to host directories, e.g. C=/;D=/srv/menus\n"
    "  LANG, LC_ALL, LC_CTYPE\n"
    "               a UTF-8 locale shows the PC characters of echo lines, others ASCII\n"
    "\n"
    "Exit status:\n"
    "  the shell's exit code when it is not 0; 128 + the signal when a signal killed it\n"
    "  otherwise the errorlevel the batch files left (a command's exit status)\n"
    "  1    a batch file was not played (not a regular file of yours, writable by others)\n"
    "       or a goto found no label\n"
    "  2    an unknown option\n"
    "  125  the menu shell found no terminal on standard input and output\n"
    "  126  a command was refused (-c COMMAND, SSH_ORIGINAL_COMMAND): the menus only\n"
    "  127  the menu shell could not be started\n"
    "  130  Ctrl+C was answered with Y: the batch job was terminated\n"
    "\n"
    "As a login shell (a name beginning with -) it starts in the home folder.\n";

struct Options {
  std::string shell;
  bool batch = false;
  std::vector<std::string> words;  // the shell's arguments, or the batch file and its parameters
};

std::string CurrentDirectory() {
  char* cwd = getcwd(nullptr, 0);
  std::string here = cwd ? cwd : ".";
  free(cwd);
  return here;
}

// The shell that stands beside the launcher: never one that PATH would find first.
std::string ShellBeside(const char* argv0) {
  std::string self(PATH_MAX, '\0');
  const ssize_t n = readlink("/proc/self/exe", self.data(), self.size());
  if (n > 0) {
    self.resize(size_t(n));
  } else {
    self = argv0;
  }
  const size_t slash = self.rfind('/');
  const std::string dir = slash == std::string::npos ? CurrentDirectory() : self.substr(0, slash);
  return dir + "/" + kShellProgram;
}

// Fails with a message and kExitUsage on a word it does not know.
bool ParseOptions(int argc, char** argv, Options& options, int& exitCode) {
  options.shell = ShellBeside(argv[0]);
  enum LongOnly { kOptionVersion = 256, kOptionShell, kOptionBatch };
  static const option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                                    {"version", no_argument, nullptr, kOptionVersion},
                                    {"shell", required_argument, nullptr, kOptionShell},
                                    {"batch", no_argument, nullptr, kOptionBatch},
                                    {nullptr, 0, nullptr, 0}};
  // "+": the options end at the first word, which is the shell's (DEBUG) or a batch file's
  // parameter; ":" and opterr 0: the messages are ours. -c and -l are a shell's: a login shell
  // is handed them (`-c COMMAND` from ssh, scp and sftp, -l by some logins).
  opterr = 0;
  int option = 0;
  while (!options.batch && (option = getopt_long(argc, argv, "+:hlc:", kOptions, nullptr)) != -1) {
    switch (option) {
      case 'h':
        WriteOut(kUsage);
        exitCode = 0;
        return false;
      case kOptionVersion:
        WriteOut(kVersion);
        exitCode = 0;
        return false;
      case kOptionShell: {
        const std::string program = optarg;
        if (program.empty()) {
          WriteError("velmora: --shell needs a program\n");
          exitCode = kExitUsage;
          return false;
        }
        // The batch files may change the directory: the name is fixed now.
        options.shell = program[0] == '/' ? program : CurrentDirectory() + "/" + program;
        break;
      }
      case kOptionBatch:
        options.batch = true;  // what follows is the batch file and its parameters
        break;
      case 'l':
        break;
      case ':':
        if (optopt != 'c') {
          WriteError("velmora: --shell needs a program\n");
          exitCode = kExitUsage;
          return false;
        }
        [[fallthrough]];  // a -c without its command is refused all the same
      case 'c':
        WriteError(kRefusedOption);
        exitCode = kExitRefused;
        return false;
      default: {
        // A long option as it was written; a short one by its letter, which may stand in a group.
        const std::string last = argv[optind - 1];
        const std::string unknown = last.rfind("--", 0) == 0 ? last : std::string("-") + char(optopt);
        WriteError("velmora: unknown option " + unknown + " (see velmora --help)\n");
        exitCode = kExitUsage;
        return false;
      }
    }
  }
  int i = optind;
  for (; i < argc; ++i) options.words.push_back(argv[i]);
  if (options.batch && options.words.empty()) {
    WriteError("velmora: --batch needs a batch file\n");
    exitCode = kExitUsage;
    return false;
  }
  return true;
}

int EndCode(const BatchOutcome& outcome) {
  switch (outcome.end) {
    case BatchEnd::Failed:
      return kExitBatchStopped;
    case BatchEnd::Terminated:
      return kExitTerminated;
    default:
      return outcome.errorlevel;
  }
}

// The host file a batch name means: a host path as it stands, else a DOS name, with or without
// its .BAT.
bool FindNamedBatch(const std::string& name, std::string& hostPath) {
  std::vector<std::string> candidates = {name};
  if (name.size() < 4 || UpperAscii(name.substr(name.size() - 4)) != ".BAT")
    candidates.push_back(name + ".BAT");
  struct stat info;
  for (const std::string& candidate : candidates) {
    if (lstat(candidate.c_str(), &info) == 0) {
      hostPath = candidate;
      return true;
    }
    if (TheMachine().dos.HostPathOf(candidate, hostPath).Ok() &&
        lstat(hostPath.c_str(), &info) == 0)
      return true;
  }
  return false;
}

int PlayOneBatch(const Options& options) {
  InstallLauncherMachine();
  std::string hostPath;
  if (!FindNamedBatch(options.words[0], hostPath)) {
    WriteError("velmora: " + options.words[0] + ": no such batch file\n");
    return kExitBatchStopped;
  }
  BatchInterpreter interpreter(true, 0);
  const std::vector<std::string> parameters(options.words.begin() + 1, options.words.end());
  const BatchOutcome outcome = interpreter.Play(hostPath, options.words[0], parameters);
  if (outcome.end == BatchEnd::Restart)
    WriteError("velmora: a MENU line: the menu shell would start again here\n");
  return EndCode(outcome);
}

// Where the shell has just written TEMPVELM.BAT: path 2, read as the shell reads it, from a
// fresh DOS state as the shell starts with.
bool FindCallFile(std::string& hostPath, std::string& dosName) {
  InstallLauncherMachine();
  ProgramPaths paths;
  std::string distrust;  // the shell has shown it already
  if (!ReadProgramPaths(paths, distrust)) return false;
  dosName = paths[kPathTemporary] + kCallBatchName;
  return TheMachine().dos.HostPathOf(dosName, hostPath).Ok();
}

// Tells one version of a file from another: the shell writes its batch files under a new name
// and renames them into place, so each one is a new inode.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec changed {};
  bool operator==(const FileIdentity& o) const {
    return exists == o.exists && device == o.device && inode == o.inode &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
};

FileIdentity IdentityOf(const std::string& hostPath) {
  FileIdentity id;
  struct stat info;
  if (hostPath.empty() || lstat(hostPath.c_str(), &info) != 0) return id;
  id.exists = true;
  id.device = info.st_dev;
  id.inode = info.st_ino;
  id.changed = info.st_ctim;
  return id;
}

int RunMenuLoop(const Options& options) {
  std::vector<std::string> words = options.words;
  for (;;) {
    std::string hostPath, dosName;
    // A TEMPVELM.BAT the shell did not write in this run (an orderly stop writes none) is the
    // last entry's: it must not run again.
    const FileIdentity before = FindCallFile(hostPath, dosName) ? IdentityOf(hostPath)
                                                                 : FileIdentity{};
    std::vector<std::string> argv = {kShellProgram};
    argv.insert(argv.end(), words.begin(), words.end());
    const ChildTerminal terminal;
    const ChildStatus shell = RunChild(options.shell, argv);
    if (!shell.started) {
      WriteError("velmora: cannot start " + options.shell + ": " + shell.error + "\n");
      return kExitNoShell;
    }
    if (shell.signal != 0) {
      // Killed, the shell could not put the terminal back or write its batch file.
      terminal.PutBack();
      WriteError("velmora: " + DescribeSignalEnd(kShellProgram, shell.signal) + "\n");
      return 128 + shell.signal;
    }
    if (shell.exitCode != 0) return shell.exitCode;

    if (!FindCallFile(hostPath, dosName)) {
      WriteError("velmora: the program paths cannot be read (PATHS.USR): " + std::string(kCallBatchName) +
                 " is not played\n");
      return kExitBatchStopped;
    }
    const FileIdentity after = IdentityOf(hostPath);
    if (!after.exists || after == before) return 0;

    // As the launching batch file left it: commands are not shown unless a batch asks.
    BatchInterpreter interpreter(false, 0);
    const BatchOutcome outcome = interpreter.Play(hostPath, dosName, {});
    if (outcome.end != BatchEnd::Restart) return EndCode(outcome);
    words = outcome.restartArguments;
  }
}

}  // namespace

int LauncherMain(int argc, char** argv) {
  // Before anything else: a menu-only login never runs a command it is handed.
  if (const std::string refused = RefusedSshCommand(); !refused.empty()) {
    WriteError(refused);
    return kExitRefused;
  }
  if (const std::string warning = EnterHomeWhenLogin(argv[0]); !warning.empty()) WriteError(warning);
  Options options;
  int exitCode = 0;
  if (!ParseOptions(argc, argv, options, exitCode)) return exitCode;
  CatchInterrupts();
  return options.batch ? PlayOneBatch(options) : RunMenuLoop(options);
}

}  // namespace velmora
