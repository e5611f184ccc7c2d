// Benchmark: time from a Tab typed at a Yes/No box to the first byte of its repaint, in a
// pseudo-terminal, for velmora-dialogs and (where installed) dialog and whiptail.
#if __has_include("harness/pty_session.h")
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pty_program.h"
#include "small_menu.h"

namespace {

using velmora::bench::PtyProgram;
using Clock = std::chrono::steady_clock;

const std::string kDialogs = std::string(VELMORA_BIN_DIR) + "/velmora-dialogs";
constexpr int kLongIdleMs = 15000;  // longer than any idle stage the machine ever had

struct Figures {
  double median = 0, best = 0, worst = 0;
};

// Starts argv, sends the keys that lead to the Yes/No box, then times rounds Tab presses: from
// the write of the Tab to the first byte of output that follows. Each round waits for the
// output to go quiet first, so the program is waiting again when the Tab comes.
bool Measure(const std::vector<std::string>& argv, const std::string& toTheBox,
             const std::string& ready, int rounds, int quietMs, Figures& figures) {
  PtyProgram pty(argv);
  if (!pty.Started()) return false;
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (pty.Output().find(ready) == std::string::npos && Clock::now() < deadline) pty.Read(100);
  if (pty.Output().find(ready) == std::string::npos) return false;
  pty.Settle(200);
  if (!toTheBox.empty()) {
    pty.Send(toTheBox);
    pty.Settle(200);
  }
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    pty.Settle(quietMs);
    Clock::time_point sent = Clock::now();
    pty.Send("\t");
    if (!pty.Read(1000)) return false;
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
  }
  std::sort(times.begin(), times.end());
  figures = {times[times.size() / 2], times.front(), times.back()};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  if (rounds <= 0) rounds = 200;
  const int longRounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::printf("key_latency: Tab at a Yes/No box to the first byte of the repaint, %d rounds\n",
              rounds);
  struct Program {
    const char* name;
    std::vector<std::string> argv;
    std::string toTheBox;  // keys that lead from the start to the Yes/No box
    std::string ready;     // output that shows the program has drawn its first box
  };
  const Program programs[] = {
      {"velmora-dialogs", {kDialogs}, "\r", "A message box"},
      {"dialog", {"dialog", "--yesno", "Go on to the input boxes?", "7", "40"}, "", "Go on"},
      {"whiptail", {"whiptail", "--yesno", "Go on to the input boxes?", "7", "40"}, "", "Go on"},
  };
  double ours = 0;
  for (const Program& p : programs) {
    if (p.argv[0] != kDialogs && !velmora::bench::Installed(p.name)) {
      std::printf("  %-16s not installed\n", p.name);
      continue;
    }
    Figures f;
    if (!Measure(p.argv, p.toTheBox, p.ready, rounds, 30, f)) {
      std::fprintf(stderr, "bench_key_latency: %s did not answer the Tab\n", p.name);
      return 1;
    }
    if (ours == 0) ours = f.median;
    std::printf("  %-16s median %7.3f ms, best %7.3f ms, worst %7.3f ms", p.name, f.median, f.best,
                f.worst);
    if (p.argv[0] != kDialogs) std::printf("  (velmora-dialogs: %.2fx)", ours / f.median);
    std::printf("\n");
  }
  // A key after a long idle: the wait is the same poll() as after a short one.
  if (longRounds > 0) {
    Figures f;
    if (!Measure(programs[0].argv, programs[0].toTheBox, programs[0].ready, longRounds,
                 kLongIdleMs, f)) {
      std::fprintf(stderr, "bench_key_latency: velmora-dialogs did not answer the Tab\n");
      return 1;
    }
    std::printf("  %-16s median %7.3f ms, best %7.3f ms, worst %7.3f ms  (%d Tabs, each after "
                "%d s idle: %.2fx the short idle's median)\n",
                programs[0].name, f.median, f.best, f.worst, longRounds, kLongIdleMs / 1000,
                f.median / ours);
  }
  return 0;
}
#else
#include <cstdio>
int main() {
  std::fputs("bench_key_latency needs the e2e harness: configure with VELMORA_TESTS=ON\n", stderr);
  return 1;
}
#endif
