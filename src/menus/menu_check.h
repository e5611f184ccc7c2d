// velmora-check's core: a definition file loaded as the shell loads it, its findings printed.
#pragma once

#include <ostream>
#include <string>

namespace velmora {

// velmora-check's exit status.
inline constexpr int kCheckClean = 0;     // the shell loads the file without a message
inline constexpr int kCheckFindings = 1;  // it would show something, or end, or there is no file
inline constexpr int kCheckUsage = 2;     // the command line was not understood

// Loads menuFileName (a DOS name, from the current directory) exactly as the shell's
// LoadMenuFile does on a screen of screenRows rows, and writes to out each message the shell
// would show, with the line of the file it concerns where there is one, each line the loader
// passes over silently as a note, the text screen of a file that ends the program, and a
// summary. Lines begin with shownName. Returns kCheckClean when the shell would load the file
// without a message, kCheckFindings otherwise. Needs a machine (a headless one) and writes no file.
int CheckMenuFile(const std::string& menuFileName, const std::string& shownName, int screenRows,
                  std::ostream& out);

}  // namespace velmora
