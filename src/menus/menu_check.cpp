// velmora-check's core: a definition file loaded as the shell loads it, its findings printed.
#include "menus/menu_check.h"

#include <string_view>
#include <vector>

#include "console/dos_services.h"
#include "console/screen.h"
#include "console/text_utils.h"
#include "menus/entry_password.h"
#include "menus/find_entry_line.h"
#include "menus/load_reporter.h"
#include "menus/menu_loader.h"
#include "platform/program_end.h"
#include "platform/terminal/cp437.h"
#include "runwide/fatal_messages.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"

namespace velmora {

namespace {

constexpr int kMaxBarWidth = 58;
constexpr int kMaxTitleLength = 76;
constexpr const char* kMissingFile = "the shell asks for another file: ";
constexpr const char* kPlainPassword =
    "warning: PASS= holds its password in plain text, for every reader of this file to see "
    "(velmora-check --hash-password prints a line with its hash instead)";
constexpr const char* kWeakHash =
    "warning: PASS= holds a hash of an old, weak method "
    "(velmora-check --hash-password prints a line with a strong one)";
constexpr const char* kUnusableHash =
    "warning: PASS= holds no hash that this system's crypt can check: the entry never opens";

// The shell's texts are code page 437; the report is read on the host, in UTF-8.
std::string ForHost(const std::string& text) {
  return Cp437TextToUtf8(text);
}

// Writes what the shell's user would be shown, as lines of text.
class PrintingReporter : public LoadReporter {
 public:
  PrintingReporter(const std::string& shownName, std::ostream& out) : name_(shownName), out_(out) {}

  void Message(const std::string& title, const std::string& text, int line) override {
    Prefix(line) << ForHost(title) << ": " << ForHost(text) << "\n";
    clean_ = false;
  }
  void Note(const std::string& text, int line) override {
    Prefix(line) << "note: " << ForHost(text) << "\n";
  }
  std::string ChooseMissingFile(const std::string& prompt, const std::string& pattern) override {
    Prefix(0) << kMissingFile << ForHost(prompt) << " (" << ForHost(pattern) << ")\n";
    clean_ = false;
    return "";
  }
  // The load asks for a save only when ResumeEnabled was off, and CheckMenuFile switches it on.
  void SaveSettingsNow() override {}
  [[noreturn]] void Fatal(const std::string& message) override {
    Prefix(0) << "the shell ends: " << ForHost(message) << "\n";
    clean_ = false;
    throw ProgramEnd{kCheckFindings};
  }
  [[noreturn]] void Stop(const std::vector<std::string>& screen) override {
    Prefix(0) << (screen.empty() ? "the shell ends here." : "the shell ends with this screen:") << "\n";
    for (const std::string& line : screen) out_ << "    " << ForHost(line) << "\n";
    clean_ = false;
    throw ProgramEnd{kCheckFindings};
  }

  bool Clean() const { return clean_; }
  std::ostream& Prefix(int line) {
    out_ << name_;
    if (line > 0) out_ << ":" << line;
    return out_ << ": ";
  }

