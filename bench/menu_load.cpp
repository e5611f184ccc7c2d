// Benchmark: the largest definition file the limits allow loaded by LoadMenuFile, against the
// text-file reader alone and a plain line read of the same file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "best_time.h"
#include "console/dos_services.h"
#include "largest_menu.h"
#include "menus/load_reporter.h"
#include "menus/menu_loader.h"
#include "plain_lines.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "runwide/shell_state.h"
#include "runwide/text_file.h"
#include "temp_drive.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

constexpr int kRows = bench::kLargestRows;
constexpr int kMenus = bench::kLargestMenus;
constexpr int kEntries = bench::kLargestEntries;
constexpr int kRounds = 50;
using bench::LargestDefinition;

// Answers the loader without a user: messages are only counted, and the two calls that must not
// return leave by throwing ProgramEnd.
class SilentReporter : public LoadReporter {
 public:
  void Message(const std::string&, const std::string&, int) override { ++messages; }
  std::string ChooseMissingFile(const std::string&, const std::string&) override { return ""; }
  void SaveSettingsNow() override {}
  [[noreturn]] void Fatal(const std::string&) override { throw ProgramEnd{99}; }
  [[noreturn]] void Stop(const std::vector<std::string>&) override { throw ProgramEnd{0}; }
  int messages = 0;
};

}  // namespace

int main() {
  const bench::TempDriveC drive;
  fs::path file = drive.Path() / "LARGEST.DEF";
  const std::string text = LargestDefinition();
  // The temporary stream closes at the end of this statement, so the whole file is written before
  // the first read. Binary mode keeps each CR LF as it is.
  std::ofstream(file, std::ios::binary).write(text.data(), std::streamsize(text.size()));

  // Set before any load, because 44 entries a menu is the limit for 50 rows.
  TheMachine().SetTextMode(kRows);
  TheShell().ScreenRows = kRows;

  size_t sink = 0;
  double getlines = bench::BestMillis(kRounds, [&] { sink += bench::GetlineLines(file).size(); });
  double reader = bench::BestMillis(kRounds, [&] {
    int count = CountFileLines("C:\\LARGEST.DEF");
    // Lines go into slots 1 to count; the extra slot keeps data() + 1 valid when count is 0.
    std::vector<std::string> lines(size_t(count) + 1);
    // Takes no file name, so it depends on the CountFileLines call just before it.
    ReadFileLines(lines.data() + 1, count);
    sink += lines.size();
  });
  // These three outlive the rounds: each load after the first meets an already filled model, and
  // messages add up over all 50.
  MenuModel model;
  MenuSource source;
  SilentReporter report;
  int failures = 0;
  double load = bench::BestMillis(kRounds, [&] {
    std::string name = "LARGEST.DEF";
    int autoState = 0, menu = 0, entry = 0;
    LoadMenuFile(model, source, name, autoState, menu, entry, report);
    // Menus count from 0 and entries from 1, so Titles(44, 9) is the last entry written, "Entry
    // 9-44"; a load cut short would not have it.
    if (DosErrorFlag() || model.MenuCount != kMenus || model.Titles(kEntries, kMenus - 1) != "Entry 9-44")
      ++failures;
  });
  if (report.messages > 0) ++failures;

  std::printf("menu_load: %d menus of %d entries, %d lines, %zu bytes, best of %d rounds\n", kMenus,
              kEntries, source.LineCount(), text.size(), kRounds);
  std::printf("  plain getline into lines             %6.2f ms\n", getlines);
  std::printf("  CountFileLines + ReadFileLines       %6.2f ms\n", reader);
  std::printf("  LoadMenuFile (read, parse, tables)   %6.2f ms  (%.2fx the getline read)\n", load,
              load / getlines);
  if (sink == 0 || failures > 0) {
    std::printf("menu_load: FAILED (%d wrong loads, %d messages)\n", failures, report.messages);
    return 1;
  }
  return 0;
}
