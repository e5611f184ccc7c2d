// The program paths at start-up: read, or the run ends; and DEBUG's test of each path.
#pragma once

#include "runwide/program_paths.h"

namespace velmora {

// Fills paths as ReadProgramPaths does; a paths file that cannot be used ends the program through
// FatalExit, one that is not trusted after the box that refuses it. With debugMode the path test screen follows: a probe file created in each of paths
// 1 to 5.
void ReadPaths(ProgramPaths& paths, bool debugMode);

// The DEBUG path test: for each of paths 1 to 5 a report whether a file can be created there,
// each followed by a wait for a key. The reports scroll up the cleared screen.
void PathTestScreen(const ProgramPaths& paths);

}  // namespace velmora
