// Signals while the terminal is ours: endings, suspend and resize wake the input wait through a
// self-pipe; a crash restores the terminal before the signal goes on.
#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/kd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace velmora {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kNoteSignals[] = {SIGCONT, SIGWINCH};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxSignal = 65;

// Lock-free atomics: safe in a handler, and taken with exchange so no signal is lost.
std::atomic<int> gTerminate{0};
std::atomic<int> gSuspend{0};
std::atomic<int> gResumed{0};
std::atomic<int> gResized{0};
std::atomic<int> gWaiting{0};
int gWakePipe[2] = {-1, -1};

struct EmergencyRestore {
  volatile sig_atomic_t armed = 0;
  int fd = -1;
  char bytes[512];
  size_t length = 0;
  struct termios modes;
  bool stopSpeaker = false;
};
EmergencyRestore gRestore;

struct sigaction gPrevious[kMaxSignal];

void RunEmergencyRestore() {
  if (!gRestore.armed) return;
  gRestore.armed = 0;
  size_t done = 0;
  while (done < gRestore.length) {
    ssize_t n = write(gRestore.fd, gRestore.bytes + done, gRestore.length - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  tcsetattr(gRestore.fd, TCSAFLUSH, &gRestore.modes);
#ifdef KIOCSOUND
  if (gRestore.stopSpeaker) ioctl(gRestore.fd, KIOCSOUND, 0);
#endif
}

// The flag goes up after the byte is in the pipe, so a taker that saw the flag down never
// leaves a byte behind that would keep the wait from blocking.
void Wake() {
  int saved = errno;
  char byte = 1;
  if (gWakePipe[1] >= 0) (void)!write(gWakePipe[1], &byte, 1);
  gWaiting = 1;
  errno = saved;
}

void OnEnd(int sig) {
  if (gTerminate.load() != 0) {
    // The program did not get to its way out: restore here and go.
    RunEmergencyRestore();
    _exit(128 + sig);
  }
  gTerminate = sig;
  Wake();
}

void OnNote(int sig) {
  if (sig == SIGTSTP) gSuspend = 1;
  if (sig == SIGCONT) gResumed = 1;
  if (sig == SIGWINCH) gResized = 1;
  Wake();
}

void OnCrash(int sig, siginfo_t* info, void*) {
  RunEmergencyRestore();
  // Hand the signal to whoever handled it before us (a sanitizer's report, a core dump).
  sigaction(sig, &gPrevious[sig], nullptr);
  bool fault = sig != SIGABRT && info != nullptr && info->si_code > 0;
  if (!fault) raise(sig);  // a fault comes back by itself when the instruction runs again
}

void Install(int sig, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, &gPrevious[sig]);
}

// A signal the parent set to be ignored stays ignored (nohup, a job started without job
// control): the program then runs as that parent meant it to.
void InstallUnlessIgnored(int sig, void (*handler)(int)) {
  struct sigaction current;
  sigaction(sig, nullptr, &current);
  if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) {
    gPrevious[sig] = current;
    return;
  }
  Install(sig, handler);
}

void InstallCrash(int sig) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = OnCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_RESETHAND;
  sigaction(sig, &action, &gPrevious[sig]);
}

}  // namespace

SignalGuard::SignalGuard() {
  if (gWakePipe[0] < 0 && pipe(gWakePipe) == 0) {
    for (int fd : gWakePipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  gTerminate = 0;
  gSuspend = 0;
  gResumed = 0;
  gResized = 0;
  gWaiting = 0;
  for (int sig : kEndSignals) InstallUnlessIgnored(sig, OnEnd);
  InstallUnlessIgnored(SIGTSTP, OnNote);
  for (int sig : kNoteSignals) Install(sig, OnNote);
  for (int sig : kCrashSignals) InstallCrash(sig);
}

SignalGuard::~SignalGuard() {
  for (int sig : kEndSignals) sigaction(sig, &gPrevious[sig], nullptr);
  sigaction(SIGTSTP, &gPrevious[SIGTSTP], nullptr);
  for (int sig : kNoteSignals) sigaction(sig, &gPrevious[sig], nullptr);
  for (int sig : kCrashSignals) sigaction(sig, &gPrevious[sig], nullptr);
  DisarmEmergencyRestore();
}

int SignalWakeFd() {
  return gWakePipe[0];
}

bool SignalsWaiting() {
  return gWaiting != 0;
}

SignalNews TakeSignals() {
  gWaiting = 0;
  char buffer[64];
  while (gWakePipe[0] >= 0 && read(gWakePipe[0], buffer, sizeof buffer) > 0) {
  }
  SignalNews news;
  news.terminate = gTerminate.load();
  news.suspend = gSuspend.exchange(0) != 0;
  news.resumed = gResumed.exchange(0) != 0;
  news.resized = gResized.exchange(0) != 0;
  return news;
}

int TerminationSignal() {
  return gTerminate;
}

void StopProcess() {
  // Blocked while the standard action is in place, so that a SIGTSTP that comes meanwhile
  // merges with ours into one stop: a second one would stop us again after the SIGCONT.
  sigset_t tstp, before;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_BLOCK, &tstp, &before);
  struct sigaction ours;
  struct sigaction standard;
  std::memset(&standard, 0, sizeof standard);
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &ours);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // stops here until SIGCONT
  sigprocmask(SIG_BLOCK, &tstp, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void ArmEmergencyRestore(int fd, std::string_view bytes, const struct termios& modes,
                         bool stopSpeaker) {
  gRestore.armed = 0;
  gRestore.fd = fd;
  gRestore.length = std::min(bytes.size(), sizeof gRestore.bytes);
  std::memcpy(gRestore.bytes, bytes.data(), gRestore.length);
  gRestore.modes = modes;
  gRestore.stopSpeaker = stopSpeaker;
  gRestore.armed = 1;
}

void DisarmEmergencyRestore() {
  gRestore.armed = 0;
}

}  // namespace velmora
