// velmora-dialogs: opens each standard box and one dialog with every kind of element, then
// prints what the user chose.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/mouse.h"
#include "console/screen.h"
#include "console/text_utils.h"
#include "dialogic/dialogic.h"
#include "platform/terminal/terminal.h"

namespace velmora {
namespace {

// Runs a message box, a yes/no box, an input box and a password box in turn, then a form described
// item by item. The boxes and the form work on one shared DialogItems, and the form is built in
// its level 1 just before it runs. Each answer is turned into a line of text as soon as its box
// returns. The lines are printed at the end, once the screen has been cleared.
constexpr int kDesktopAttr = 0x17;  // grey on blue
constexpr int kTitleAttr = 0x70;
constexpr char kDesktopChar = char(176);
constexpr const char* kTitle =
    " velmora-dialogs: every standard box, then a dialog with every kind";

constexpr int kGrey = 112;          // black on grey
constexpr int kGreyRed = 116;       // red on grey
constexpr int kGreyWhite = 127;     // white on grey
constexpr int kFieldColour = 0x1F;  // white on blue
constexpr int kSelection = 0x2F;    // white on green

const std::vector<std::string> kColours = {"Black", "Blue",  "Green", "Cyan",   "Red",    "Magenta",
                                           "Brown", "~Grey", "White", "Yellow", "Orange", "Violet"};
// Both lists of the form take their lines from one ListLines: the twelve colours at 0 to 11, the
// plain lines at 20 to 49. The ranges must not overlap, so the colours have room for eight more.
constexpr int kColourFirst = 0;
constexpr int kPlainFirst = 20;
constexpr int kPlainCount = 30;
const std::vector<std::string> kSpeeds = {"Slow", "Medium", "Fast"};

// These are the slot numbers of the form's items within its level, running from 1 to 15. They
// serve both to describe the items and to read the answers back. kCancel has to stay last, because
// DescribeForm blanks the slot after it.
enum Item {
  kWindow = 1,
  kName,
  kColour,
  kColourList,
  kOptionsBox,
  kSound,
  kAnimation,
  kSpeed,
  kSlow,
  kMedium,
  kFast,
  kDivider,
  kLineList,
  kOk,
  kCancel,
};

std::string KeyName(const std::string& key) {
  if (key == "\r") return "Enter";
  if (key == "\x1b") return "Esc";
  return key;
}

void PaintDesktop() {
  SetTextMode(25);
  for (int row = 1; row <= 25; ++row) WriteAt(std::string(80, kDesktopChar), row, 1, kDesktopAttr);
  std::string title = kTitle;
  title.resize(80, ' ');
  WriteAt(title, 1, 1, kTitleAttr);
}

// Resets slot n before filling it, so nothing from an earlier use of the level shows through. The
// helpers below take the item it returns, and Field and CheckBox work out caption places from the
// Row and Col set here.
DialogItem& Put(DialogLevelItems& level, int n, ItemKind kind, int row, int col) {
  DialogItem& it = level[n];
  it = DialogItem();
  it.Kind = kind;
  it.Row = int16_t(row);
  it.Col = int16_t(col);
  return it;
}

// The caption goes one row below the item's own Row: the name field has Row 2 and its caption row
// 3.
void Field(DialogItem& f, int width, int maxLength, const std::string& caption, int captionCol) {
  f.Width = int16_t(width);
  f.MaxLength = int16_t(maxLength);
  f.Style = 1;
  f.ColourA = kGrey;
  f.Colour = kFieldColour;
  f.ColourC = kSelection;
  f.Caption = caption;
  f.CaptionRow = int16_t(f.Row + 1);
  f.CaptionCol = int16_t(captionCol);
  f.CaptionColour = kGrey;
  f.HotColour = kGreyRed;
}

// A list box puts general fields to other uses: Width takes the number of columns, MaxLength the
// width of one, HotColour the gap between them, and Extra and LastLine the first and last index
// into the ListLines. Setting a hot colour here would therefore change the gap.
void List(DialogItem& l, int height, int columns, int width, int gap, int first, int last) {
  l.Height = int16_t(height);
  l.Width = int16_t(columns);
  l.MaxLength = int16_t(width);
  l.HotColour = int16_t(gap);
  l.Extra = int16_t(first);
  l.LastLine = int16_t(last);
  l.Value = 1;
  l.Colour = kGrey;
  l.ColourA = kGrey;
  l.ColourB = kGreyRed;
  l.ColourC = kFieldColour;
  l.ColourD = kGrey;
}

void CheckBox(DialogItem& c, const std::string& caption) {
  c.Caption = caption;
  c.CaptionRow = c.Row;
  // Leaves four columns for the box itself: Col 5 puts the caption at 9.
  c.CaptionCol = int16_t(c.Col + 4);
  c.CaptionColour = kGrey;
  c.HotColour = kGreyRed;
  c.ColourA = kGrey;
  c.ColourC = kGreyRed;
  c.ColourD = kGreyWhite;
}

// link is the slot of the option group the label belongs to and option its number there, counted
// from 1. A label that stands alone, such as the divider, passes 0 for both.
void Label(DialogItem& l, const std::string& caption, int link, int option) {
  l.Caption = caption;
  l.CaptionColour = kGrey;
  l.HotColour = kGreyRed;
  l.Link = int16_t(link);
  l.Extra = int16_t(option);
}

// result is the string KeyName later turns into a word: "\r" for OK and "\x1b" for Cancel. A Value
// of -1 marks the default button.
void Button(DialogItem& b, const std::string& caption, const std::string& result, bool isDefault) {
  b.Caption = caption;
  b.Text = result;
  b.Colour = kGrey;
  b.ColourA = kGrey;
  b.ColourB = kGreyWhite;
  b.ColourC = 7;
  b.HotColour = kGreyRed;
  b.Value = isDefault ? -1 : 0;
}

// The dialog with every kind of element, 70 x 21, centred.
void DescribeForm(DialogLevelItems& level) {
  DialogItem& w = Put(level, kWindow, ItemWindow, 0, 0);
  w.Height = 21;
  w.Width = 70;
  w.Style = -2;
  w.ColourA = -kGrey;
  w.Colour = kGrey;
  w.Caption = "Every kind of element";
  w.CaptionColour = kGreyWhite;
  w.Extra = 25;

  Field(Put(level, kName, ItemTextField, 2, 12), 30, 60, "~Name", 4);
  Field(Put(level, kColour, ItemTextField, 5, 12), 20, 20, "Co~lour", 4);
  DialogItem& colours = Put(level, kColourList, ItemListBox, 2, 46);
  // With twelve colours the last index is 0 + 12 - 1 = 11, so the range follows kColours when it
  // changes.
  List(colours, 6, 1, 18, 0, kColourFirst, kColourFirst + int(kColours.size()) - 1);
  colours.Style = 2;
  colours.Link = kColour;

  DialogItem& box = Put(level, kOptionsBox, ItemGroupBox, 9, 3);
  box.Height = 4;
  box.Width = 40;
  box.Style = 1;
  box.ColourB = kGrey;
  box.Caption = "Options";
  box.CaptionColour = kGrey;
  CheckBox(Put(level, kSound, ItemCheckBox, 10, 5), "~Sound");
  CheckBox(Put(level, kAnimation, ItemCheckBox, 11, 5), "~Animation");
  DialogItem& speed = Put(level, kSpeed, ItemOptionGroup, 0, 0);
  // Extra is the number of options, and Text holds a row and column for each: 10,25 then 11,25
  // then 12,25. The labels below sit on the same rows at column 29, so a moved option needs both
  // changed. Value 2 starts the group on Medium.
  speed.Extra = 3;
  speed.Value = 2;
  speed.Text = "10,25,11,25,12,25";
  speed.Colour = kGrey;
  speed.ColourC = kGreyRed;
  speed.ColourD = kGrey;
  Label(Put(level, kSlow, ItemLabel, 10, 29), "Sl~ow", kSpeed, 1);
  Label(Put(level, kMedium, ItemLabel, 11, 29), "~Medium", kSpeed, 2);
  Label(Put(level, kFast, ItemLabel, 12, 29), "~Fast", kSpeed, 3);
  Label(Put(level, kDivider, ItemLabel, 14, 1),
        std::string(1, char(195)) + std::string(68, char(196)) + std::string(1, char(180)), 0, 0);

  DialogItem& plain = Put(level, kLineList, ItemListBox, 15, 3);
  // Three columns of 12 with two gaps of 2 take up 40 columns, as wide as the options box. Three
  // rows show nine of the 30 lines at a time.
  List(plain, 3, 3, 12, 2, kPlainFirst, kPlainFirst + kPlainCount - 1);
  plain.Style = 3;
  Button(Put(level, kOk, ItemButton, 16, 54), "~OK", "\r", true);
  Button(Put(level, kCancel, ItemButton, 18, 54), "~Cancel", "\x1b", false);
  // Blanks slot 16, so that nothing left there by an earlier box can pass for part of the form. An
  // item numbered after kCancel would be wiped here.
  level[kCancel + 1] = DialogItem();
}

ListLines FormLines() {
  // 20 + 30 gives 50 lines, indexes 0 to 49; those from 12 to 19 stay empty and belong to neither
  // list.
  ListLines lines(kPlainFirst + kPlainCount);
  for (size_t i = 0; i < kColours.size(); ++i) lines[kColourFirst + i] = kColours[i];
  for (int i = 0; i < kPlainCount; ++i) lines[kPlainFirst + i] = "Line " + std::to_string(i + 1);
  return lines;
}

void Report(const std::vector<std::string>& lines) {
  SetColours(7, 0);
  ClearScreen();
  for (const std::string& line : lines) PrintText(line, true);
}

int DialogsMain() {
  PaintDesktop();
  int present = 0;
  MouseReset(present);
  MouseTextPointer(-2, -2);

  auto items = std::make_unique<DialogItems>();
  ListLines lines(51);
  // Filled after each box, because result, key and text are used again by the next one.
  std::vector<std::string> report;

  std::string result;
  MessageBox("velmora-dialogs", "A message box: Enter or Esc closes it.", result, *items, lines);
  report.push_back("message box: " + KeyName(result));

  int answer = 0, level = 0, action = 0, focus = 0;
  std::string question = "Go on to the input boxes?";
  YesNoBox(answer, *items, lines, "Yes or No", question, result, level, action, focus);
  report.push_back(std::string("yes/no box: ") + (answer ? "Yes" : "No"));

  std::string key, text;
  InputBox(key, "Type a line of text:", "", text, 50, *items, lines, false);
  report.push_back("input box: " + KeyName(key) + " \"" + text + "\"");
  InputBox(key, "Type a password (it does not show):", "", text, 20, *items, lines, true);
  // Just the length is reported, so the password does not appear on the screen.
  report.push_back("password box: " + KeyName(key) + ", " + std::to_string(text.size()) +
                   " characters");

  DescribeForm((*items)[1]);
  ListLines formLines = FormLines();
  // Both variables were already handed to the yes/no box, so they are set afresh for the form.
  action = DialogRunAndClose;
  focus = 1;
  RunDialog(*items, formLines, action, focus, result);
  // The items outlive the dialog, so what the user entered is read from the same slots that
  // described it.
  const DialogLevelItems& form = (*items)[1];
  report.push_back("form: " + KeyName(result));
  report.push_back("name: \"" + TrimText(form[kName].Text.Trimmed()) + "\"");
  report.push_back("colour: \"" + TrimText(form[kColour].Text.Trimmed()) + "\"");
  report.push_back(std::string("sound: ") + (form[kSound].Value ? "on" : "off"));
  report.push_back(std::string("animation: ") + (form[kAnimation].Value ? "on" : "off"));
  // kSpeeds counts from 0 and the group from 1: Value 2 gives index 1, "Medium". The clamp keeps
  // the index within the three names whatever the Value, 0 being shown as "Slow".
  int speed = std::clamp<int>(form[kSpeed].Value, 1, 3);
  report.push_back("speed: " + kSpeeds[speed - 1]);
  report.push_back("colour list: " + std::to_string(form[kColourList].Value));
  report.push_back("line list: " + std::to_string(form[kLineList].Value));

  Report(report);
  return 0;
}

}  // namespace
}  // namespace velmora

int main() {
  return velmora::RunOnTerminal("velmora-dialogs", velmora::DialogsMain);
}
