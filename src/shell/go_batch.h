// Running a selection: the entry's action lines, then SHELL.BAT and TEMPVELM.BAT in path 2.
#pragma once

#include <string>

#include "dialogic/dialog_item.h"
#include "menus/menu_model.h"
#include "runwide/program_paths.h"

namespace velmora {

inline constexpr int kGoBatchRun = 0;       // run the chosen entry
inline constexpr int kGoBatchFarewell = 1;  // leaving to DOS

// result: the caller sets 0; -1 the batch files are written, 0 the entry gave no command, -99
// abandoned, -2 the entry switched to another menu file (menuFileName then names it).
void GoBatch(int& autoState, const ProgramPaths& paths, std::string& menuFileName, const MenuSource& source,
             const std::string& selectionTitle, int& result, int mode, DialogItems& items, ListLines& lines);

}  // namespace velmora
