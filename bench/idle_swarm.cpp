// Benchmark: N velmora-shell idle at their menus beside N dialog --menu, each in a pseudo-terminal
// of its own (the shells each in a run folder of their own), all at once: the CPU, wake-ups and
// proportional memory of each swarm over a minute, then the time for each swarm to repaint
// after one key to every program.
#if __has_include("harness/pty_session.h")
#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "proc_stats.h"
#include "pty_program.h"
#include "shell_folder.h"
#include "small_menu.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using velmora::bench::PtyProgram;

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";
constexpr int kSettleSeconds = 10;  // after the last program showed its menu
constexpr int kQuietMs = 50;        // output quiet this long: a repaint is over

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// One swarm: the programs of one kind.
struct Swarm {
  std::string name;
  std::vector<std::unique_ptr<PtyProgram>> ptys;
  std::vector<std::unique_ptr<velmora::bench::ShellFolder>> folders;
  std::vector<velmora::bench::ProcSample> start, end;
  long pssKb = 0;
  double repaintMs = 0;     // from the first key written to the last repaint over
  double firstByteMs = 0;   // from the first key written to the last program's first byte
};

// Reads whatever every program has written, waiting up to timeoutMs for the first of it. Marks
// in got[] the programs that wrote something.
void ReadAll(std::vector<Swarm*>& swarms, int timeoutMs, std::vector<std::vector<bool>>* got) {
  std::vector<struct pollfd> fds;
  std::vector<std::pair<size_t, size_t>> who;
  for (size_t s = 0; s < swarms.size(); ++s)
    for (size_t i = 0; i < swarms[s]->ptys.size(); ++i) {
      fds.push_back({swarms[s]->ptys[i]->Fd(), POLLIN, 0});
      who.push_back({s, i});
    }
  if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
  for (size_t k = 0; k < fds.size(); ++k) {
    if (fds[k].revents == 0) continue;
    swarms[who[k].first]->ptys[who[k].second]->Read(0);
    if (got) (*got)[who[k].first][who[k].second] = true;
  }
}

void DrainFor(std::vector<Swarm*>& swarms, Clock::duration span) {
  Clock::time_point until = Clock::now() + span;
  while (Clock::now() < until) ReadAll(swarms, 1000, nullptr);
}

// Waits until every program shows the last entry of its menu (the text after its first
// letter, which may have a colour of its own).
void AwaitMenus(std::vector<Swarm*>& swarms, const std::string& last) {
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);
  while (true) {
    size_t waiting = 0;
    for (Swarm* s : swarms)
      for (auto& pty : s->ptys) waiting += pty->Output().find(last) == std::string::npos;
    if (waiting == 0) return;
    if (Clock::now() > deadline) {
      std::fprintf(stderr, "bench_idle_swarm: %zu programs did not show their menus\n", waiting);
      std::exit(1);
    }
    ReadAll(swarms, 100, nullptr);
  }
}

