// Benchmark: velmora-shell on a 15-entry menu beside dialog and whiptail in the same run, and the
// largest menu file from start to its first full frame.
#if __has_include("harness/pty_session.h")
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "end_watch.h"
#include "harness/pty_session.h"
#include "largest_menu.h"
#include "pty_program.h"
#include "shell_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using velmora::bench::PtyProgram;
using velmora::e2e::PtySession;
using velmora::e2e::ScreenCell;
using velmora::e2e::SessionOptions;

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";
constexpr int kEntries = 15;
constexpr int kQuietMs = 30;  // output quiet this long: the repaint is over
constexpr int kFirstIdleSeconds = 10;
constexpr int kSettleSeconds = 12;  // the shell's idle waits are at their longest by then
constexpr int kIdleSeconds = 10;

double Millis(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

[[noreturn]] void Fail(const std::string& what, const std::string& screen = "") {
  std::fprintf(stderr, "bench_menu_compare: %s\n%s", what.c_str(), screen.c_str());
  std::exit(1);
}

std::string EntryTitle(int k) {
  char text[16];
  std::snprintf(text, sizeof text, "Entry %02d", k);
  return text;
}

std::vector<std::string> EntryTitles() {
  std::vector<std::string> titles;
  for (int k = 1; k <= kEntries; ++k) titles.push_back(EntryTitle(k));
  return titles;
}

// One menu of the 15 entries, each with a hot letter, a help line and a command.
std::string SmallDefinition() {
  std::string text = "MAXDEFS=1\r\nDEF\r\n%Programs\r\nHI=0\r\n!The programs of this computer\r\n";
  for (int k = 1; k <= kEntries; ++k) {
    const std::string n = std::to_string(k);
    text += '%';
    text += EntryTitle(k) + "\r\nHI=0\r\n!Runs the program of entry " + n + "\r\n+echo entry " + n +
            "\r\n+MENU\r\n";
  }
  return text;
}

// Writes the menu file and the configuration (1 = 25 lines, 3 = 50).
void PrepareFolder(const fs::path& dir, const std::string& definition, int screenLines) {
  fs::create_directories(dir);
  std::ofstream(dir / "VELMORA.DEF", std::ios::binary)
      .write(definition.data(), std::streamsize(definition.size()));
  velmora::bench::WriteShellConfiguration(dir, screenLines);
}

// What runs a menu of the entries, and how to start it in a session.
struct Program {
  std::string name;
  std::vector<std::string> argv;
  std::string workDir;  // the shell's folder; empty for the others
  bool installed = true;
};

Program ShellProgram(const fs::path& dir) {
  return {"velmora-shell", {kShell}, dir.string(), true};
}

bool Installed(const char* program) {
  std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// dialog and whiptail without tags, so that the items alone show, as the shell's entries do.
Program ToolProgram(const char* tool, const std::vector<std::string>& titles, int rows) {
  Program p{tool,
            {tool, std::string(tool) == "dialog" ? "--no-tags" : "--notags", "--menu",
             "Pick an entry", std::to_string(rows - 3), "40", std::to_string(titles.size())},
            "",
            Installed(tool)};
  for (size_t i = 0; i < titles.size(); ++i) {
    p.argv.push_back(std::to_string(i + 1));
    p.argv.push_back(titles[i]);
  }
  return p;
}

SessionOptions OptionsFor(const Program& p, int rows) {
  SessionOptions options;
  options.rows = rows;
  if (!p.workDir.empty()) {
    options.workDir = p.workDir;
    options.env["VELMDRIVES"] = "C=" + p.workDir;
  }
  return options;
}

// Where a title shows on the rendered screen as a whole word ("Entry 0-1" is not "Entry 0-10"):
// 1-based row and column, or row 0 when it does not show.
struct Place {
  int row = 0, col = 0;
};

Place Find(const std::vector<std::string>& rows, const std::string& title) {
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    for (size_t at = row.find(title); at != std::string::npos; at = row.find(title, at + 1)) {
      size_t end = at + title.size();
      if (end < row.size() && std::isdigit(static_cast<unsigned char>(row[end]))) continue;
      // Columns count characters, not the bytes of their UTF-8 form.
      int col = 1;
      for (size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
      return {int(r) + 1, col};
    }
  }
  return {};
}

bool SameCell(const ScreenCell& a, const ScreenCell& b) {
  return a.text == b.text && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold &&
         a.underline == b.underline && a.reverse == b.reverse && a.blink == b.blink;
}

bool SameLook(const ScreenCell& a, const ScreenCell& b) {
  return a.fg == b.fg && a.bg == b.bg && a.reverse == b.reverse;
}

// A full frame: every title shows, and the first is highlighted (its letters look different
// from the second's).
bool FullFrame(const PtySession& s, const std::vector<std::string>& titles) {
  std::vector<std::string> rows = s.Screen();
  std::vector<Place> places;
  for (const std::string& title : titles) {
    places.push_back(Find(rows, title));
    if (places.back().row == 0) return false;
  }
  const Place& first = places[0];
  const Place& second = places[1];
  return !SameLook(s.Cell(first.row, first.col + 1), s.Cell(second.row, second.col + 1));
}

// Milliseconds from starting the program to its first full frame.
double FirstFrame(const Program& p, int rows, const std::vector<std::string>& titles) {
  Clock::time_point start = Clock::now();
  PtySession s(p.argv, OptionsFor(p, rows));
  if (!s.WaitUntil([&] { return FullFrame(s, titles); }, 10000))
    Fail(p.name + " did not show all its entries", s.Dump());
  return Millis(Clock::now() - start);
}

// The cursor keys as the terminal sends them: in application mode once the program asked for it.
struct CursorKeys {
  std::string down, up;
};

CursorKeys KeysFor(const std::string& output) {
  if (output.find("\x1b[?1h") != std::string::npos) return {"\x1bOB", "\x1bOA"};
  return {"\x1b[B", "\x1b[A"};
}

long StatusKb(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + line.find(':') + 1);
  }
  return -1;
}

