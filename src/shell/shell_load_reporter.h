// The menu loader as the shell runs it: its findings in message boxes, its ends the shell's.
#pragma once

#include <string>
#include <vector>

#include "menus/load_reporter.h"
#include "menus/menu_loader.h"

namespace velmora {

// MessageBox with the shell's dialog arrays, the file-load dialog, the settings saved to the
// run's configuration file, the fatal exit, and the text screen the program ends with.
class ShellLoadReporter : public LoadReporter {
 public:
  void Message(const std::string& title, const std::string& text, int line) override;
  std::string ChooseMissingFile(const std::string& prompt, const std::string& pattern) override;
  void SaveSettingsNow() override;
  [[noreturn]] void Fatal(const std::string& message) override;
  [[noreturn]] void Stop(const std::vector<std::string>& screen) override;
};

// LoadMenuFile with the shell's reporter.
void LoadMenuFile(MenuModel& model, MenuSource& source, std::string& menuFileName, int& autoState,
                  int& currentMenu, int& restoredEntry);

}  // namespace velmora
