// Benchmark: CPU used by velmora-shell HELP while it waits for a key, in a pseudo-terminal.
#if __has_include("harness/pty_session.h")
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/pty_session.h"

namespace {

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";
constexpr const char* kPrompt = "<Press Any Key or Click Mouse Button>";
constexpr int kSettleSeconds = 3;

double ChildrenCpuSeconds() {
  struct rusage usage;
  getrusage(RUSAGE_CHILDREN, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of one whole run: start, help screen, idleMs of waiting, a key, the end.
double RunShell(int idleMs) {
  double before = ChildrenCpuSeconds();
  {
    velmora::e2e::PtySession session({kShell, "HELP"});
    if (!session.WaitForText(kPrompt)) {
      std::fprintf(stderr, "bench_idle_cpu: the help screen did not appear\n%s",
                   session.Dump().c_str());
      std::exit(1);
    }
    session.WaitUntil([] { return false; }, idleMs);
    session.Send("x");
    if (!session.WaitForExit() || session.ExitStatus() != 0) {
      std::fprintf(stderr, "bench_idle_cpu: the shell did not end on a key\n");
      std::exit(1);
    }
  }
  return ChildrenCpuSeconds() - before;
}

// For scale: a program that does nothing but wait in ppoll() on its terminal and a pipe for
// 10 ms at a time, as the idle shell does, until a key comes.
int WakeLoop() {
  int wake[2];
  if (pipe(wake) != 0) return 1;
  struct pollfd fds[2] = {{wake[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  for (;;) {
    struct timespec wait = {0, 10'000'000};
    if (ppoll(fds, 2, &wait, nullptr) > 0 && fds[1].revents) return 0;
  }
}

double WakeFloor(const char* self, int idleMs) {
  double before = ChildrenCpuSeconds();
  {
    velmora::e2e::PtySession session({self, "--wake-loop"});
    session.WaitUntil([] { return false; }, idleMs);
    session.Send("x\n");
    session.WaitForExit();
  }
  return ChildrenCpuSeconds() - before;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--wake-loop") return WakeLoop();
  int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  if (seconds <= 0) seconds = 10;
  // Start and end cost the same in every run: take the cheapest of a few runs without waiting.
  double baseline = RunShell(0);
  for (int i = 0; i < 2; ++i) baseline = std::min(baseline, RunShell(0));
  double idle = RunShell(seconds * 1000) - baseline;
  // The machine waits longer once it has been idle a while: the same span after a few
  // seconds of idleness shows the rate an idle shell settles to.
  double settled = RunShell((kSettleSeconds + seconds) * 1000) - RunShell(kSettleSeconds * 1000);
  double floor = WakeFloor(argv[0], seconds * 1000);
  std::printf("idle_cpu: velmora-shell HELP waiting for a key\n");
  std::printf("  start-up and end                 %7.1f ms CPU\n", baseline * 1000);
  std::printf("  the first %2d s of waiting        %7.1f ms CPU  = %.3f%% of one core\n", seconds,
              idle * 1000, 100 * idle / seconds);
  std::printf("  %2d s of waiting after %d s idle   %7.1f ms CPU  = %.3f%% of one core\n", seconds,
              kSettleSeconds, settled * 1000, 100 * settled / seconds);
  std::printf(
      "  bare 10 ms ppoll() loop, %2d s    %7.1f ms CPU  = %.3f%% of one core (for scale)\n",
      seconds, floor * 1000, 100 * floor / seconds);
  return 0;
}
#else
#include <cstdio>
int main() {
  std::fputs("bench_idle_cpu needs the e2e harness: configure with VELMORA_TESTS=ON\n", stderr);
  return 1;
}
#endif
