// The two stops that explain themselves: a fatal error with its SYSTEM.HLP topic, and support.
#pragma once

#include <string>

#include "runwide/fatal_messages.h"

namespace velmora {

// Shows the message's SYSTEM.HLP topic (path 4, so the current directory before the paths are
// read), then the pending DOS error's detail on the cleared screen, deletes TempVelm.BAT in the
// current directory and ends the program with the error number as exit code, 99 when none was
// pending. The message gets a "%" in front when it has none. An empty message skips the topic and
// the detail. Ends by throwing ProgramEnd.
[[noreturn]] void FatalExit(std::string& message);
// As above, with the SYSTEM.HLP topic named apart from the message: for a message that carries a
// name only this run knows, such as a file name with its path.
[[noreturn]] void FatalExit(std::string& message, std::string topic);

// Shows the box that refuses a file (kUntrustedTitle, kUntrustedText) for fileName and reason, then ends through FatalExit(message) with the
// refusal's error (75) pending, as for a file that cannot be read.
[[noreturn]] void RefuseUntrustedFile(const std::string& fileName, const std::string& reason,
                                      std::string& message);

// Prints the support text at the cursor and sets exit code 1; the caller then ends the program.
void SupportScreen();

}  // namespace velmora
