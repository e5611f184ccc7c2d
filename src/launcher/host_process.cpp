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
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

// An escape sequence arrives in one burst: what follows within a moment belongs to the key.
void SwallowRestOfKey() {
  char rest[64];
  struct pollfd p = {0, POLLIN, 0};
  while (poll(&p, 1, 30) > 0 && (p.revents & POLLIN)) {
    if (read(0, rest, sizeof rest) <= 0) return;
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
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  struct sigaction oldInt {}, oldQuit {}, ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (failed != 0) {
    status.error = std::strerror(failed);
  } else {
    int wstatus = 0;
    pid_t got;
    do {
      got = waitpid(pid, &wstatus, 0);
    } while (got < 0 && errno == EINTR);
    status.started = true;
    if (got == pid && WIFSIGNALED(wstatus)) {
      status.signal = WTERMSIG(wstatus);
    } else if (got == pid) {
      status.exitCode = WEXITSTATUS(wstatus);
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return status;
}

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
  if (isatty(1)) WriteAll(1, "\x1b[H\x1b[2J");
}

bool ConsoleIsUtf8() {
  static const bool utf8 = LocaleIsUtf8();
  return utf8;
}

}  // namespace velmora
