// What the environment chooses for a run on the terminal: the display adapter and the sound.
#pragma once

#include <string>

#include "platform/machine.h"

namespace velmora {

// VELMADAPTER names any adapter; without it a terminal with colours gets a VGA and one without
// (or NO_COLOR set) a monochrome adapter. A value that names no adapter leaves the default and
// sets warning to a line for standard error. Null pointers are unset variables.
Adapter ChooseAdapter(const char* velmadapter, const char* noColor, bool terminalHasColours,
                      std::string& warning);

// VELMSOUND=off silences the speaker.
bool SoundWanted(const char* velmsound);

}  // namespace velmora
