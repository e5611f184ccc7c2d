// Benchmark: wake-ups and CPU of velmora-shell HELP waiting for a key in a pseudo-terminal,
// beside dialog and whiptail waiting in a message box, all in the same run.
#if __has_include("harness/pty_session.h")
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pty_program.h"
#include "shell_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using velmora::bench::PtyProgram;

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";
// The shell's waits reach their longest after 10 s without input: measure after that.
constexpr int kSettleSeconds = 12;
constexpr int kFirstSeconds = 10;

// What the kernel has counted for a process so far.
struct Sample {
  double cpuSeconds = 0;    // time on a CPU (schedstat)
  long long wakeUps = 0;    // voluntary context switches: each is a sleep that ended
};

Sample Take(pid_t pid) {
  Sample s;
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = 0;
  if (sched >> ns) s.cpuSeconds = double(ns) / 1e9;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
      s.wakeUps = std::atoll(line.c_str() + line.find(':') + 1);
  }
  return s;
}

struct Program {
  const char* name;
  std::vector<std::string> argv;
  std::string ready;  // output that shows it has drawn its screen and waits
  std::unique_ptr<PtyProgram> pty;
  Sample start, first, settled, end;
};

bool Installed(const char* program) {
  std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Reads every program's output (none is expected while they wait) for the given time.
void Drain(std::vector<Program>& programs, Clock::time_point until) {
  while (Clock::now() < until) {
    for (Program& p : programs) p.pty->Read(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void Report(const char* what, const Sample& a, const Sample& b, int seconds) {
  double cpu = b.cpuSeconds - a.cpuSeconds;
  double wakes = double(b.wakeUps - a.wakeUps) / seconds;
  std::printf("    %-26s %8.3f ms CPU = %7.4f%% of one core, %6.2f wake-ups a second\n", what,
              cpu * 1000, 100 * cpu / seconds, wakes);
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
  if (seconds <= 0) seconds = 20;
  velmora::bench::ShellFolder folder("idle");
  std::vector<Program> programs;
  programs.push_back({"velmora-shell HELP", {kShell, "HELP"}, "Press Any Key", nullptr, {}, {},
                      {}, {}});
  for (const char* tool : {"dialog", "whiptail"}) {
    if (!Installed(tool)) {
      std::printf("idle_cpu: %s is not installed: left out\n", tool);
      continue;
    }
    programs.push_back(
        {tool, {tool, "--msgbox", "Waiting for a key", "7", "40"}, "Waiting", nullptr, {}, {}, {},
         {}});
  }
  {
    // The programs start in a folder with a configuration made beforehand, so the shell shows
    // its help screen without the first-start question.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    setenv("VELMDRIVES", folder.Drives().c_str(), 1);
    for (Program& p : programs) p.pty = std::make_unique<PtyProgram>(p.argv);
    std::filesystem::current_path(here);
  }
  for (Program& p : programs) {
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (p.pty->Output().find(p.ready) == std::string::npos && Clock::now() < deadline)
      p.pty->Read(100);
    if (p.pty->Output().find(p.ready) == std::string::npos) {
      std::fprintf(stderr, "bench_idle_cpu: %s did not show its screen\n", p.name);
      return 1;
    }
  }
  Clock::time_point ready = Clock::now();
  for (Program& p : programs) p.start = Take(p.pty->Pid());
  Drain(programs, ready + std::chrono::seconds(kFirstSeconds));
  for (Program& p : programs) p.first = Take(p.pty->Pid());
  Drain(programs, ready + std::chrono::seconds(kSettleSeconds));
  for (Program& p : programs) p.settled = Take(p.pty->Pid());
  Drain(programs, ready + std::chrono::seconds(kSettleSeconds + seconds));
  for (Program& p : programs) p.end = Take(p.pty->Pid());

  std::printf("idle_cpu: waiting for a key in a pseudo-terminal, all programs at once\n");
  for (const Program& p : programs) {
    std::printf("  %s\n", p.name);
    Report("the first 10 s", p.start, p.first, kFirstSeconds);
    char settled[64];
    std::snprintf(settled, sizeof settled, "%d s after %d s idle", seconds, kSettleSeconds);
    Report(settled, p.settled, p.end, seconds);
  }
  return 0;
}
#else
#include <cstdio>
int main() {
  std::fputs("bench_idle_cpu needs the e2e harness: configure with VELMORA_TESTS=ON\n", stderr);
  return 1;
}
#endif
