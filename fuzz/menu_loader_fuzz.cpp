// Fuzz target: the menu loader keeps its tables within their limits, RowsNeeded agrees with the
// titles, the resumed position ends up inside the menus, and a second load gives the same model.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/dos_services.h"
#include "console/screen.h"
#include "fuzz_support.h"
#include "menus/load_reporter.h"
#include "menus/menu_loader.h"
#include "platform/program_end.h"
#include "runwide/shell_state.h"

namespace {

using velmora::MenuModel;

// Messages are counted, not shown; the ends unwind as the shell's do.
class FuzzReporter : public velmora::LoadReporter {
 public:
  void Message(const std::string&, const std::string&, int line) override {
    if (line < 0) std::abort();
    ++messages;
  }
  std::string ChooseMissingFile(const std::string&, const std::string&) override {
    std::abort();  // the file is always there
  }
  void SaveSettingsNow() override {}
  [[noreturn]] void Fatal(const std::string&) override { std::abort(); }
  [[noreturn]] void Stop(const std::vector<std::string>&) override { throw velmora::ProgramEnd{0}; }
  int messages = 0;
};

bool Blank(char c) {
  return c == ' ';
}

// A help or title-line text is empty, or fills its row as the loader fits it.
bool FitsRow(const std::string& text) {
  return text.empty() || text.size() == 79 || text.size() == 80;
}

void CheckModel(const MenuModel& model, int rows, int lastParsed) {
  if (model.MenuCount < 1 || model.MenuCount > 10) std::abort();
  if (model.EntryLimit != rows - 6) std::abort();
  for (const auto* table : {&model.Titles, &model.HelpTexts}) {
    if (table->EntryLimit() != model.EntryLimit || table->LastMenu() != model.MenuCount - 1) std::abort();
  }
  if (model.HiWords.EntryLimit() != model.EntryLimit) std::abort();
  int barWidth = 0, rowsNeeded = 0;
  for (int j = 0; j < model.MenuCount; ++j) {
    barWidth += int(model.Titles(0, j).size());
    for (int k = 0; k <= model.EntryLimit; ++k) {
      const std::string& title = model.Titles(k, j);
      if (title.size() > 76) std::abort();
      if (!FitsRow(model.HelpTexts(k, j))) std::abort();
      const int16_t word = model.HiWords(k, j);
      const int offset = word >> 8;
      if ((word & 0xFF) != 0) std::abort();  // the file never makes an entry inactive
      if (offset < 0 || (offset > 0 && offset >= int(title.size()))) std::abort();
      if (!title.empty()) {
        if (j > lastParsed) std::abort();  // only the menus the parse reached hold titles
        rowsNeeded = std::max(rowsNeeded, k + 6);
      }
    }
  }
  if (barWidth > 58) std::abort();
  // The largest entry in use over all menus, not just the last one parsed.
  if (model.RowsNeeded != rowsNeeded || model.RowsNeeded > rows) std::abort();
  if (!FitsRow(model.TitleLine) && model.TitleLine.size() != 61) std::abort();
}

bool SameModel(const MenuModel& a, const MenuModel& b) {
  if (a.MenuCount != b.MenuCount || a.EntryLimit != b.EntryLimit || a.TitleLine != b.TitleLine ||
      a.RowsNeeded != b.RowsNeeded)
    return false;
  for (int j = 0; j < a.MenuCount; ++j)
    for (int k = 0; k <= a.EntryLimit; ++k)
      if (a.Titles(k, j) != b.Titles(k, j) || a.HelpTexts(k, j) != b.HelpTexts(k, j) ||
          a.HiWords(k, j) != b.HiWords(k, j))
        return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // The first bytes choose the screen, the resumed position and the automatic state.
  static constexpr int kRows[] = {25, 43, 50};
  const int rows = kRows[data[0] % 3];
  const bool suppressAuto = (data[0] & 0x80) != 0;
  int currentMenu = int(int8_t(data[1]));
  int restoredEntry = int(int8_t(data[2]));
  const std::string bytes(reinterpret_cast<const char*>(data) + 3, size - 3);

  velmora::fuzz::FreshMachine();
  velmora::fuzz::MapDriveC();
  velmora::fuzz::WriteHostFile("F.DEF", bytes);
  velmora::TheShell().ScreenRows = rows;
  velmora::SetTextMode(rows);

  MenuModel model;
  velmora::MenuSource source;
  std::string name = "F.DEF";
  int autoState = suppressAuto ? -99 : 0;
  FuzzReporter report;
  try {
    velmora::LoadMenuFile(model, source, name, autoState, currentMenu, restoredEntry, report);
  } catch (const velmora::ProgramEnd&) {
    return 0;  // no DEF line, or a menu bar too wide
  }
  if (velmora::DosErrorFlag()) return 0;  // unreadable: the caller ends the program

  // The parse reaches one menu per DEF line, and stops at the first beyond the count.
  int defLines = 0;
  for (const std::string& line : source.Raw) defLines += line.compare(0, 3, "DEF") == 0;
  CheckModel(model, rows, std::min(model.MenuCount - 1, defLines - 1));

  const bool resumeOutside = int(int8_t(data[1])) > model.MenuCount - 1 || int8_t(data[1]) < 0 ||
                             int(int8_t(data[2])) > model.EntryLimit || int8_t(data[2]) < 0;
  if (currentMenu < 0 || currentMenu > model.MenuCount - 1) std::abort();
  if (restoredEntry < 0 || restoredEntry > model.EntryLimit) std::abort();
  if (autoState != 0 && autoState != -1) std::abort();
  if (suppressAuto && autoState != 0) std::abort();
  for (const std::string& line : source.Raw)
    if (!line.empty() && (Blank(line.front()) || Blank(line.back()))) std::abort();

  // Nothing of the first load may leak into the next: the same file gives the same model.
  MenuModel again;
  velmora::MenuSource againSource;
  int autoAgain = suppressAuto ? -99 : 0;
  int menuAgain = 0, entryAgain = 0;
  FuzzReporter second;
  velmora::LoadMenuFile(again, againSource, name, autoAgain, menuAgain, entryAgain, second);
  if (!SameModel(model, again) || againSource.Raw != source.Raw || autoAgain != autoState) std::abort();
  // The same messages, less the one about the resumed position.
  if (second.messages + (resumeOutside ? 1 : 0) != report.messages) std::abort();
  return 0;
}