// One Down to every program of the swarm, written as fast as the writes go, then reads until
// every one has answered and the output has been quiet for a while.
void RepaintAll(Swarm& swarm, std::vector<Swarm*>& all) {
  std::vector<std::vector<bool>> got(all.size());
  size_t me = 0;
  for (size_t s = 0; s < all.size(); ++s) {
    got[s].assign(all[s]->ptys.size(), false);
    if (all[s] == &swarm) me = s;
  }
  Clock::time_point sent = Clock::now();
  for (auto& pty : swarm.ptys) pty->Send(velmora::bench::KeysFor(pty->Output()).down);
  Clock::time_point lastByte = sent, allAnswered{};
  Clock::time_point deadline = sent + std::chrono::seconds(60);
  while (Clock::now() < deadline) {
    size_t before = 0;
    for (auto& pty : swarm.ptys) before += pty->Output().size();
    ReadAll(all, kQuietMs, &got);
    size_t after = 0;
    for (auto& pty : swarm.ptys) after += pty->Output().size();
    if (after != before) lastByte = Clock::now();
    bool answered = std::all_of(got[me].begin(), got[me].end(), [](bool b) { return b; });
    if (answered && allAnswered == Clock::time_point{}) allAnswered = Clock::now();
    if (answered && Clock::now() - lastByte >= std::chrono::milliseconds(kQuietMs)) break;
  }
  if (allAnswered == Clock::time_point{}) {
    std::fprintf(stderr, "bench_idle_swarm: not every %s answered the key\n", swarm.name.c_str());
    std::exit(1);
  }
  swarm.firstByteMs = 1000 * Seconds(allAnswered - sent);
  swarm.repaintMs = 1000 * Seconds(lastByte - sent);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 200;
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
  if (n <= 0 || seconds <= 0) {
    std::fputs("usage: bench_idle_swarm [programs of each kind, 200] [seconds, 60]\n", stderr);
    return 2;
  }
  // Two pty masters per pair of programs, and the harness's own files.
  struct rlimit files;
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  if (files.rlim_cur < rlim_t(2 * n + 64)) {
    std::fprintf(stderr, "bench_idle_swarm: %d programs need more open files than %lu\n", 2 * n,
                 (unsigned long)files.rlim_cur);
    return 1;
  }
  for (const char* name : {"VELMORA", "VELMTMP", "VELMDEF", "VELMHLP", "VELMCNF", "VELMDFT",
                           "VELMADAPTER", "NO_COLOR"})
    unsetenv(name);
  setenv("VELMSOUND", "off", 1);

  const std::vector<std::string> titles = velmora::bench::EntryTitles();
  const std::string definition = velmora::bench::SmallDefinition();
  Swarm shells{"velmora-shell", {}, {}, {}, {}, 0, 0, 0};
  Swarm dialogs{"dialog", {}, {}, {}, {}, 0, 0, 0};
  const bool withDialog = velmora::bench::Installed("dialog");
  if (!withDialog) std::printf("idle_swarm: dialog is not installed: left out\n");

  const fs::path here = fs::current_path();
  for (int i = 0; i < n; ++i) {
    auto folder = std::make_unique<velmora::bench::ShellFolder>("swarm");
    folder->Write("VELMORA.DEF", definition);
    fs::current_path(folder->Path());
    setenv("VELMDRIVES", folder->Drives().c_str(), 1);
    shells.ptys.push_back(std::make_unique<PtyProgram>(std::vector<std::string>{kShell}));
    shells.folders.push_back(std::move(folder));
    if (withDialog)
      dialogs.ptys.push_back(
          std::make_unique<PtyProgram>(velmora::bench::ToolMenuArgv("dialog", titles, 25)));
  }
  fs::current_path(here);
  unsetenv("VELMDRIVES");

  std::vector<Swarm*> all = {&shells};
  if (withDialog) all.push_back(&dialogs);
  AwaitMenus(all, titles.back().substr(1));
  DrainFor(all, std::chrono::seconds(kSettleSeconds));
  for (Swarm* s : all)
    for (auto& pty : s->ptys) s->start.push_back(velmora::bench::TakeSample(pty->Pid()));
  DrainFor(all, std::chrono::seconds(seconds));
  for (Swarm* s : all) {
    for (auto& pty : s->ptys) {
      s->end.push_back(velmora::bench::TakeSample(pty->Pid()));
      s->pssKb += velmora::bench::PssKb(pty->Pid());
    }
  }
  for (Swarm* s : all) RepaintAll(*s, all);

  std::printf("idle_swarm: %d of each at their menus, each in its own pty, 80 x 25, "
              "TERM=xterm-256color; %d s measured after %d s settled\n",
              n, seconds, kSettleSeconds);
  std::printf("  %-40s", "");
  for (Swarm* s : all) std::printf(" %15s", s->name.c_str());
  std::printf("\n");
  auto row = [&](const char* label, auto value) {
    std::printf("  %-40s", label);
    for (Swarm* s : all) std::printf(" %15s", value(*s).c_str());
    std::printf("\n");
  };
  auto format = [](const char* f, double v) {
    char text[64];
    std::snprintf(text, sizeof text, f, v);
    return std::string(text);
  };
  auto totals = [](const Swarm& s, double& cpuMs, double& tickMs, double& wakes) {
    cpuMs = tickMs = wakes = 0;
    for (size_t i = 0; i < s.start.size(); ++i) {
      cpuMs += s.end[i].cpuMs - s.start[i].cpuMs;
      tickMs += s.end[i].tickMs - s.start[i].tickMs;
      wakes += double(s.end[i].wakeUps - s.start[i].wakeUps);
    }
  };
  row("CPU of all, % of one core", [&](const Swarm& s) {
    double cpu, ticks, wakes;
    totals(s, cpu, ticks, wakes);
    return format("%.4f%%", 100 * cpu / (seconds * 1000.0));
  });
  row("utime+stime of all, ms", [&](const Swarm& s) {
    double cpu, ticks, wakes;
    totals(s, cpu, ticks, wakes);
    return format("%.0f", ticks);
  });
  row("wake-ups of all, a second", [&](const Swarm& s) {
    double cpu, ticks, wakes;
    totals(s, cpu, ticks, wakes);
    return format("%.2f", wakes / seconds);
  });
  row("PSS of all, MB", [&](const Swarm& s) { return format("%.1f", s.pssKb / 1024.0); });
  row("one key each: all answered, ms", [&](const Swarm& s) { return format("%.1f", s.firstByteMs); });
  row("one key each: all repainted, ms", [&](const Swarm& s) { return format("%.1f", s.repaintMs); });
  return 0;
}
#else
#include <cstdio>
int main() {
  std::fputs("bench_idle_swarm needs the e2e harness: configure with VELMORA_TESTS=ON\n", stderr);
  return 1;
}
#endif
