// Benchmark: velmora-shell on a 15-entry menu beside dialog and whiptail in the same run (and
// cat of the shell's own first frame for the floor), the example menu's bytes, and the largest
// menu file from start to its first full frame.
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
#include "proc_stats.h"
#include "pty_program.h"
#include "shell_folder.h"
#include "small_menu.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using velmora::bench::CursorKeys;
using velmora::bench::KeysFor;
using velmora::bench::PtyProgram;
using velmora::e2e::PtySession;
using velmora::e2e::ScreenCell;
using velmora::e2e::SessionOptions;

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";
const fs::path kExamples = fs::path(__FILE__).parent_path().parent_path() / "examples";
constexpr int kEntries = velmora::bench::kSmallEntries;
constexpr int kQuietMs = 30;  // output quiet this long: the repaint is over
constexpr double kSlowLineBytesPerSecond = 960;  // 9600 baud, 8 data bits, start and stop bit
// The idle windows, in seconds after the first frame: the first ten, ten after twelve, and a
// minute after thirty-five, when the clock's minute has turned at least once.
struct Window {
  int from, to;
};
constexpr Window kWindows[] = {{0, 10}, {12, 22}, {35, 95}};
constexpr int kWindowCount = 3;

double Millis(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double Best(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

[[noreturn]] void Fail(const std::string& what, const std::string& screen = "") {
  std::fprintf(stderr, "bench_menu_compare: %s\n%s", what.c_str(), screen.c_str());
  std::exit(1);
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

Program ToolProgram(const char* tool, const std::vector<std::string>& titles, int rows) {
  return {tool, velmora::bench::ToolMenuArgv(tool, titles, rows), "",
          velmora::bench::Installed(tool)};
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

// Milliseconds from starting the program to its first full frame; the bytes it wrote until then
// and until its output went quiet.
double FirstFrame(const Program& p, int rows, const std::vector<std::string>& titles,
                  std::string* bytes = nullptr) {
  Clock::time_point start = Clock::now();
  PtySession s(p.argv, OptionsFor(p, rows));
  if (!s.WaitUntil([&] { return FullFrame(s, titles); }, 10000))
    Fail(p.name + " did not show all its entries", s.Dump());
  double ms = Millis(Clock::now() - start);
  if (bytes) {
    s.Settle(200);
    *bytes = s.Output();
  }
  return ms;
}

std::vector<ScreenCell> Cells(const PtySession& s) {
  std::vector<ScreenCell> cells;
  for (int r = 1; r <= s.Rows(); ++r)
    for (int c = 1; c <= s.Cols(); ++c) cells.push_back(s.Cell(r, c));
  return cells;
}

struct Figures {
  std::vector<double> firstFrames;
  double firstFrameBytes = 0;
  std::vector<double> keyLatencies;
  double bytesPerKey = 0, cellsPerKey = 0;
  double cpuMs[kWindowCount] = {}, wakeUps[kWindowCount] = {};  // wake-ups a second
  long peakKb = 0;
  double escMs = 0;        // the terminal answers the shell's cursor-position request
  double silentEscMs = 0;  // nobody answers it
  int escStatus = 0;
};

// The bytes and changed cells of each of `downs` Down keys in a rendered session.
void DownBytes(PtySession& s, int downs, double& bytesPerKey, double& cellsPerKey,
               const std::string& name) {
  CursorKeys keys = KeysFor(s.Output());
  long bytes = 0, cells = 0;
  for (int i = 0; i < downs; ++i) {
    std::vector<ScreenCell> before = Cells(s);
    s.ClearOutput();
    s.Send(keys.down);
    s.Settle(kQuietMs);
    bytes += long(s.Output().size());
    std::vector<ScreenCell> after = Cells(s);
    for (size_t c = 0; c < after.size(); ++c) cells += !SameCell(before[c], after[c]);
  }
  bytesPerKey = double(bytes) / downs;
  cellsPerKey = double(cells) / downs;
  if (cells == 0) Fail(name + " did not move on Down", s.Dump());
}

// A pointer move, to a program that asked for mouse reports (to others it would be keys).
void SendPointerMove(const std::string& output, const std::function<void(const std::string&)>& send) {
  if (output.find("\x1b[?1003h") != std::string::npos ||
      output.find("\x1b[?1000h") != std::string::npos)
    send(PtySession::SgrMouse(3, 24, 70, true, true));
}

// The time from the write of an Esc to the end of the process, seen without reaping.
// pump(timeoutMs) reads (and answers, where someone does) until the end is seen.
double EscToEnd(pid_t pid, const std::function<void(const std::string&)>& send,
                const std::function<void(int)>& pump, const std::string& name) {
  Clock::time_point sent, ended;
  {
    velmora::bench::EndWatch watch(pid);
    pump(50);
    sent = Clock::now();
    send("\x1b");
    Clock::time_point deadline = sent + std::chrono::seconds(5);
    while (!watch.Seen() && Clock::now() < deadline) pump(1);
    if (!watch.Await(5000)) kill(pid, SIGKILL);  // so that the watch returns
    ended = watch.Ended();
  }
  if (ended == Clock::time_point{}) Fail(name + " did not end on Esc");
  return Millis(ended - sent);
}

// In a rendered session: the bytes and changed cells of each Down from the first entry to the
// last, the peak memory after them, then Esc to the end of the process while the session
// answers the terminal's questions (the shell asks for the cursor position as it leaves, once
// the terminal has reported the mouse: a pointer move comes first).
void KeysMemoryAndEsc(const Program& p, Figures& f) {
  std::vector<std::string> titles = velmora::bench::EntryTitles();
  PtySession s(p.argv, OptionsFor(p, 25));
  if (!s.WaitUntil([&] { return FullFrame(s, titles); }, 10000))
    Fail(p.name + " did not show all its entries", s.Dump());
  s.Settle(200);
  DownBytes(s, kEntries - 1, f.bytesPerKey, f.cellsPerKey, p.name);
  f.peakKb = velmora::bench::StatusKb(s.Pid(), "VmHWM:");
  SendPointerMove(s.Output(), [&](const std::string& b) { s.Send(b); });
  s.Settle(kQuietMs);
  f.escMs = EscToEnd(
      s.Pid(), [&](const std::string& b) { s.Send(b); }, [&](int ms) { s.Settle(1, ms); },
      p.name);
  s.WaitForExit(5000);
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

// The same Esc on a bare pty, where nobody answers the cursor-position request.
void SilentEsc(const Program& p, Figures& f) {
  auto pty = StartRaw(p);
  SendPointerMove(pty->Output(), [&](const std::string& b) { pty->Send(b); });
  pty->Settle(kQuietMs);
  f.silentEscMs = EscToEnd(
      pty->Pid(), [&](const std::string& b) { pty->Send(b); }, [&](int ms) { pty->Read(ms); },
      p.name);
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

// All programs wait at their menus at once, on bare ptys: the CPU and the wake-ups of each
// window after the first frame.
void IdleAll(const std::vector<Program*>& programs, std::vector<Figures*>& figures) {
  std::vector<std::unique_ptr<PtyProgram>> ptys;
  for (Program* p : programs) ptys.push_back(StartRaw(*p));
  auto drainUntil = [&](Clock::time_point until) {
    while (Clock::now() < until) {
      for (auto& pty : ptys) pty->Read(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  };
  Clock::time_point ready = Clock::now();
  for (int w = 0; w < kWindowCount; ++w) {
    drainUntil(ready + std::chrono::seconds(kWindows[w].from));
    std::vector<velmora::bench::ProcSample> start;
    for (auto& pty : ptys) start.push_back(velmora::bench::TakeSample(pty->Pid()));
    drainUntil(ready + std::chrono::seconds(kWindows[w].to));
    const double seconds = kWindows[w].to - kWindows[w].from;
    for (size_t i = 0; i < ptys.size(); ++i) {
      velmora::bench::ProcSample end = velmora::bench::TakeSample(ptys[i]->Pid());
      figures[i]->cpuMs[w] = end.cpuMs - start[i].cpuMs;
      figures[i]->wakeUps[w] = double(end.wakeUps - start[i].wakeUps) / seconds;
    }
  }
}

// The example menu: the bytes of the first frame and of each Down, and what they take on a
// 9600 baud line.
struct ExampleFigures {
  double frameBytes = 0, frameCells = 0, bytesPerKey = 0, cellsPerKey = 0;
};

ExampleFigures ExampleMenu() {
  velmora::bench::ShellFolder folder("example", 1);
  for (const char* name : {"VELMORA.DEF", "VELMORA.HLP", "SYSTEM.HLP"})
    fs::copy_file(kExamples / name, folder.Path() / name, fs::copy_options::overwrite_existing);
  Program shell = ShellProgram(folder.Path());
  PtySession s(shell.argv, OptionsFor(shell, 25));
  if (!s.WaitForText("F1=Help", 10000)) Fail("the example menu did not come up", s.Dump());
  s.Settle(300);
  ExampleFigures e;
  e.frameBytes = double(s.Output().size());
  for (const ScreenCell& cell : Cells(s)) e.frameCells += cell.text != " " || cell.bg > 0;
  DownBytes(s, 4, e.bytesPerKey, e.cellsPerKey, "the example menu");
  return e;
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
    PrepareFolder(fs::path(argv[2]) / "small", velmora::bench::SmallDefinition(), 1);
    PrepareFolder(fs::path(argv[2]) / "large", velmora::bench::LargestDefinition(), 3);
    return 0;
  }
  int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
  if (rounds <= 0) rounds = 10;
  const int downs = 10 * (kEntries - 1);

  velmora::bench::ShellFolder small("menus", 1), large("largest", 3);
  small.Write("VELMORA.DEF", velmora::bench::SmallDefinition());
  large.Write("VELMORA.DEF", velmora::bench::LargestDefinition());
  for (const char* name : {"VELMORA", "VELMTMP", "VELMDEF", "VELMHLP", "VELMCNF", "VELMDFT",
                           "VELMADAPTER", "NO_COLOR"})
    unsetenv(name);
  setenv("VELMSOUND", "off", 1);

  std::vector<std::string> titles = velmora::bench::EntryTitles();
  std::vector<Program> programs = {ShellProgram(small.Path()), ToolProgram("dialog", titles, 25),
                                   ToolProgram("whiptail", titles, 25)};
  std::vector<Figures> figures(programs.size() + 1);

  // The floor: cat writing the bytes of the shell's first frame, as fast as a program can.
  std::string shellFrame;
  FirstFrame(programs[0], 25, titles, &shellFrame);
  figures[0].firstFrameBytes = double(shellFrame.size());
  small.Write("FRAME.OUT", shellFrame);
  programs.push_back({"cat", {"cat", (small.Path() / "FRAME.OUT").string()}, "", true});
  for (size_t i = 1; i < 3; ++i) {
    if (!programs[i].installed) continue;
    std::string bytes;
    FirstFrame(programs[i], 25, titles, &bytes);
    figures[i].firstFrameBytes = double(bytes.size());
  }

  // Starts take turns, so that each program sees the same machine.
  for (int r = 0; r < rounds; ++r)
    for (size_t i = 0; i < programs.size(); ++i)
      if (programs[i].installed)
        figures[i].firstFrames.push_back(FirstFrame(programs[i], 25, titles));
  for (size_t i = 0; i < 3; ++i) {
    if (!programs[i].installed) continue;
    KeysMemoryAndEsc(programs[i], figures[i]);
    SilentEsc(programs[i], figures[i]);
    KeyLatency(programs[i], downs, figures[i]);
  }
  std::vector<Program*> running;
  std::vector<Figures*> runningFigures;
  for (size_t i = 0; i < 3; ++i) {
    if (!programs[i].installed) continue;
    running.push_back(&programs[i]);
    runningFigures.push_back(&figures[i]);
  }
  IdleAll(running, runningFigures);
  ExampleFigures example = ExampleMenu();

  // The largest menu file on 50 rows: every entry of the first menu on the screen.
  std::vector<std::string> largeTitles;
  for (int k = 1; k <= velmora::bench::kLargestEntries; ++k)
    largeTitles.push_back("Entry 0-" + std::to_string(k));
  Program largeShell = ShellProgram(large.Path());
  std::vector<double> largeFrames;
  for (int r = 0; r < rounds; ++r)
    largeFrames.push_back(FirstFrame(largeShell, velmora::bench::kLargestRows, largeTitles));

  std::vector<Column> columns;
  for (size_t i = 0; i < 3; ++i) columns.push_back({&programs[i], &figures[i]});
  std::printf(
      "menu_compare: a menu of %d entries on 80 x 25, TERM=xterm-256color, UTF-8; %d starts each, "
      "%d Down keys\n",
      kEntries, rounds, downs);
  std::printf("  %-34s %15s %15s %15s\n", "", "velmora-shell", "dialog", "whiptail");
  Row("first full frame, median ms", columns,
      [](const Figures& f) { return Format("%.2f", Median(f.firstFrames)); });
  Row("first full frame, best ms", columns,
      [](const Figures& f) { return Format("%.2f", Best(f.firstFrames)); });
  Row("first frame bytes", columns,
      [](const Figures& f) { return Format("%.0f", f.firstFrameBytes); });
  Row("Down: latency median ms", columns,
      [](const Figures& f) { return Format("%.3f", Median(f.keyLatencies)); });
  Row("Down: latency best ms", columns,
      [](const Figures& f) { return Format("%.3f", Best(f.keyLatencies)); });
  Row("Down: bytes", columns, [](const Figures& f) { return Format("%.1f", f.bytesPerKey); });
  Row("Down: changed cells", columns,
      [](const Figures& f) { return Format("%.1f", f.cellsPerKey); });
  Row("Down: bytes per changed cell", columns,
      [](const Figures& f) { return Format("%.2f", f.bytesPerKey / f.cellsPerKey); });
  for (int w = 0; w < kWindowCount; ++w) {
    char label[64];
    std::snprintf(label, sizeof label, "idle %d-%d s: CPU, %% of one core", kWindows[w].from,
                  kWindows[w].to);
    const double seconds = kWindows[w].to - kWindows[w].from;
    Row(label, columns, [&](const Figures& f) {
      return Format("%.4f%%", 100 * f.cpuMs[w] / (seconds * 1000));
    });
    std::snprintf(label, sizeof label, "idle %d-%d s: wake-ups a second", kWindows[w].from,
                  kWindows[w].to);
    Row(label, columns, [&](const Figures& f) { return Format("%.3f", f.wakeUps[w]); });
  }
  Row("peak memory (VmHWM) KB", columns,
      [](const Figures& f) { return Format("%.0f", double(f.peakKb)); });
  Row("Esc to the end ms, answered", columns,
      [](const Figures& f) { return Format("%.1f", f.escMs); });
  Row("Esc to the end ms, never answered", columns,
      [](const Figures& f) { return Format("%.1f", f.silentEscMs); });
  const Figures& cat = figures[3];
  std::printf("  cat of the shell's first frame (%.0f bytes): median %.2f ms, best %.2f ms\n",
              figures[0].firstFrameBytes, Median(cat.firstFrames), Best(cat.firstFrames));
  std::printf(
      "  largest menu file (%d menus of %d entries, %d rows), start to first full frame: "
      "median %.2f ms, best %.2f ms\n",
      velmora::bench::kLargestMenus, velmora::bench::kLargestEntries, velmora::bench::kLargestRows,
      Median(largeFrames), Best(largeFrames));
  std::printf(
      "  the example menu: first frame %.0f bytes for %.0f drawn cells (%.2f a cell), %.0f ms at "
      "9600 baud; a Down %.1f bytes for %.1f cells (%.2f a cell), %.0f ms at 9600 baud\n",
      example.frameBytes, example.frameCells, example.frameBytes / example.frameCells,
      1000 * example.frameBytes / kSlowLineBytesPerSecond, example.bytesPerKey,
      example.cellsPerKey, example.bytesPerKey / example.cellsPerKey,
      1000 * example.bytesPerKey / kSlowLineBytesPerSecond);

  // The goals, against the others where they are installed.
  const Figures& ours = figures[0];
  const Figures* dialog = programs[1].installed ? &figures[1] : nullptr;
  const Figures* whiptail = programs[2].installed ? &figures[2] : nullptr;
  std::printf("goals:\n");
  std::printf("  wake-ups 0-10 s <= 0.5 a second        %.3f                       %s\n",
              ours.wakeUps[0], Verdict(ours.wakeUps[0] <= 0.5));
  std::printf("  wake-ups 35-95 s <= 2 a minute         %.2f a minute               %s\n",
              60 * ours.wakeUps[2], Verdict(60 * ours.wakeUps[2] <= 2));
  if (whiptail) {
    std::printf("  first frame bytes <= whiptail's        %.0f against %.0f           %s\n",
                ours.firstFrameBytes, whiptail->firstFrameBytes,
                Verdict(ours.firstFrameBytes <= whiptail->firstFrameBytes));
    std::printf("  bytes per Down <= whiptail's           %.1f against %.1f           %s\n",
                ours.bytesPerKey, whiptail->bytesPerKey,
                Verdict(ours.bytesPerKey <= whiptail->bytesPerKey));
  }
  double catRatio = Median(ours.firstFrames) / Median(cat.firstFrames);
  std::printf("  first frame <= 1.3 x cat's             %.2fx cat's                 %s\n", catRatio,
              Verdict(catRatio <= 1.3));
  for (const Figures* peer : {dialog, whiptail}) {
    if (!peer) continue;
    double ratio = Median(ours.firstFrames) / Median(peer->firstFrames);
    std::printf("  first frame ahead of %-8s          %.2fx                       %s\n",
                peer == dialog ? "dialog" : "whiptail", ratio, Verdict(ratio < 1));
  }
  double latency = Median(ours.keyLatencies);
  bool below = (!dialog || latency < Median(dialog->keyLatencies)) &&
               (!whiptail || latency < Median(whiptail->keyLatencies));
  std::printf("  Down latency below both                %.3f ms                    %s\n", latency,
              Verdict(below));
  std::printf("  Esc < 60 ms, answered and not          %.1f and %.1f ms           %s\n",
              ours.escMs, ours.silentEscMs, Verdict(ours.escMs < 60 && ours.silentEscMs < 60));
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
