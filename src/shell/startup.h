// Start-up and the command line, the display settings, the command-line help, the end.
#pragma once

#include <string>

namespace velmora {

// One pass of the shell for the given command tail; returns the exit code.
int ShellMain(std::string commandTail);

void ApplyDisplaySettings();
void CommandLineHelp();

// Prints a DEBUG progress line at the cursor when DebugMode is on.
void DebugProgress(const std::string& text);

}  // namespace velmora
