// The fatal messages: each is also a topic of SYSTEM.HLP ("%" followed by the message); and the
// refusal of a file that is not trusted.
#pragma once

namespace velmora {

inline constexpr const char* kFatalInitialization = "Error On Initialization";
inline constexpr const char* kFatalPathsFile = "PATHS.USR Fatal Error";
inline constexpr const char* kFatalShellBat = "Shell.BAT Creation Error";
inline constexpr const char* kFatalTempVelmBat = "TempVelm.BAT Creation Error";
inline constexpr const char* kFatalNoDefinitionFile = "Definition File Unspecified";
inline constexpr const char* kFatalConfigFile = "Error Handling VELMORA.CNF";
// Follows the configuration file's name.
inline constexpr const char* kFatalConfigUpgrade = " FATAL ERROR: CnfUpgrade() FOpen()";

// The box that refuses a file that decides what runs (the paths file, a menu file, the
// configuration) when someone else could have written it: the file's name follows the title.
inline constexpr const char* kUntrustedTitle = "FILE NOT TRUSTED: ";
inline constexpr const char* kUntrustedText = "Not used: ";  // the reason follows

}  // namespace velmora
