// The file-load dialog: a typed name or pattern, or a drive, directory and file from a list.
#pragma once

#include <string>
#include <vector>

namespace velmora {

inline constexpr const char* kLoadNoFile = "LoadNoFile";

// Everything up to and including the last ":" or "\"; "" when there is none.
std::string DirPart(const std::string& name);
// Everything after that point.
std::string NamePart(const std::string& name);
// Completes a name with the drive and, when it names no directory, that drive's current one.
void FullPath(std::string& name);
// Builds the list for spec (made absolute in place): drive entries "[-A-]", "..", the
// subdirectories, then the matching files in lower case. entries[0] is unused; d receives the
// number of directory items. Non-zero when it gave up (a DOS error may be pending).
int ReadDirectoryList(int lastDrive, std::string& spec, std::vector<std::string>& entries, int& d, int& fileCount);

// Runs the dialog. result: the chosen file's full name, "" when cancelled, kLoadNoFile for Alt+N.
// spec: the starting pattern or name; on a normal finish the directory last shown followed by the
// pattern last used. The current drive and directory are left at the directory last shown.
void FileLoadDialog(const std::string& title, std::string& spec, std::string& result);

}  // namespace velmora
