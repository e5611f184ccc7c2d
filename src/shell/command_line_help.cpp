// The command-line help screen shown for the HELP word.
#include <string>

#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "runwide/product.h"
#include "shell/startup.h"

namespace velmora {

namespace {

const std::string kRule(73, '-');
const std::string kHeading = std::string(18, ' ') + kProductTitle + " Command Line Options";
// The c_str() pointers need kHeading and kRule defined above this table, as one file's objects are
// initialised in order, and left unchanged afterwards.
const char* const kHelpLines[] = {
    kHeading.c_str(),
    kRule.c_str(),
    " DEBUG       - Enable comment on entry for debugging",
    " CANCEL      - Reset the RESUME file and ignore contents",
    "",
    " HELP        - This screen.",
    "",
    kRule.c_str(),
};
constexpr const char* kHelpPrompt = "                 <Press Any Key or Click Mouse Button>";

}  // namespace

void CommandLineHelp() {
  MouseHide();
  ClearScreen();
  for (const char* line : kHelpLines) PrintText(line, true);
  PrintText(kHelpPrompt, false);
  // Keyboard and mouse are polled in turn, because a blocking read of one would miss the other.
  for (;;) {
    if (PeekKey() != 0) {
      // The key is taken and its value dropped, so that it does not answer a later read.
      ReadKey();
      break;
    }
    int x, y, buttons;
    MouseState(x, y, buttons);
    if (buttons != 0) break;
  }
  ClearScreen();
  MouseShow();
}

}  // namespace velmora
