// The configuration file VELMORA.CNF: load, upgrade and save the Settings record.
#pragma once

#include <string>

namespace velmora {

// What a read or write of the configuration file came to. The caller decides how the run ends.
enum class ConfigStatus {
  Done,
  Failed,         // it could not be opened, read whole or written: the DOS error is pending
  UpgradeFailed,  // a file in the old layout could not be opened for its upgrade
  Corrupt,        // it was read, but not as many bytes as a record holds
  Untrusted,      // someone else could have written it: not used, error 75 pending
};

// Loads TheSettings() from the file, upgrading a file in the old layout first. For Untrusted,
// distrust says why.
ConfigStatus ReadSettingsFile(const std::string& configFileName, std::string& distrust);
// Writes TheSettings() into the file, owner-only, and marks it read-only.
ConfigStatus WriteSettingsFile(const std::string& configFileName);
// Rewrites a file in the old layout in the new one; TheSettings() holds its values after.
ConfigStatus UpgradeSettingsFile(const std::string& configFileName, std::string& distrust);
// Sets the nine colour fields for the display; true on a monochrome display.
bool DefaultColours();

// The file is scrambled with key 1, then key 2: the environment variables VELMCNFKEY1 and
// VELMCNFKEY2 when set, so a site can choose its own, else the built-in pair. A key that is empty
// or longer than ScrambleText takes falls back to its built-in text. n is 1 or 2.
std::string ConfigScrambleKey(int n);

}  // namespace velmora
