// The configuration file as the shell uses it: a file it cannot use ends the run.
#pragma once

#include <string>

#include "dialogic/dialog_item.h"
#include "runwide/config_file.h"
#include "runwide/program_paths.h"

namespace velmora {

// Completes the three names with paths 2, 4 and 5, then loads the configuration file or, when
// there is none, asks whether to create it. On return TheSettings() is valid.
void ConfigStartup(const ProgramPaths& paths, std::string& resumeFileName,
                   std::string& helpFileName, std::string& configFileName, DialogItems& items,
                   ListLines& lines);

// ReadSettingsFile, WriteSettingsFile and UpgradeSettingsFile, each ending the program when the
// file cannot be used: through the fatal exit, or, for a corrupt file, by deleting it (the next
// start offers a new one) with "Configuration file corrupt...." and exit code 1, or, for a file
// someone else could have written, through the box that refuses it.
void LoadSettings(const std::string& configFileName);
void SaveSettings(const std::string& configFileName);
void CnfUpgrade(const std::string& configFileName);

}  // namespace velmora
