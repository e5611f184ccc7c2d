// The message, Yes/No and input boxes: their descriptions, run through the engine.
#include "dialogic/standard_boxes.h"

#include "console/screen.h"
#include "console/sound.h"
#include "console/text_utils.h"
#include "dialogic/dialog_window.h"
#include "dialogic/dialogic.h"
#include "dialogic/event_reader.h"
#include "dialogic/item_builders.h"
#include "platform/exit_codes.h"
#include "platform/program_end.h"

namespace velmora {

namespace {

constexpr int kBoxColour = kDialogGrey;
constexpr int kTitleColour = kDialogBlue;
constexpr int kTextColour = kDialogBlue;
constexpr int kHiddenColour = 51;  // cyan on cyan: typed text is invisible
constexpr std::string_view kNoWidthText = "Fatal error: Text has no width...";

// The box fills the level the engine opens next, so a box opened from inside a dialog nests.
// With every level in use there is no room: the engine beeps and the box counts as cancelled.
DialogLevelItems* FreshLevel(DialogItems& items) {
  if (DialogLevelOpen() >= kDialogLevels) {
    RefusalBeep();
    return nullptr;
  }
  DialogLevelItems& level = items[DialogLevelOpen() + 1];
  level.fill(DialogItem());
  return &level;
}

std::string Blanks(int n) {
  return std::string(std::max(n, 0), ' ');
}

// A text that has no width to show in cannot make a box: the program is broken, so it stops.
[[noreturn]] void FatalNoWidth() {
  PlaySound(kTuneAttention);
  PrintText(kNoWidthText, true);
  throw ProgramEnd{kExitFatalNoError};
}

}  // namespace

void MessageBox(const std::string& title, const std::string& message, std::string& result,
                DialogItems& items, ListLines& lines) {
  std::string text = message;
  if (text.size() < title.size() + 1) text = Blanks(5) + text + Blanks(5);
  text = Blanks(2) + text + Blanks(2);
  int f = std::min(int(text.size()) + 1, 68);
  if (f <= 0) FatalNoWidth();
  int width = f + 9;

  DialogLevelItems* described = FreshLevel(items);
  if (!described) {
    result = kKeyEsc;
    return;
  }
  DialogLevelItems& level = *described;
  level[1] = WindowItem(9, width, title, kTitleColour, ScreenRowsNow());
  level[2] = TextFieldItem(3, 5, f, 72, text, kBoxColour, kDialogPressed);
  level[3] = ButtonItem(8, width / 2 - 2, "~OK", kKeyEnter, true, kDialogRed);

  int action = DialogRunAndClose, focus = 3;
  RunDialog(items, lines, action, focus, result);
}

void YesNoBox(int& answer, DialogItems& items, ListLines& lines, const std::string& title,
              std::string& question, std::string& result, int& level, int& action, int& focus) {
  level = DialogLevelOpen() + 1;
  action = DialogRunAndClose;
  focus = 3;
  int n = int(question.size());
  if (n == 0) FatalNoWidth();
  int pad = n < 24 ? (24 - n) / 2 + 4 : 2;
  std::string text = question.substr(0, 70);
  text = Blanks(pad) + text + Blanks(pad);
  // Up to 66 characters the window fits the screen; a longer question keeps the widest window
  // and can be scrolled by tabbing into its field.
  int length = std::min(n + 2 * pad, 70);
  int width = length + 10;
  int middle = width / 2 - 4;

  DialogLevelItems* described = FreshLevel(items);
  if (!described) {
    answer = 0;
    result = kKeyEsc;
    question.clear();
    return;
  }
  DialogLevelItems& box = *described;
  box[1] = WindowItem(9, width, title, kBoxColour, ScreenRowsNow());
  box[2] = TextFieldItem(3, 5, length + 1, 80, text, kTextColour, kDialogPressed);
  box[3] = ButtonItem(8, middle - 6, "~Yes", kKeyEnter, true, kBoxColour);
  box[4] = ButtonItem(8, middle + 9, "~No", kKeyEsc, false, kBoxColour);

  RunDialog(items, lines, action, focus, result);
  answer = result == kKeyEnter ? -1 : 0;
  question.clear();
}

void InputBox(std::string& key, const std::string& prompt, const std::string& initial,
              std::string& text, int maxLength, DialogItems& items, ListLines& lines, bool hidden) {
  DialogLevelItems* described = FreshLevel(items);
  if (!described) {
    key = kKeyEsc;
    text = TrimText(initial);
    return;
  }
  DialogLevelItems& level = *described;
  level[1] = WindowItem(8, 60, "", kBoxColour, ScreenRowsNow());
  level[2] = TextFieldItem(3, 2, 57, maxLength, initial, kTextColour, kDialogPressed);
  level[3] = LabelItem(2, 3, prompt.substr(0, 58), kBoxColour);
  level[4] = ButtonItem(7, 19, "~OK", kKeyEnter, true, kBoxColour);
  level[5] = ButtonItem(7, 35, "~Cancel", kKeyEsc, false, kBoxColour);

  int action = DialogOpen, focus = 1;
  std::string result;
  RunDialog(items, lines, action, focus, result);
  DialogItem& field = items[DialogLevelOpen()][2];
  field.Colour = int16_t(hidden ? kHiddenColour : kBoxColour);
  // A selected initial text would show in the selection colour: hidden text stays hidden.
  if (hidden) field.ColourC = kHiddenColour;
  do {
    action = DialogStep;
    RunDialog(items, lines, action, focus, result);
  } while (!(action == DialogStepNotable && (result == kKeyEnter || result == kKeyEsc)));
  key = result;
  action = DialogClose;
  RunDialog(items, lines, action, focus, result);
  text = TrimText(field.Text.Trimmed());
  // A typed secret does not outlive the box in the caller's description array.
  if (hidden) field.Text = std::string(kTextSize, ' ');
}

}  // namespace velmora
