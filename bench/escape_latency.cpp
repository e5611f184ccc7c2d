// Benchmark: time from an Esc typed at velmora-shell's menus to the program's end.
#if __has_include("harness/pty_session.h")
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "end_watch.h"
#include "harness/pty_session.h"
#include "pty_program.h"
#include "shell_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using velmora::e2e::PtySession;

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";
constexpr const char* kMenu =
    "MAXDEFS=1\r\nDEF\r\n%Programs\r\nHI=0\r\n%List files\r\nHI=0\r\n+ls\r\n+MENU\r\n";

// Milliseconds from end(session) to the process ending (seen without reaping, so the session
// still renders the output and answers the terminal's questions).
double TimeToEnd(const std::function<void(PtySession&)>& end,
                 const velmora::bench::ShellFolder& folder, bool mouseFirst) {
  velmora::e2e::SessionOptions options;
  options.workDir = folder.Path().string();
  options.env["VELMDRIVES"] = folder.Drives();
  options.env["VELMSOUND"] = "off";
  PtySession session({kShell}, options);
  if (!session.WaitForText("List files")) {
    std::fprintf(stderr, "bench_escape_latency: the menus did not appear\n%s",
                 session.Dump().c_str());
    std::exit(1);
  }
  // The watch is waiting before the key goes out; the session reaps only once it saw the end.
  bool exited;
  Clock::time_point sent, ended;
  {
    velmora::bench::EndWatch watch(session.Pid());
    // After a mouse report the shell asks for the cursor position as it leaves.
    if (mouseFirst) session.Send(PtySession::SgrMouse(3, 20, 60, true, true));
    session.Settle(50);
    sent = Clock::now();
    end(session);
    session.WaitUntil([&] { return watch.Seen(); }, 3000);
    watch.Await(3000);
    exited = session.WaitForExit(3000);
    if (!exited) session.Signal(SIGKILL);  // so that the watch returns
    ended = watch.Ended();
  }
  if (!exited || ended == Clock::time_point{}) {
    std::fprintf(stderr, "bench_escape_latency: the shell did not end\n%s", session.Dump().c_str());
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(ended - sent).count();
}

// The same on a bare pty after a mouse report: nobody answers the cursor-position request.
double SilentTimeToEnd(const velmora::bench::ShellFolder& folder) {
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  setenv("VELMDRIVES", folder.Drives().c_str(), 1);
  setenv("VELMSOUND", "off", 1);
  velmora::bench::PtyProgram pty({kShell});
  std::filesystem::current_path(here);
  pty.Read(5000);
  pty.Settle(300);
  Clock::time_point sent, ended;
  {
    velmora::bench::EndWatch watch(pty.Pid());
    pty.Send(PtySession::SgrMouse(3, 20, 60, true, true));
    pty.Settle(50);
    sent = Clock::now();
    pty.Send("\x1b");
    if (!watch.Await(3000)) kill(pty.Pid(), SIGKILL);  // so that the watch returns
    ended = watch.Ended();
  }
  if (ended == Clock::time_point{}) {
    std::fprintf(stderr, "bench_escape_latency: the shell did not end on a bare pty\n");
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(ended - sent).count();
}

void Report(const char* what, const std::function<double()>& once, int rounds) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) times.push_back(once());
  std::sort(times.begin(), times.end());
  std::printf("  %-38s median %6.1f ms, best %6.1f ms, worst %6.1f ms\n", what,
              times[times.size() / 2], times.front(), times.back());
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
  if (rounds <= 0) rounds = 20;
  // A configuration made beforehand: no first-start question before the menus.
  velmora::bench::ShellFolder folder("escape");
  folder.Write("VELMORA.DEF", kMenu);
  std::printf("escape_latency: to the end of velmora-shell at its menus, %d rounds\n", rounds);
  auto esc = [](PtySession& s) { s.Send("\x1b"); };
  Report("Esc", [&] { return TimeToEnd(esc, folder, false); }, rounds);
  Report("Esc after a mouse report, answered", [&] { return TimeToEnd(esc, folder, true); },
         rounds);
  Report("Esc after a mouse report, no answer", [&] { return SilentTimeToEnd(folder); }, rounds);
  Report("SIGTERM (no Esc delay, for scale)",
         [&] { return TimeToEnd([](PtySession& s) { s.Signal(SIGTERM); }, folder, false); },
         rounds);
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
