// The resume file VELMRES.FIL: the menu file, menu, entry and automatic state across a restart.
#pragma once

#include <string>

#include "dialogic/dialog_item.h"

namespace velmora {

// Start-up: sets menuFileName, autoState, currentMenu and restoredEntry from the file.
void ReadResumeFile(const std::string& resumeFileName, std::string& menuFileName, int& autoState,
                    int& currentMenu, int& restoredEntry, DialogItems& items, ListLines& lines);
// End of the run.
void WriteResumeFile(const std::string& resumeFileName, const std::string& menuFileName, int autoState,
                     int currentMenu, int currentEntry);

}  // namespace velmora