 private:
  const std::string& name_;
  std::ostream& out_;
  bool clean_ = true;
};

// Choosing an entry runs the lines after the first line of the file that holds "%" and its
// title, in any case, "?" matching any character. Notes each entry whose search lands elsewhere:
// on a longer title, on a title used twice, or through a "?".
void NoteMisleadingTitles(const MenuModel& model, const MenuSource& source, PrintingReporter& report) {
  std::vector<std::string> upperTitles;
  for (int j = 0; j < model.MenuCount; ++j) {
    for (int k = 0; k <= model.EntryLimit && !model.Titles(k, j).empty(); ++k) {
      std::string upper = model.Titles(k, j);
      UpperInPlace(upper);
      upperTitles.push_back(upper);
    }
  }
  auto uses = [&](const std::string& title) {
    std::string upper = title;
    UpperInPlace(upper);
    int n = 0;
    for (const std::string& t : upperTitles) n += t == upper;
    return n;
  };
  for (int j = 0; j < model.MenuCount; ++j) {
    for (int k = 1; k <= model.EntryLimit && !model.Titles(k, j).empty(); ++k) {
      const std::string& title = model.Titles(k, j);
      if (title == kSeparatorTitle) continue;
      int count = source.LineCount();
      FindEntryLine(source.Raw, 1, count, "%" + title);
      if (count < 0) continue;
      const int line = 1 + count;
      const std::string& found = source.Raw[size_t(line)];
      // A title cut to its longest is found by its start.
      const bool cut = title.size() == size_t(kMaxTitleLength) && found.rfind("%" + title, 0) == 0;
      if (found != "%" + title && !cut)
        report.Note("choosing \"" + title + "\" runs the lines after \"" + found +
                        "\", the first line that holds \"%" + title + "\"",
                    line);
      else if (uses(title) > 1)
        report.Note("the title \"" + title + "\" is used more than once: choosing it runs the lines "
                        "after its first use",
                    line);
    }
  }
}

// A PASS= line's password is in a file every user of the menus can read: only a hash keeps it.
void WarnAboutPasswords(const MenuSource& source, PrintingReporter& report) {
  constexpr std::string_view kKeyword = "PASS=";
  for (int n = 1; n <= source.LineCount(); ++n) {
    std::string start = source.Raw[size_t(n)].substr(0, kKeyword.size());
    UpperInPlace(start);
    const std::string password = source.Raw[size_t(n)].substr(start.size());
    if (start != kKeyword || password.empty()) continue;
    switch (FormOfPassword(password)) {
      case PasswordForm::Plain:
        report.Prefix(n) << kPlainPassword << "\n";
        break;
      case PasswordForm::WeakHash:
        report.Prefix(n) << kWeakHash << "\n";
        break;
      case PasswordForm::Unusable:
        report.Prefix(n) << kUnusableHash << "\n";
        break;
      case PasswordForm::Hash:
        break;
    }
  }
}

// One line per menu, then the totals.
void Summary(const MenuModel& model, int screenRows, PrintingReporter& report, std::ostream& out) {
  int entries = 0, barWidth = 0;
  for (int j = 0; j < model.MenuCount; ++j) {
    int shown = 0, separators = 0;
    for (int k = 1; k <= model.EntryLimit && !model.Titles(k, j).empty(); ++k) {
      if (model.Titles(k, j) == kSeparatorTitle)
        ++separators;
      else
        ++shown;
    }
    entries += shown;
    barWidth += int(model.Titles(0, j).size());
    report.Prefix(0) << "menu " << j + 1 << " \"" << ForHost(model.Titles(0, j)) << "\": " << shown
                     << (shown == 1 ? " entry" : " entries");
    if (separators > 0) out << ", " << separators << (separators == 1 ? " separator" : " separators");
    out << "\n";
  }
  report.Prefix(0) << model.MenuCount << (model.MenuCount == 1 ? " menu, " : " menus, ") << entries
                   << (entries == 1 ? " entry" : " entries") << ", menu bar " << barWidth << " of "
                   << kMaxBarWidth << " columns, " << model.RowsNeeded << " of " << screenRows
                   << " screen rows needed\n";
}

}  // namespace

int CheckMenuFile(const std::string& menuFileName, const std::string& shownName, int screenRows,
                  std::ostream& out) {
  SetTextMode(screenRows);
  ShellState& shell = TheShell();
  shell.ScreenRows = screenRows;
  // The shell would switch resume on for an automatic entry and save its settings; a check
  // writes nothing, and the switch changes nothing the user is shown.
  TheSettings().ResumeEnabled = -1;

  PrintingReporter report(shownName, out);
  MenuModel model;
  MenuSource source;
  std::string name = menuFileName;
  int autoState = 0, currentMenu = 0, restoredEntry = 0;
  try {
    LoadMenuFile(model, source, name, autoState, currentMenu, restoredEntry, report);
  } catch (const ProgramEnd&) {
    return kCheckFindings;
  }
  if (DosErrorFlag()) {
    report.Prefix(0) << "the shell ends: " << kFatalInitialization << ": "
                     << ErrorText(DosErrorNumber()) << "\n";
    return kCheckFindings;
  }
  NoteMisleadingTitles(model, source, report);
  WarnAboutPasswords(source, report);
  Summary(model, screenRows, report, out);
  if (autoState == kAutoDue) report.Prefix(0) << "the file has an automatic entry (!AUTO!)\n";
  return report.Clean() ? kCheckClean : kCheckFindings;
}

}  // namespace velmora
