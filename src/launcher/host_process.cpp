// Child processes with the signal rules of a command processor, and the console's keys.
#include "launcher/host_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/host_locale.h"
#include "platform/terminal/tty.h"

// Runs children and talks to the console through plain POSIX calls. CatchInterrupts installs a
// handler that only sets a flag, which TakeInterrupt reads and clears, also on behalf of
// ReadConsoleKey when a signal breaks its read. RunChild sets that handler aside while it waits
// and puts the earlier actions back afterwards. Output goes unbuffered through WriteAll.
extern char** environ;

namespace velmora {

namespace {

volatile sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
  interrupted = 1;
}

void SetAction(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a Ctrl+C ends the wait for a key
  sigaction(sig, &action, nullptr);
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    // The interrupt handler is installed without restart, so a write can be broken off and is
    // tried again. A short write continues at done; any other failure drops the rest of the text
    // silently.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

// An escape sequence arrives in one burst: what follows within a moment belongs to the key.
void SwallowRestOfKey() {
  char rest[64];
  struct pollfd p = {0, POLLIN, 0};
  // An Up arrow sends ESC [ A: the caller has the ESC, and the two bytes after it are discarded
  // here. A lone Escape costs the 30 millisecond wait.
  while (poll(&p, 1, 30) > 0 && (p.revents & POLLIN)) {
    if (read(0, rest, sizeof rest) <= 0) return;
  }
}

// Stops the launcher as the child's stop signal stopped the child, and returns once continued.
void StopAsTheChildDid(int sig) {
  struct sigaction standard {}, before {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  if (sig != SIGSTOP) sigaction(sig, &standard, &before);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  if (sig != SIGSTOP) sigaction(sig, &before, nullptr);
}

// Waits until the child has ended and gives its wait status; false when it cannot. The launcher
// stops when the child stops, not before: a full-screen child first hands the terminal back, and
// the launcher's parent takes the terminal only once the whole job has stopped. Continued, the
// launcher sees that the child goes on too.
bool WaitForEnd(pid_t pid, int& wstatus) {
  for (;;) {
    const pid_t got = waitpid(pid, &wstatus, WUNTRACED | WCONTINUED);
    if (got < 0 && errno == EINTR) continue;
    if (got != pid) return false;
    if (WIFCONTINUED(wstatus)) continue;
    if (!WIFSTOPPED(wstatus)) return true;
    StopAsTheChildDid(WSTOPSIG(wstatus));
    // A SIGCONT to the job (fg) has continued the child already; one to the launcher alone
    // has not.
    const pid_t now = waitpid(pid, &wstatus, WNOHANG | WCONTINUED);
    if (now == 0) kill(pid, SIGCONT);
    if (now == pid && !WIFCONTINUED(wstatus)) return true;
  }
}

}  // namespace

ChildStatus RunChild(const std::string& program, const std::vector<std::string>& argv) {
  ChildStatus status;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&none);
  // A stop of the job is the child's to take first (see WaitForEnd). A launcher started with
  // SIGTSTP ignored (no job control) leaves it ignored for the child too.
  struct sigaction oldStop {};
  sigaction(SIGTSTP, nullptr, &oldStop);
  const bool stopsIgnored = !(oldStop.sa_flags & SA_SIGINFO) && oldStop.sa_handler == SIG_IGN;
  if (!stopsIgnored) sigaddset(&defaults, SIGTSTP);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  struct sigaction oldInt {}, oldQuit {}, ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  if (!stopsIgnored) sigaction(SIGTSTP, &ignore, nullptr);

  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (failed != 0) {
    status.error = std::strerror(failed);
  } else {
    int wstatus = 0;
    const bool ended = WaitForEnd(pid, wstatus);
    status.started = true;
    if (ended && WIFSIGNALED(wstatus)) {
      status.signal = WTERMSIG(wstatus);
    } else if (ended) {
      status.exitCode = WEXITSTATUS(wstatus);
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  sigaction(SIGTSTP, &oldStop, nullptr);
  return status;
}

ChildTerminal::ChildTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return;
  fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ >= 0 && tcgetattr(fd_, &modes_) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

ChildTerminal::~ChildTerminal() {
  if (fd_ >= 0) close(fd_);
}

void ChildTerminal::PutBack() const {
  if (fd_ >= 0) PutTerminalBack(fd_, modes_);
}

std::string DescribeSignalEnd(const std::string& name, int signal) {
  const char* what = strsignal(signal);
  return name + " was killed by signal " + std::to_string(signal) +
         (what != nullptr ? std::string(" (") + what + ")" : std::string());
}

// A child ended by SIGINT, signal 2, gives 130. The started test comes first because an unstarted
// child still has exitCode 0.
int ErrorlevelOf(const ChildStatus& status) {
  if (!status.started) return 127;
  return status.signal != 0 ? 128 + status.signal : status.exitCode;
}

void CatchInterrupts() {
  SetAction(SIGINT, OnInterrupt);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGQUIT, &ignore, nullptr);
}

bool TakeInterrupt() {
  const bool was = interrupted != 0;
  interrupted = 0;
  return was;
}

int ReadConsoleKey() {
  struct termios saved {};
  const bool terminal = tcgetattr(0, &saved) == 0;
  if (terminal) {
    struct termios raw = saved;
    // With ISIG off, Ctrl+C arrives as byte 3, which is kCtrlC, instead of raising a signal.
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO | ISIG));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &raw);
  }
  unsigned char byte = 0;
  int key;
  for (;;) {
    const ssize_t n = read(0, &byte, 1);
    if (n == 1) {
      key = byte;
      break;
    }
    // A signal can still break the read, for instance when input is no terminal. Only a flagged
    // interrupt counts as a key; otherwise the read is repeated.
    if (n < 0 && errno == EINTR) {
      if (TakeInterrupt()) {
        key = kCtrlC;
        break;
      }
      continue;
    }
    key = kNoKey;
    break;
  }
  if (terminal) {
    // Comes before the saved mode returns: with line editing on, poll would report nothing until a
    // line is finished.
    if (key == 0x1B) SwallowRestOfKey();
    tcsetattr(0, TCSANOW, &saved);
  }
  return key;
}

void WriteOut(const std::string& text) {
  WriteAll(1, text);
}

void WriteError(const std::string& text) {
  WriteAll(2, text);
}

void WriteTo(int fd, const std::string& text) {
  WriteAll(fd, text);
}

void ClearConsole() {
  if (isatty(1)) ClearTerminal(1);
}

bool ConsoleIsUtf8() {
  static const bool utf8 = LocaleIsUtf8();
  return utf8;
}

}  // namespace velmora
