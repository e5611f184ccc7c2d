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

// Filled once by ReadPaths at start-up and only read afterwards.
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
// environment variables VELMORA, VELMTMP, VELMDEF, VELMHLP, VELMCNF and VELMDFT. A paths file of
// more than 50 lines or one that cannot be read ends the program through FatalExit. With
// debugMode the path test screen follows: a probe file created in each of paths 1 to 5.
void ReadPaths(ProgramPaths& paths, int debugMode);

// The DEBUG path test: for each of paths 1 to 5 a report whether a file can be created there,
// each followed by a wait for a key. The reports scroll up the cleared screen.
void PathTestScreen(const ProgramPaths& paths);

}  // namespace velmora
