// Reading a batch file safely: one open, checked on its descriptor, read into lines.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// Opens the host file once without following a symbolic link and reads it only when the open
// file is a regular file owned by the user running the launcher and writable by nobody else:
// path 2 may be a shared directory, and a batch file there is code the launcher runs. The lines
// end with CR LF or LF; a Ctrl-Z ends the text. False and the reason when it may not be played.
bool ReadBatchFile(const std::string& hostPath, std::vector<std::string>& lines,
                   std::string& refusal);

// Splits a batch file's bytes into lines.
std::vector<std::string> BatchLines(const std::string& bytes);

}  // namespace velmora
