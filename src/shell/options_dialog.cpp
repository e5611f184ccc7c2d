// The options dialog: its 25 items filled from the settings, run, and copied back on OK.
#include "shell/options_dialog.h"

#include <cctype>
#include <string>

#include "console/text_utils.h"
#include "dialogic/dialogic.h"
#include "dialogic/item_builders.h"
#include "runwide/product.h"
#include "runwide/settings.h"

namespace velmora {

namespace {

// Builds the options form in level 1 of the caller's items from TheSettings(), has RunDialog work
// on it in place, and copies the values back when the result is the one given to the OK button.
// Describe fills the slots by plain index and RunOptionsDialog reads them through the item
// constants, so the two must be renumbered together. Choices and check boxes are copied back
// unchanged, while the typed text goes through MinutesFrom or PasswordFrom first.
const std::string kWindowTitle = kProductTitle + " Options Selection Menu";
constexpr int kPasswordWidth = 50;  // as the configuration file stores them
constexpr int kDefaultMinutes = 3;
constexpr int kMinMinutes = 1;
constexpr int kMaxMinutes = 99;

// Item numbers the copy-back reads.
constexpr int kMouseGroup = 2;
// Also passed as the link that ties labels 8 to 10 to their group, so a wrong number here would
// affect both the labels and the copy-back.
constexpr int kLinesGroup = 7;
constexpr int kBlankerFlagBox = 11;
constexpr int kTitleBarBox = 13;
constexpr int kHelpLinesBox = 14;
constexpr int kNumLockBox = 15;
constexpr int kResumeBox = 16;
constexpr int kMinutesField = 17;
constexpr int kOptionsPasswordField = 19;
constexpr int kExitPasswordField = 21;
constexpr int kEndOfItems = 25;

constexpr int kTitleColour = kDialogBlue;
constexpr int kMinutesSelection = 15;  // white on black
constexpr int kPasswordColour = 51;    // cyan on cyan: neither password shows, stored or typed

DialogItem Label(int row, int col, const std::string& caption, int link, int option = 0) {
  return LabelItem(row, col, caption, kDialogWhite, link, option);
}

// Takes the same colour for both colour arguments, so the text stays hidden whichever of the two
// is in use.
DialogItem PasswordField(int row, const std::string& password) {
  return TextFieldItem(row, 38, 30, kPasswordMaxLength, password, kPasswordColour, kPasswordColour);
}

// The result is a one-character string; RunOptionsDialog compares against it to tell OK from the
// other ends.
DialogItem Button(int col, const char* caption, char result, bool isDefault) {
  return ButtonItem(21, col, caption, std::string(1, result), isDefault, kDialogGrey);
}

// 1 + 68 + 1 = 70 characters, the same 70 that WindowItem is given; change both together.
std::string Divider() {
  return char(195) + std::string(68, char(196)) + char(180);
}

// Clears the whole level first, so nothing from a dialog described there earlier survives in a
// slot.
void Describe(DialogLevelItems& d, int screenRows) {
  const Settings& s = TheSettings();
  d.fill(DialogItem{});
  d[1] = WindowItem(22, 70, kWindowTitle, kTitleColour, screenRows);
  // One row and column pair per choice: 2,3 then 3,3 then 4,3 then 5,3, matching the rows of the
  // four labels below, whose last argument is the choice number.
  d[2] = OptionGroupItem("2,3,3,3,4,3,5,3", 4, s.MouseMode);
  d[3] = Label(2, 7, "~Normal Mouse Support", kMouseGroup, 1);
  d[4] = Label(3, 7, "~Fast Mouse Motion", kMouseGroup, 2);
  d[5] = Label(4, 7, "~Very Fast Mouse Motion", kMouseGroup, 3);
  d[6] = Label(5, 7, "No ~Mouse Support", kMouseGroup, 4);
  d[7] = OptionGroupItem("2,33,3,33,4,33", 3, s.ScreenLines);
  d[8] = Label(2, 37, "Normal Screen Mode (~25 Lines)", kLinesGroup, 1);
  d[9] = Label(3, 37, "~43 Line EGA/VGA Screen Mode", kLinesGroup, 2);
  d[10] = Label(4, 37, "~50 Line VGA Screen Mode", kLinesGroup, 3);
  d[11] = CheckBoxItem(5, 33, "Show ~Blanker Flag", s.BlankerFlag);
  d[12] = Label(6, 1, Divider(), 0);
  d[13] = CheckBoxItem(7, 3, "Show Main Title ~Bar on the Top Row of the Screen", s.TitleBar);
  d[14] = CheckBoxItem(8, 3, "Show ~Help Lines on the Bottom Row of the Screen", s.HelpLines);
  d[15] =
      CheckBoxItem(9, 3, "Turn NumLock ~OFF On Entry to Velmora Menu System", s.NumLockOffOnEntry);
  d[16] = CheckBoxItem(10, 3, "~Resume Last State of Menus on Entry", s.ResumeEnabled);
  // The blank put in front, as in " 15", is dropped again by Trimmed() in the copy-back.
  d[17] =
      TextFieldItem(11, 44, 24, 3, " " + IntToText(s.BlankMinutes), kDialogGrey, kMinutesSelection);
  d[18] = Label(12, 3, "Number of ~Minutes Before Blanking Screen", kMinutesField);
  d[19] = PasswordField(14, s.OptionsPassword);
  d[20] = Label(15, 3, "Password Required to Modify ~Options", kOptionsPasswordField);
  d[21] = PasswordField(17, s.ExitPassword);
  d[22] = Label(18, 3, "Password Required to E~xit to DOS", kExitPasswordField);
  d[23] = Button(15, "~OK", '\r', true);
  d[24] = Button(47, "~Cancel", '\x1b', false);
  // Must stay right behind the last real item; adding an item means moving this number too.
  d[kEndOfItems].Kind = ItemEnd;
}

// A number as a BASIC VAL reads it: leading blanks, a sign, digits (blanks between them
// skipped), a decimal point and its fraction; 0 when no digit comes first.
double ReadDecimal(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  double sign = 1;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) sign = text[i++] == '-' ? -1 : 1;
  double value = 0, scale = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') continue;
    // scale doubles as the state: 0 before the point, 1 just after it, then 0.1, 0.01 and so on. A
    // second point therefore ends the number.
    if (c == '.' && scale == 0) {
      scale = 1;
    } else if (std::isdigit(uint8_t(c))) {
      if (scale == 0) {
        value = value * 10 + (c - '0');
      } else {
        scale /= 10;
        // For "2.5" value is 2, scale drops from 1 to 0.1, and 5 * 0.1 makes it 2.5.
        value += (c - '0') * scale;
      }
    } else {
      break;
    }
  }
  return sign * value;
}

