// The menu definition file loader: Raw and the menu model from a .DEF file.
#pragma once

#include <string>

#include "menus/load_reporter.h"
#include "menus/menu_model.h"

namespace velmora {

// Loads path 3 + menuFileName into source and model (both rebuilt from scratch), telling report
// each problem as it goes, and asking it for another file or to end the run. Reads ScreenRows,
// the program paths and ResumeEnabled; may switch ResumeEnabled on and have report save the
// settings. currentMenu and restoredEntry are the resumed position, checked against the new
// tables. A DOS error pending on return means the file could not be read; the caller ends the
// program.
void LoadMenuFile(MenuModel& model, MenuSource& source, std::string& menuFileName, int& autoState,
                  int& currentMenu, int& restoredEntry, LoadReporter& report);

}  // namespace velmora
