// ReadProgramPaths: the program paths from the paths file or the environment, completed with
// backslashes.
#include "runwide/program_paths.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/dos_services.h"
#include "console/text_utils.h"
#include "runwide/text_file.h"

namespace velmora {

namespace {

// The name of each path, in the paths file and in the environment, by path number.
constexpr const char* kPathNames[7] = {"",        "VELMORA", "VELMTMP", "VELMDEF",
                                       "VELMHLP", "VELMCNF", "VELMDFT"};
constexpr char kCommentMark = '\'';

// Blanks and tabs around the words of a line do not count.
std::string Trimmed(std::string_view text) {
  return TrimText(text, " \t");
}

// "/srv/menus": a folder of the host rather than a DOS path.
bool IsHostPath(const std::string& path) {
  return !path.empty() && path[0] == '/';
}

void ApplyPathsLine(ProgramPaths& paths, const std::string& raw) {
  std::string line = Trimmed(raw);
  const size_t comment = line.find(kCommentMark);
  if (comment != std::string::npos) line = Trimmed(line.substr(0, comment));
  if (line.empty()) return;
  std::string upper = line;
  UpperInPlace(upper);
  for (int n = kPathMaster; n <= kPathStartMenu; ++n) {
    if (upper.rfind(kPathNames[n], 0) != 0) continue;
    const size_t equals = upper.find('=');
    paths[n] = equals == std::string::npos ? upper : Trimmed(upper.substr(equals + 1));
    // A host path keeps its letter case: host names are not DOS names.
    if (equals != std::string::npos && IsHostPath(Trimmed(line.substr(equals + 1))))
      paths[n] = Trimmed(line.substr(equals + 1));
    return;
  }
}

bool ReadPathsFile(ProgramPaths& paths, std::string& distrust) {
  // The paths file names the menus, and so the commands: another user's must not choose them.
  const int count = CountTrustedFileLines(kPathsFileName, distrust);
  // An empty file counts as unreadable too: the line counter reports it as an error.
  if (DosErrorFlag() || count > kMaxPathsFileLines) return false;
  std::vector<std::string> lines(size_t(count) + 1);
  if (count > 0) ReadFileLines(&lines[1], count);
  if (DosErrorFlag()) return false;
  // In file order, so a later line for the same name wins.
  for (int n = 1; n <= count; ++n) ApplyPathsLine(paths, lines[size_t(n)]);
  return true;
}

void ReadPathsEnvironment(ProgramPaths& paths) {
  for (int n = kPathMaster; n <= kPathStartMenu; ++n) {
    const char* value = std::getenv(kPathNames[n]);
    paths[n] = value ? value : "";  // taken as given: neither trimmed nor upper-cased
  }
}

void CompletePaths(ProgramPaths& paths) {
  for (int n = kPathMaster; n <= kPathConfig; ++n) {
    std::string& path = paths[n];
    // A host folder becomes the DOS path of the drive that holds it; outside every drive it is
    // left as written and then reads as missing.
    if (IsHostPath(path)) {
      const std::string dos = DosPathOfHost(path);
      if (!dos.empty()) path = dos;
    }
    if (path.empty() && n != kPathMaster) path = paths[kPathMaster];
    if (!path.empty() && path.back() != '\\') path += '\\';
  }
  // The start-up menu file may be a host file too: its DOS name, which path 3 stays off.
  std::string& startMenu = paths[kPathStartMenu];
  if (IsHostPath(startMenu)) {
    const std::string dos = DosPathOfHost(startMenu);
    if (!dos.empty()) startMenu = dos;
  }
}

}  // namespace

std::string MenuFilePath(const ProgramPaths& paths, const std::string& menuFileName) {
  const bool full = menuFileName.size() >= 3 && menuFileName[1] == ':' &&
                    (menuFileName[2] == '\\' || menuFileName[2] == '/');
  return full ? menuFileName : paths[kPathDefinitions] + menuFileName;
}

bool ReadProgramPaths(ProgramPaths& paths, std::string& distrust) {
  distrust.clear();
  paths = ProgramPaths{};
  if (FileExists(kPathsFileName)) {
    if (!ReadPathsFile(paths, distrust)) return false;
  } else {
    ReadPathsEnvironment(paths);
  }
  CompletePaths(paths);
  return true;
}

}  // namespace velmora
