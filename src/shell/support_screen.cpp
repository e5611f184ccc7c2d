// The support screen: where to get help, printed before the orderly stops that need it.
#include <string>

#include "console/dos_services.h"
#include "console/screen.h"
#include "platform/exit_codes.h"
#include "shell/fatal_exit.h"

namespace velmora {

namespace {

// Prints the support text line by line at the cursor, from a blank line and a title to a closing
// rule, then sets the exit code for a stopped run. It neither clears the screen nor ends the
// program; both are left to the caller.
constexpr int kRuleLength = 75;

constexpr const char* kSupportTitle = " Velmora Technical Support";
// Each string is one screen line. The longest has 79 characters and still fits an 80-column row.
constexpr const char* kContactLines[] = {
    " Read the README file that comes with Velmora first: it describes the programs,",
    " the environment variables and the files the shell uses.",
    " Report faults and ask questions in the Velmora project's issue tracker. Say",
    " what you did, what you saw, and which menu file and help files were in use.",
};
constexpr const char* kMakerLine =
    " The Velmora project - support through its README and issue tracker";
constexpr const char* kClosingLines[] = {
    " Don't forget the TROUBLESHOOTING section of the documentation.... many ",
    " odd situations are addressed and solutions offered there.",
};

}  // namespace

void SupportScreen() {
  const std::string rule(kRuleLength, '-');
  PrintText("", true);
  PrintText(kSupportTitle, true);
  PrintText(rule, true);
  for (const char* line : kContactLines) PrintText(line, true);
  PrintText("", true);
  PrintText(kMakerLine, true);
  PrintText("", true);
  for (const char* line : kClosingLines) PrintText(line, true);
  PrintText(rule, true);
  SetExitCode(kExitStopped);
}

}  // namespace velmora
