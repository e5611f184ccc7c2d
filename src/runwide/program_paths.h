// Where the shell's files live: the program paths from PATHS.USR or the environment.
#pragma once

#include <array>
#include <string>

#include "platform/per_run.h"

namespace velmora {

// Paths 1 to 5 are empty (the current directory) or end with a backslash, so a file name is
// simply appended; path 6 is a file name. Index 0 is not used.
inline constexpr int kPathMaster = 1;       // default for paths 2 to 5
inline constexpr int kPathTemporary = 2;    // SHELL.BAT, TEMPVELM.BAT, VELMRES.FIL
inline constexpr int kPathDefinitions = 3;  // *.DEF
inline constexpr int kPathHelp = 4;         // VELMORA.HLP, SYSTEM.HLP
inline constexpr int kPathConfig = 5;       // VELMORA.CNF
inline constexpr int kPathStartMenu = 6;    // the menu file to load at start-up

// The files the shell writes into path 2 for the launcher.
inline constexpr const char* kCommandBatchName = "SHELL.BAT";   // the entry's commands
inline constexpr const char* kCallBatchName = "TEMPVELM.BAT";   // the one line that calls it

struct ProgramPaths {
  std::array<std::string, 7> path;
  std::string& operator[](int n) { return path[size_t(n)]; }
  const std::string& operator[](int n) const { return path[size_t(n)]; }
};

// Filled once at start-up and only read afterwards.
inline ProgramPaths& TheProgramPaths() {
  return PerRun<ProgramPaths>();
}

// Where a menu file of that name is: path 3 in front of a name that is not a full DOS path
// (drive and root), such as the one picked in the file-load dialog.
std::string MenuFilePath(const ProgramPaths& paths, const std::string& menuFileName);

// The paths file in the current directory, one line per setting, at most this many lines.
inline constexpr const char* kPathsFileName = "PATHS.USR";
inline constexpr int kMaxPathsFileLines = 50;

// Fills paths from PATHS.USR in the current directory or, when there is none, from the
// environment variables VELMORA, VELMTMP, VELMDEF, VELMHLP, VELMCNF and VELMDFT. False for a
// paths file of more than 50 lines or one that cannot be read (its DOS error pending, if any):
// the caller decides how the run ends. A file someone else could have written is not read:
// false, error 75 pending and why in distrust.
bool ReadProgramPaths(ProgramPaths& paths, std::string& distrust);

}  // namespace velmora
