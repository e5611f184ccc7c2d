// Small boxes of the file dialog: a message above one to three push buttons.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// One element of a box: the message (button false) or a push button, placed relative to the
// box's top-left corner. The first button is the default.
struct BoxItem {
  int row = 0;
  int col = 0;
  std::string text;
  bool button = false;
};

// Draws and runs a box whose top is the cursor row; the 1-based number of the button chosen, 0
// for Esc or a right click. Clears the pending DOS error.
int ButtonBox(const std::string& title, const std::vector<BoxItem>& items);
// A message with up to three buttons laid out around it (empty texts at the end are left out).
int ChoiceBox(const std::string& message, const std::string& button1, const std::string& button2 = "",
              const std::string& button3 = "");
// The message with an Ok button, in the middle of the screen.
void OkBox(const std::string& message);
// The pending DOS error: Retry/Cancel for device errors (1 Retry), "File Not Found.  Continue?"
// for 53 (99 Yes), the error text with Ok otherwise; 0 for every other answer.
int DosErrorBox();

}  // namespace velmora
