// velmora-check's core: a definition file loaded as the shell loads it, its findings printed.
#pragma once

#include <ostream>
#include <string>

namespace velmora {

// Loads menuFileName (a DOS name, from the current directory) exactly as the shell's
// LoadMenuFile does on a screen of screenRows rows, and writes to out each message the shell
// would show, with the line of the file it concerns where there is one, each line the loader
// passes over silently as a note, the text screen of a file that ends the program, and a
// summary. Lines begin with shownName. Returns 0 when the shell would load the file without a
// message, 1 otherwise. Needs a machine (a headless one) and writes no file.
int CheckMenuFile(const std::string& menuFileName, const std::string& shownName, int screenRows,
                  std::ostream& out);

}  // namespace velmora
