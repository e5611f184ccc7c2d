// The two stops that explain themselves: a fatal error with its SYSTEM.HLP topic, and support.
#pragma once

#include <string>

namespace velmora {

// The fatal messages: each is also a topic of SYSTEM.HLP ("%" followed by the message).
inline constexpr const char* kFatalInitialization = "Error On Initialization";
inline constexpr const char* kFatalPathsFile = "PATHS.USR Fatal Error";
inline constexpr const char* kFatalShellBat = "Shell.BAT Creation Error";
inline constexpr const char* kFatalTempVelmBat = "TempVelm.BAT Creation Error";
inline constexpr const char* kFatalNoDefinitionFile = "Definition File Unspecified";
inline constexpr const char* kFatalConfigFile = "Error Handling VELMORA.CNF";
// Follows the configuration file's name.
inline constexpr const char* kFatalConfigUpgrade = " FATAL ERROR: CnfUpgrade() FOpen()";

// Shows the message's SYSTEM.HLP topic (path 4, so the current directory before the paths are
// read), then the pending DOS error's detail on the cleared screen, deletes TempVelm.BAT in the
// current directory and ends the program with the error number as exit code, 99 when none was
// pending. The message gets a "%" in front when it has none. An empty message skips the topic and
// the detail. Ends by throwing ProgramEnd.
[[noreturn]] void FatalExit(std::string& message);
// As above, with the SYSTEM.HLP topic named apart from the message: for a message that carries a
// name only this run knows, such as a file name with its path.
[[noreturn]] void FatalExit(std::string& message, std::string topic);

// The box that refuses a file that decides what runs (the paths file, a menu file, the
// configuration) when someone else could have written it: the file's name follows the title.
inline constexpr const char* kUntrustedTitle = "FILE NOT TRUSTED: ";
inline constexpr const char* kUntrustedText = "Not used: ";  // the reason follows
// Shows that box for fileName and reason, then ends through FatalExit(message) with the
// refusal's error (75) pending, as for a file that cannot be read.
[[noreturn]] void RefuseUntrustedFile(const std::string& fileName, const std::string& reason,
                                      std::string& message);

// Prints the support text at the cursor and sets exit code 1; the caller then ends the program.
void SupportScreen();

}  // namespace velmora