std::vector<ScreenCell> Cells(const PtySession& s) {
  std::vector<ScreenCell> cells;
  for (int r = 1; r <= s.Rows(); ++r)
    for (int c = 1; c <= s.Cols(); ++c) cells.push_back(s.Cell(r, c));
  return cells;
}

struct Figures {
  std::vector<double> firstFrames;
  std::vector<double> keyLatencies;
  double bytesPerKey = 0, cellsPerKey = 0;
  double idleCpuMs = 0, idleWakeUps = 0, idleTickMs = 0;  // settled, per 10 s / per second
  double firstCpuMs = 0, firstWakeUps = 0;                // the first 10 s
  long peakKb = 0;
  double escMs = 0;
  int escStatus = 0;
};

// In a rendered session: the bytes and changed cells of each Down from the first entry to the
// last, the peak memory after them, then Esc to the end of the process.
void KeysMemoryAndEsc(const Program& p, Figures& f) {
  std::vector<std::string> titles = EntryTitles();
  PtySession s(p.argv, OptionsFor(p, 25));
  if (!s.WaitUntil([&] { return FullFrame(s, titles); }, 10000))
    Fail(p.name + " did not show all its entries", s.Dump());
  s.Settle(200);
  CursorKeys keys = KeysFor(s.Output());
  long bytes = 0, cells = 0;
  for (int i = 1; i < kEntries; ++i) {
    std::vector<ScreenCell> before = Cells(s);
    s.ClearOutput();
    s.Send(keys.down);
    s.Settle(kQuietMs);
    bytes += long(s.Output().size());
    std::vector<ScreenCell> after = Cells(s);
    for (size_t c = 0; c < after.size(); ++c) cells += !SameCell(before[c], after[c]);
  }
  f.bytesPerKey = double(bytes) / (kEntries - 1);
  f.cellsPerKey = double(cells) / (kEntries - 1);
  if (cells == 0) Fail(p.name + " did not move on Down", s.Dump());
  f.peakKb = StatusKb(s.Pid(), "VmHWM:");

  // The end is seen without reaping, while the session renders and answers the terminal's
  // questions (the shell asks for the cursor position as it leaves).
  bool exited;
  Clock::time_point sent, ended;
  {
    velmora::bench::EndWatch watch(s.Pid());
    s.Settle(50);
    sent = Clock::now();
    s.Send("\x1b");
    s.WaitUntil([&] { return watch.Seen(); }, 5000);
    watch.Await(5000);
    exited = s.WaitForExit(5000);
    if (!exited) s.Signal(SIGKILL);  // so that the watch returns
    ended = watch.Ended();
  }
  if (!exited || ended == Clock::time_point{}) Fail(p.name + " did not end on Esc", s.Dump());
  f.escMs = Millis(ended - sent);
  f.escStatus = s.ExitStatus();
}

