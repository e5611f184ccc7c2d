// Where the menu loader's findings go: message boxes and text screens in the shell, printed
// lines in velmora-check. The loader decides nothing about the run; its reporter does.
#pragma once

#include <string>
#include <vector>

namespace velmora {

class LoadReporter {
 public:
  virtual ~LoadReporter() = default;
  // A problem in the file; the load goes on once this returns. line: the line of the file it
  // concerns, 0 when none.
  virtual void Message(const std::string& title, const std::string& text, int line) = 0;
  // A line the loader passes over without telling the shell's user (it has no place in the
  // menus). The shell says nothing; velmora-check prints it.
  virtual void Note(const std::string& text, int line) {
    (void)text;
    (void)line;
  }
  // The menu file is missing: asks for another one. Returns its name, "" when none was chosen.
  virtual std::string ChooseMissingFile(const std::string& prompt, const std::string& pattern) = 0;
  // The load switched ResumeEnabled on for an automatic entry: the settings are to be saved now,
  // so the next start knows it even if this run ends before its own save.
  virtual void SaveSettingsNow() = 0;
  // No menu file to load: ends the program through the fatal exit with message.
  [[noreturn]] virtual void Fatal(const std::string& message) = 0;
  // The file cannot be used: ends the program, leaving screen on it (one string per line, none
  // for a cleared screen).
  [[noreturn]] virtual void Stop(const std::vector<std::string>& screen) = 0;
};

}  // namespace velmora
