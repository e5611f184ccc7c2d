// Benchmark: wake-ups and CPU of velmora-shell waiting for a key in a pseudo-terminal (at its
// menus, with the clock on the key line, and at its HELP screen), beside dialog and whiptail
// waiting in a message box, all in the same run.
#if __has_include("harness/pty_session.h")
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "proc_stats.h"
#include "pty_program.h"
#include "shell_folder.h"
#include "small_menu.h"

namespace {

using Clock = std::chrono::steady_clock;
using velmora::bench::ProcSample;
using velmora::bench::PtyProgram;

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";
// Seconds after the screen appeared: the first ten, ten after twelve, and a minute after
// thirty-five, in which the clock's minute turns once.
struct Window {
  int from, to;
};
constexpr Window kWindows[] = {{0, 10}, {12, 22}, {35, 95}};

struct Program {
  const char* name;
  std::vector<std::string> argv;
  std::string ready;  // output that shows it has drawn its screen and waits
  std::unique_ptr<PtyProgram> pty;
  std::vector<ProcSample> starts, ends;
};

// Reads every program's output (the shell's clock writes once a minute) until the moment.
void Drain(std::vector<Program>& programs, Clock::time_point until) {
  while (Clock::now() < until) {
    for (Program& p : programs) p.pty->Read(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

int main() {
  velmora::bench::ShellFolder folder("idle");
  folder.Write("VELMORA.DEF", velmora::bench::SmallDefinition());
  std::vector<Program> programs;
  programs.push_back({"velmora-shell at its menus", {kShell}, "ntry 15", nullptr, {}, {}});
  programs.push_back({"velmora-shell HELP", {kShell, "HELP"}, "Press Any Key", nullptr, {}, {}});
  for (const char* tool : {"dialog", "whiptail"}) {
    if (!velmora::bench::Installed(tool)) {
      std::printf("idle_cpu: %s is not installed: left out\n", tool);
      continue;
    }
    programs.push_back(
        {tool, {tool, "--msgbox", "Waiting for a key", "7", "40"}, "Waiting", nullptr, {}, {}});
  }
  {
    // The programs start in a folder with a configuration made beforehand, so the shell shows
    // its screen without the first-start question.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    setenv("VELMDRIVES", folder.Drives().c_str(), 1);
    setenv("VELMSOUND", "off", 1);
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
  for (const Window& w : kWindows) {
    Drain(programs, ready + std::chrono::seconds(w.from));
    for (Program& p : programs) p.starts.push_back(velmora::bench::TakeSample(p.pty->Pid()));
    Drain(programs, ready + std::chrono::seconds(w.to));
    for (Program& p : programs) p.ends.push_back(velmora::bench::TakeSample(p.pty->Pid()));
  }

  std::printf("idle_cpu: waiting for a key in a pseudo-terminal, all programs at once\n");
  for (const Program& p : programs) {
    std::printf("  %s\n", p.name);
    for (size_t i = 0; i < std::size(kWindows); ++i) {
      const int seconds = kWindows[i].to - kWindows[i].from;
      const double cpu = p.ends[i].cpuMs - p.starts[i].cpuMs;
      const long long wakes = p.ends[i].wakeUps - p.starts[i].wakeUps;
      std::printf("    %2d-%2d s  %8.3f ms CPU = %7.4f%% of one core, %3lld wake-ups, %6.3f a second\n",
                  kWindows[i].from, kWindows[i].to, cpu, 100 * cpu / (seconds * 1000.0), wakes,
                  double(wakes) / seconds);
    }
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