// Starts the program on a bare pty (nobody renders, so the program alone is timed) in the
// shell's folder, and reads until its first screen is over.
std::unique_ptr<PtyProgram> StartRaw(const Program& p) {
  std::string here = fs::current_path().string();
  if (!p.workDir.empty()) {
    fs::current_path(p.workDir);
    setenv("VELMDRIVES", ("C=" + p.workDir).c_str(), 1);
  }
  auto pty = std::make_unique<PtyProgram>(p.argv);
  fs::current_path(here);
  unsetenv("VELMDRIVES");
  if (!pty->Started() || !pty->Read(5000)) Fail(p.name + " did not start");
  pty->Settle(300);
  return pty;
}

// From the write of each Down to the first byte of the repaint, 14 Downs from the first entry
// to the last, then back up (not timed), for the given number of Downs.
void KeyLatency(const Program& p, int downs, Figures& f) {
  auto pty = StartRaw(p);
  CursorKeys keys = KeysFor(pty->Output());
  while (int(f.keyLatencies.size()) < downs) {
    for (int i = 1; i < kEntries; ++i) {
      pty->Settle(kQuietMs);
      Clock::time_point sent = Clock::now();
      pty->Send(keys.down);
      if (!pty->Read(1000)) Fail(p.name + " did not answer Down");
      f.keyLatencies.push_back(Millis(Clock::now() - sent));
    }
    for (int i = 1; i < kEntries; ++i) {
      pty->Settle(kQuietMs);
      pty->Send(keys.up);
    }
  }
}

// What the kernel has counted for a process so far.
struct Sample {
  double cpuMs = 0;       // time on a CPU (schedstat, nanoseconds)
  double tickMs = 0;      // utime + stime (stat, clock ticks)
  long long wakeUps = 0;  // voluntary context switches: each a sleep that ended
};

Sample Take(pid_t pid) {
  Sample s;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream sched(proc + "/schedstat");
  long long ns = 0;
  if (sched >> ns) s.cpuMs = double(ns) / 1e6;
  std::ifstream statFile(proc + "/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), {});
  size_t close = stat.rfind(')');
  if (close != std::string::npos) {
    // Fields after the name: state is field 3, utime 14, stime 15.
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < stat.size() && fields.size() < 13) {
      size_t end = stat.find(' ', at);
      fields.push_back(stat.substr(at, end - at));
      at = end == std::string::npos ? stat.size() : end + 1;
    }
    if (fields.size() == 13)
      s.tickMs = double(std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str())) * 1000 /
                 double(sysconf(_SC_CLK_TCK));
  }
  s.wakeUps = StatusKb(pid, "voluntary_ctxt_switches:");
  return s;
}

