// The message, Yes/No and input boxes: their descriptions, run through the engine.
#include "dialogic/standard_boxes.h"

#include "console/screen.h"
#include "console/sound.h"
#include "console/text_utils.h"
#include "dialogic/dialog_window.h"
#include "dialogic/dialogic.h"
#include "dialogic/event_reader.h"
#include "platform/exit_codes.h"
#include "platform/program_end.h"

namespace velmora {

namespace {

constexpr int kBoxColour = 112;  // black on grey
constexpr int kBoxHighlight = 127;
constexpr int kSelectionColour = 7;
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

// The growing, shadowed, centred window with a separator that every standard box uses.
DialogItem BoxWindow(int height, int width, const std::string& title, int captionColour) {
  DialogItem w;
  w.Kind = ItemWindow;
  w.Style = -1;
  w.Height = int16_t(height);
  w.Width = int16_t(width);
  w.ColourA = -kBoxColour;
  w.Colour = -kBoxColour;
  w.ColourB = kBoxColour;
  w.Caption = title;
  w.CaptionColour = int16_t(captionColour);
  w.Extra = int16_t(ScreenRowsNow());
  return w;
}

DialogItem BoxField(int row, int col, int width, int colour, int captionColour, int hotColour,
                    const std::string& text, int maxLength) {
  DialogItem f;
  f.Kind = ItemTextField;
  f.Row = int16_t(row);
  f.Col = int16_t(col);
  f.Width = int16_t(width);
  f.Style = 1;
  f.ColourA = kBoxColour;
  f.Colour = int16_t(colour);
  f.ColourC = kSelectionColour;
  f.CaptionRow = 3;
  f.CaptionCol = 3;
  f.CaptionColour = int16_t(captionColour);
  f.HotColour = int16_t(hotColour);
  f.Text = text;
  f.MaxLength = int16_t(maxLength);
  return f;
}

DialogItem BoxButton(int row, int col, const std::string& caption, int colourA, bool isDefault,
                     const std::string& result) {
  DialogItem b;
  b.Kind = ItemButton;
  b.Row = int16_t(row);
  b.Col = int16_t(col);
  b.Caption = caption;
  b.Colour = kBoxColour;
  b.ColourA = int16_t(colourA);
  b.ColourB = kBoxHighlight;
  b.ColourC = kSelectionColour;
  b.HotColour = kBoxHighlight;
  b.Value = isDefault ? -1 : 0;
  b.Text = result;
  return b;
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
  level[1] = BoxWindow(9, width, title, 113);
  level[2] = BoxField(3, 5, f, kBoxColour, 115, kBoxColour, text, 72);
  level[3] = BoxButton(8, width / 2 - 2, "~OK", 116, true, kKeyEnter);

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
  (*described)[1] = BoxWindow(9, width, title, kBoxColour);
  (*described)[2] = BoxField(3, 5, length + 1, 113, kBoxColour, kBoxColour, text, 80);
  (*described)[3] = BoxButton(8, middle - 6, "~Yes", kBoxColour, true, kKeyEnter);
  (*described)[4] = BoxButton(8, middle + 9, "~No", kBoxColour, false, kKeyEsc);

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
  level[1] = BoxWindow(8, 60, "", kBoxColour);
  level[2] = BoxField(3, 2, 57, 113, kBoxColour, kBoxHighlight, initial, maxLength);
  DialogItem& label = level[3];
  label.Kind = ItemLabel;
  label.Row = 2;
  label.Col = 3;
  label.Caption = prompt.substr(0, 58);
  label.CaptionColour = kBoxColour;
  label.HotColour = kBoxColour;
  level[4] = BoxButton(7, 19, "~OK", kBoxColour, true, kKeyEnter);
  level[5] = BoxButton(7, 35, "~Cancel", kBoxColour, false, kKeyEsc);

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
