// The fatal messages: each is also a topic of SYSTEM.HLP ("%" followed by the message).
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

}  // namespace velmora
