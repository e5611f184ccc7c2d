// Test fixture for the menu loader: definition files on drive C:, a reporter that records.
#pragma once

#include <string>
#include <vector>

#include "menus/load_reporter.h"
#include "menus/menu_loader.h"
#include "platform/program_end.h"
#include "runwide/config_file.h"
#include "runwide/shell_state.h"
#include "support/temp_drives.h"

namespace velmora {

// Records what the loader would show; its ends throw ProgramEnd as the shell's do.
class RecordingReporter : public LoadReporter {
 public:
  struct Shown {
    std::string title, text;
    int line;
  };
  void Message(const std::string& title, const std::string& text, int line) override {
    messages.push_back({title, text, line});
  }
  void Note(const std::string& text, int line) override { notes.push_back({"", text, line}); }
  std::string ChooseMissingFile(const std::string& prompt, const std::string& pattern) override {
    asked.push_back({prompt, pattern, 0});
    return answer;
  }
  // Saves as the shell's reporter does, so a test can read the file back.
  void SaveSettingsNow() override { WriteSettingsFile(TheShell().ConfigFileName); }
  [[noreturn]] void Fatal(const std::string& message) override {
    fatal = message;
    throw ProgramEnd{99};
  }
  [[noreturn]] void Stop(const std::vector<std::string>& screen) override {
    stopped = true;
    stopScreen = screen;
    throw ProgramEnd{0};
  }

  // The texts of the messages, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Shown& m : messages) texts.push_back(m.text);
    return texts;
  }

  std::vector<Shown> messages, notes, asked;
  std::string answer;  // what ChooseMissingFile returns
  std::string fatal;
  bool stopped = false;
  std::vector<std::string> stopScreen;
};

class LoaderTest : public DrivesTest {
 protected:
  // The lines as a CR LF file C:\TEST.DEF.
  void WriteDef(const std::vector<std::string>& lines, const std::string& name = "TEST.DEF") {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    drives().Write('C', name, bytes);
  }
  // Writes and loads the lines on a screen of rows rows; false when the load ended the program.
  bool Load(const std::vector<std::string>& lines, int rows = 25) {
    WriteDef(lines);
    return LoadWritten(rows);
  }
  bool LoadWritten(int rows = 25) {
    TheShell().ScreenRows = rows;
    report = RecordingReporter{};
    report.answer = answer;
    try {
      LoadMenuFile(model, source, fileName, autoState, currentMenu, restoredEntry, report);
    } catch (const ProgramEnd&) {
      return false;
    }
    return true;
  }
  // The titles of menu j from entry 0 up to the first empty slot.
  std::vector<std::string> Menu(int j) const {
    std::vector<std::string> titles;
    for (int k = 0; k <= model.EntryLimit && !model.Titles(k, j).empty(); ++k)
      titles.push_back(model.Titles(k, j));
    return titles;
  }

  MenuModel model;
  MenuSource source;
  RecordingReporter report;
  std::string fileName = "TEST.DEF";
  std::string answer;
  int autoState = 0, currentMenu = 0, restoredEntry = 0;
};

inline const std::string kErrorTest = "ERROR: TEST.DEF";

}  // namespace velmora
