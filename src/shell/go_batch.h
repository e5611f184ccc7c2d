// Running a selection: the entry's action lines, then SHELL.BAT and TEMPVELM.BAT in path 2.
#pragma once

#include <string>

#include "dialogic/dialog_item.h"
#include "menus/menu_model.h"
#include "runwide/program_paths.h"

namespace velmora {

inline constexpr int kGoBatchRun = 0;       // run the chosen entry
inline constexpr int kGoBatchFarewell = 1;  // leaving to DOS

// GoBatch's result; the caller sets kGoBatchNoCommand before the call.
inline constexpr int kGoBatchWritten = -1;     // SHELL.BAT and TEMPVELM.BAT are written
inline constexpr int kGoBatchNoCommand = 0;    // the entry gave no command
inline constexpr int kGoBatchOtherFile = -2;   // it switched to the menu file menuFileName names
inline constexpr int kGoBatchAbandoned = -99;  // the user abandoned it

void GoBatch(int& autoState, const ProgramPaths& paths, std::string& menuFileName, const MenuSource& source,
             const std::string& selectionTitle, int& result, int mode, DialogItems& items, ListLines& lines);

}  // namespace velmora
