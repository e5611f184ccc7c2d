// Benchmark: time from an Esc typed at velmora-shell HELP to the program's end.
#if __has_include("harness/pty_session.h")
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "harness/pty_session.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";
constexpr const char* kPrompt = "<Press Any Key or Click Mouse Button>";

// Milliseconds from sending key to the process ending (seen by a waiter that does not reap,
// so the session still renders the output and answers the terminal's questions).
double TimeToEnd(const std::string& key) {
  velmora::e2e::PtySession session({kShell, "HELP"});
  if (!session.WaitForText(kPrompt)) {
    std::fprintf(stderr, "bench_escape_latency: the help screen did not appear\n%s",
                 session.Dump().c_str());
    std::exit(1);
  }
  session.Settle(50);
  Clock::time_point ended;
  pid_t pid = session.Pid();
  std::thread waiter([&] {
    siginfo_t info;
    waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT);
    ended = Clock::now();
  });
  Clock::time_point sent = Clock::now();
  session.Send(key);
  bool exited = session.WaitForExit(3000);
  waiter.join();
  if (!exited || session.ExitStatus() != 0) {
    std::fprintf(stderr, "bench_escape_latency: the shell did not end on the key\n");
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(ended - sent).count();
}

void Report(const char* what, const std::string& key, int rounds) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) times.push_back(TimeToEnd(key));
  std::sort(times.begin(), times.end());
  std::printf("  %-28s median %6.1f ms, best %6.1f ms, worst %6.1f ms\n", what,
              times[times.size() / 2], times.front(), times.back());
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
  if (rounds <= 0) rounds = 20;
  std::printf("escape_latency: key to the end of velmora-shell HELP, %d rounds\n", rounds);
  Report("Esc", "\x1b", rounds);
  Report("x (no Esc delay, for scale)", "x", rounds);
  return 0;
}
#else
#include <cstdio>
int main() {
  std::fputs("bench_escape_latency needs the e2e harness: configure with VELMORA_TESTS=ON\n",
             stderr);
  return 1;
}
#endif
