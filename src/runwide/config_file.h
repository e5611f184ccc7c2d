// The configuration file VELMORA.CNF: create, load, upgrade and save the Settings record.
#pragma once

#include <string>

#include "dialogic/dialog_item.h"
#include "shell/program_paths.h"

namespace velmora {

// Completes the three names with paths 2, 4 and 5, then loads the configuration file or, when
// there is none, asks whether to create it. On return TheSettings() is valid.
void ConfigStartup(const ProgramPaths& paths, std::string& resumeFileName, std::string& helpFileName,
                   std::string& configFileName, DialogItems& items, ListLines& lines);
void LoadSettings(const std::string& configFileName);
void SaveSettings(const std::string& configFileName);
void CnfUpgrade(const std::string& configFileName);
// Sets the nine colour fields for the display; true on a monochrome display.
bool DefaultColours();

// The file is scrambled with key 1, then key 2: the environment variables VELMCNFKEY1 and
// VELMCNFKEY2 when set, so a site can choose its own, else the built-in pair. A key that is empty
// or longer than ScrambleText takes falls back to its built-in text. n is 1 or 2.
std::string ConfigScrambleKey(int n);

}  // namespace velmora
