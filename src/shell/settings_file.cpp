// LoadSettings, SaveSettings, CnfUpgrade: the configuration file's reader and writer, and the
// end of the run when the file cannot be used.
#include "shell/settings_file.h"

#include "console/dos_services.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "platform/exit_codes.h"
#include "platform/program_end.h"
#include "shell/fatal_exit.h"

namespace velmora {

namespace {

constexpr const char* kCorruptText = "Configuration file corrupt....";

// The name without its drive and directories, as the help topics know it.
std::string BaseName(const std::string& name) {
  const size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The file could not be read whole: it goes, and the next start offers to create a new one.
[[noreturn]] void DropCorruptFile(const std::string& configFileName) {
  MouseHide();
  ClearScreen();
  PrintText(kCorruptText, true);
  DeleteFile(configFileName);
  SetExitCode(kExitStopped);
  throw ProgramEnd{kExitStopped};
}

void EndUnlessDone(ConfigStatus status, const std::string& configFileName,
                   const std::string& distrust = "") {
  if (status == ConfigStatus::Done) return;
  if (status == ConfigStatus::Corrupt) DropCorruptFile(configFileName);
  if (status == ConfigStatus::Untrusted) {
    std::string message = kFatalConfigFile;
    RefuseUntrustedFile(configFileName, distrust, message);
  }
  if (status == ConfigStatus::UpgradeFailed) {
    std::string message = configFileName + kFatalConfigUpgrade;
    FatalExit(message, BaseName(configFileName) + kFatalConfigUpgrade);
  }
  std::string message = kFatalConfigFile;
  FatalExit(message);
}

}  // namespace

void LoadSettings(const std::string& configFileName) {
  std::string distrust;
  const ConfigStatus status = ReadSettingsFile(configFileName, distrust);
  EndUnlessDone(status, configFileName, distrust);
}

void SaveSettings(const std::string& configFileName) {
  EndUnlessDone(WriteSettingsFile(configFileName), configFileName);
}

void CnfUpgrade(const std::string& configFileName) {
  std::string distrust;
  const ConfigStatus status = UpgradeSettingsFile(configFileName, distrust);
  EndUnlessDone(status, configFileName, distrust);
}

}  // namespace velmora