// All programs wait at their menus at once, on bare ptys: the first 10 seconds, then 10
// seconds that begin after 12 seconds of idleness.
void IdleAll(const std::vector<Program*>& programs, std::vector<Figures*>& figures) {
  std::vector<std::unique_ptr<PtyProgram>> ptys;
  for (Program* p : programs) ptys.push_back(StartRaw(*p));
  auto drainUntil = [&](Clock::time_point until) {
    while (Clock::now() < until) {
      for (auto& pty : ptys) pty->Read(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  };
  std::vector<Sample> start, first, settled, end;
  Clock::time_point ready = Clock::now();
  for (auto& pty : ptys) start.push_back(Take(pty->Pid()));
  drainUntil(ready + std::chrono::seconds(kFirstIdleSeconds));
  for (auto& pty : ptys) first.push_back(Take(pty->Pid()));
  drainUntil(ready + std::chrono::seconds(kSettleSeconds));
  for (auto& pty : ptys) settled.push_back(Take(pty->Pid()));
  drainUntil(ready + std::chrono::seconds(kSettleSeconds + kIdleSeconds));
  for (auto& pty : ptys) end.push_back(Take(pty->Pid()));
  for (size_t i = 0; i < ptys.size(); ++i) {
    Figures& f = *figures[i];
    f.firstCpuMs = first[i].cpuMs - start[i].cpuMs;
    f.firstWakeUps = double(first[i].wakeUps - start[i].wakeUps) / kFirstIdleSeconds;
    f.idleCpuMs = end[i].cpuMs - settled[i].cpuMs;
    f.idleTickMs = end[i].tickMs - settled[i].tickMs;
    f.idleWakeUps = double(end[i].wakeUps - settled[i].wakeUps) / kIdleSeconds;
  }
}

// --- the report -------------------------------------------------------------------------------

struct Column {
  const Program* program;
  const Figures* figures;
};

void Row(const char* label, const std::vector<Column>& columns,
         const std::function<std::string(const Figures&)>& value) {
  std::printf("  %-34s", label);
  for (const Column& c : columns) {
    std::string text = c.program->installed ? value(*c.figures) : "not installed";
    std::printf(" %15s", text.c_str());
  }
  std::printf("\n");
}

std::string Format(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

const char* Verdict(bool met) {
  return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
  // --prepare DIR: only write the two folders (DIR/small, DIR/large), to profile the shell by hand.
  if (argc == 3 && std::string(argv[1]) == "--prepare") {
    PrepareFolder(fs::path(argv[2]) / "small", SmallDefinition(), 1);
    PrepareFolder(fs::path(argv[2]) / "large", velmora::bench::LargestDefinition(), 3);
    return 0;
  }
  int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
  if (rounds <= 0) rounds = 10;
  const int downs = 10 * (kEntries - 1);

  velmora::bench::ShellFolder small("menus", 1), large("largest", 3);
  small.Write("VELMORA.DEF", SmallDefinition());
  large.Write("VELMORA.DEF", velmora::bench::LargestDefinition());
  for (const char* name : {"VELMORA", "VELMTMP", "VELMDEF", "VELMHLP", "VELMCNF", "VELMDFT",
                           "VELMADAPTER", "NO_COLOR"})
    unsetenv(name);
  setenv("VELMSOUND", "off", 1);

  std::vector<std::string> titles = EntryTitles();
  std::vector<Program> programs = {ShellProgram(small.Path()), ToolProgram("dialog", titles, 25),
                                   ToolProgram("whiptail", titles, 25)};
  std::vector<Figures> figures(programs.size());

  // Starts take turns, so that each program sees the same machine.
  for (int r = 0; r < rounds; ++r)
    for (size_t i = 0; i < programs.size(); ++i)
      if (programs[i].installed)
        figures[i].firstFrames.push_back(FirstFrame(programs[i], 25, titles));
  for (size_t i = 0; i < programs.size(); ++i) {
    if (!programs[i].installed) continue;
    KeysMemoryAndEsc(programs[i], figures[i]);
    KeyLatency(programs[i], downs, figures[i]);
  }
  std::vector<Program*> running;
  std::vector<Figures*> runningFigures;
  for (size_t i = 0; i < programs.size(); ++i) {
    if (!programs[i].installed) continue;
    running.push_back(&programs[i]);
    runningFigures.push_back(&figures[i]);
  }
  IdleAll(running, runningFigures);

  // The largest menu file on 50 rows: every entry of the first menu on the screen.
  std::vector<std::string> largeTitles;
  for (int k = 1; k <= velmora::bench::kLargestEntries; ++k)
    largeTitles.push_back("Entry 0-" + std::to_string(k));
  Program largeShell = ShellProgram(large.Path());
  std::vector<double> largeFrames;
  for (int r = 0; r < rounds; ++r)
    largeFrames.push_back(FirstFrame(largeShell, velmora::bench::kLargestRows, largeTitles));

  std::vector<Column> columns;
  for (size_t i = 0; i < programs.size(); ++i) columns.push_back({&programs[i], &figures[i]});
  std::printf(
      "menu_compare: a menu of %d entries on 80 x 25, TERM=xterm-256color, UTF-8; %d starts each, "
      "%d Down keys\n",
      kEntries, rounds, downs);
  std::printf("  %-34s %15s %15s %15s\n", "", "velmora-shell", "dialog", "whiptail");
  Row("first full frame, median ms", columns,
      [](const Figures& f) { return Format("%.2f", Median(f.firstFrames)); });
  Row("first full frame, best ms", columns, [](const Figures& f) {
    return Format("%.2f", *std::min_element(f.firstFrames.begin(), f.firstFrames.end()));
  });
  Row("Down: latency median ms", columns,
      [](const Figures& f) { return Format("%.3f", Median(f.keyLatencies)); });
  Row("Down: latency best ms", columns, [](const Figures& f) {
    return Format("%.3f", *std::min_element(f.keyLatencies.begin(), f.keyLatencies.end()));
  });
  Row("Down: bytes", columns, [](const Figures& f) { return Format("%.1f", f.bytesPerKey); });
  Row("Down: changed cells", columns,
      [](const Figures& f) { return Format("%.1f", f.cellsPerKey); });
  Row("Down: bytes per changed cell", columns,
      [](const Figures& f) { return Format("%.2f", f.bytesPerKey / f.cellsPerKey); });
  Row("idle, first 10 s: CPU ms", columns,
      [](const Figures& f) { return Format("%.3f", f.firstCpuMs); });
  Row("idle, first 10 s: wake-ups/s", columns,
      [](const Figures& f) { return Format("%.2f", f.firstWakeUps); });
  Row("idle, settled 10 s: CPU ms", columns,
      [](const Figures& f) { return Format("%.3f", f.idleCpuMs); });
  Row("idle, settled: % of one core", columns,
      [](const Figures& f) { return Format("%.4f%%", 100 * f.idleCpuMs / (kIdleSeconds * 1000)); });
  Row("idle, settled: utime+stime ms", columns,
      [](const Figures& f) { return Format("%.0f", f.idleTickMs); });
  Row("idle, settled: wake-ups/s", columns,
      [](const Figures& f) { return Format("%.2f", f.idleWakeUps); });
  Row("peak memory (VmHWM) KB", columns,
      [](const Figures& f) { return Format("%.0f", double(f.peakKb)); });
  Row("Esc to the end ms", columns, [](const Figures& f) { return Format("%.1f", f.escMs); });
  std::printf(
      "  largest menu file (%d menus of %d entries, %d rows), start to first full frame: "
      "median %.2f ms, best %.2f ms\n",
      velmora::bench::kLargestMenus, velmora::bench::kLargestEntries, velmora::bench::kLargestRows,
      Median(largeFrames), *std::min_element(largeFrames.begin(), largeFrames.end()));

  // The goals, against the others where they are installed.
  const Figures& ours = figures[0];
  const Figures* dialog = programs[1].installed ? &figures[1] : nullptr;
  const Figures* whiptail = programs[2].installed ? &figures[2] : nullptr;
  std::printf("goals:\n");
  if (dialog) {
    double ratio = Median(ours.firstFrames) / Median(dialog->firstFrames);
    std::printf("  first frame <= 0.9 x dialog's          %.2fx dialog's              %s\n", ratio,
                Verdict(ratio <= 0.9));
  }
  double idlePercent = 100 * ours.idleCpuMs / (kIdleSeconds * 1000);
  std::printf("  settled idle < 0.01%% of one core       %.4f%%                     %s\n",
              idlePercent, Verdict(idlePercent < 0.01));
  if (whiptail) {
    double ourBytes = ours.bytesPerKey / ours.cellsPerKey;
    double theirBytes = whiptail->bytesPerKey / whiptail->cellsPerKey;
    std::printf("  bytes per changed cell <= whiptail's   %.2f against %.2f            %s\n",
                ourBytes, theirBytes, Verdict(ourBytes <= theirBytes));
  }
  double latency = Median(ours.keyLatencies);
  bool below = latency < 0.3 && (!dialog || latency < Median(dialog->keyLatencies)) &&
               (!whiptail || latency < Median(whiptail->keyLatencies));
  std::printf("  Down latency < both and < 0.3 ms       %.3f ms                    %s\n", latency,
              Verdict(below));
  std::printf("  Esc < 50 ms                            %.1f ms                     %s\n",
              ours.escMs, Verdict(ours.escMs < 50));
  if (dialog)
    std::printf("  peak memory <= dialog's                %ld KB against %ld KB        %s\n",
                ours.peakKb, dialog->peakKb, Verdict(ours.peakKb <= dialog->peakKb));
  if (ours.escStatus != 0) std::printf("  (velmora-shell ended with %d on Esc)\n", ours.escStatus);

  return 0;
}
#else
#include <cstdio>
int main() {
  std::fputs("bench_menu_compare needs the e2e harness: configure with VELMORA_TESTS=ON\n", stderr);
  return 1;
}
#endif
