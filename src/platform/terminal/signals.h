// Signals while the terminal is ours: endings, suspend and resize wake the input wait through a
// self-pipe; a crash restores the terminal before the signal goes on.
#pragma once

#include <string_view>

struct termios;

namespace velmora {

// What has arrived since the last TakeSignals.
struct SignalNews {
  int terminate = 0;     // SIGTERM, SIGHUP, SIGINT or SIGQUIT: the program should end
  bool suspend = false;  // SIGTSTP from outside
  bool resumed = false;  // SIGCONT
  bool resized = false;  // SIGWINCH
};

// Installs the handlers for its lifetime and puts the previous ones back afterwards.
class SignalGuard {
 public:
  SignalGuard();
  ~SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;
};

// Readable while a signal is waiting to be taken: the input wait polls it next to the terminal.
int SignalWakeFd();
// Cheap check before any system call: has anything arrived?
bool SignalsWaiting();
SignalNews TakeSignals();
// The terminating signal that arrived, if any (it stays: the program is on its way out).
int TerminationSignal();

// Stops the process as a SIGTSTP would, outside any handler; returns once it is continued.
void StopProcess();

// The restore a crash or a second terminating signal runs inside the handler, where only
// writes and the terminal modes may be touched: bytes for fd, then modes, then the console
// speaker silenced when stopSpeaker.
void ArmEmergencyRestore(int fd, std::string_view bytes, const struct termios& modes,
                         bool stopSpeaker);
void DisarmEmergencyRestore();

}  // namespace velmora