// The nearest whole number of minutes (halves to the even one, as the conversion always did);
// outside 1 to 99 the default.
int MinutesFrom(const std::string& text) {
  const int minutes = RoundHalfEven(ReadDecimal(text));
  // Out of range is not clamped: "100" gives 3, not 99. Rounding comes first, so "99.5" becomes
  // 100 and also gives 3, as does an empty field, read as 0.
  return minutes < kMinMinutes || minutes > kMaxMinutes ? kDefaultMinutes : minutes;
}

// Brings the text to exactly kPasswordWidth characters: "ABC" gets 47 blanks behind it, and an
// empty field becomes 50 blanks.
std::string PasswordFrom(const DialogItem& field) {
  std::string password = field.Text.Trimmed();
  password.resize(kPasswordWidth, ' ');
  return password;
}

}  // namespace

void RunOptionsDialog(DialogItems& items, ListLines& lines, int screenRows) {
  DialogLevelItems& d = items[1];
  Describe(d, screenRows);

  int action = DialogRunAndClose, focus = 0;
  std::string result;
  RunDialog(items, lines, action, focus, result);
  // Must come before the first write to the settings, so that any other end leaves them untouched.
  if (result != "\r") return;

  Settings& s = TheSettings();
  s.MouseMode = d[kMouseGroup].Value;
  s.ScreenLines = d[kLinesGroup].Value;
  s.BlankerFlag = d[kBlankerFlagBox].Value;
  s.TitleBar = d[kTitleBarBox].Value;
  s.HelpLines = d[kHelpLinesBox].Value;
  s.NumLockOffOnEntry = d[kNumLockBox].Value;
  s.ResumeEnabled = d[kResumeBox].Value;
  s.BlankMinutes = MinutesFrom(d[kMinutesField].Text.Trimmed());
  s.OptionsPassword = PasswordFrom(d[kOptionsPasswordField]);
  s.ExitPassword = PasswordFrom(d[kExitPasswordField]);
}

}  // namespace velmora
