// The options dialog: its 25 items filled from the settings, run, and copied back on OK.
#include "shell/options_dialog.h"

#include <cctype>
#include <string>

#include "console/text_utils.h"
#include "dialogic/dialogic.h"
#include "runwide/product.h"
#include "runwide/settings.h"

namespace velmora {

namespace {

const std::string kWindowTitle = kProductTitle + " Options Selection Menu";
constexpr int kPasswordWidth = 50;  // as the configuration file stores them
constexpr int kDefaultMinutes = 3;
constexpr int kMinMinutes = 1;
constexpr int kMaxMinutes = 99;

// Item numbers the copy-back reads.
constexpr int kMouseGroup = 2;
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

// Captions and their hot letters in the dialog's colours: text 112, hot letter 127.
constexpr int kTextColour = 112;
constexpr int kHotColour = 127;
// Cyan on cyan: neither the stored nor the typed password shows.
constexpr int kPasswordColour = 51;

DialogItem Window(int screenRows) {
  DialogItem w;
  w.Kind = ItemWindow;
  w.Height = 22;
  w.Width = 70;
  w.Style = -1;
  w.ColourA = -112;
  w.Colour = -112;
  w.ColourB = 112;
  w.CaptionColour = 113;
  w.Extra = int16_t(screenRows);
  w.Caption = kWindowTitle;
  return w;
}

DialogItem OptionGroup(const char* marks, int options, int value) {
  DialogItem g;
  g.Kind = ItemOptionGroup;
  g.Text = marks;
  g.Extra = int16_t(options);
  g.Colour = 112;
  g.ColourC = 126;
  g.ColourD = 116;
  g.Value = int16_t(value);
  return g;
}

DialogItem Label(int row, int col, const std::string& caption, int link, int option = 0) {
  DialogItem l;
  l.Kind = ItemLabel;
  l.Row = int16_t(row);
  l.Col = int16_t(col);
  l.Caption = caption;
  l.CaptionColour = kTextColour;
  l.HotColour = kHotColour;
  l.Link = int16_t(link);
  l.Extra = int16_t(option);
  return l;
}

DialogItem CheckBox(int row, int col, const char* caption, int value) {
  DialogItem c;
  c.Kind = ItemCheckBox;
  c.Row = int16_t(row);
  c.Col = int16_t(col);
  c.CaptionRow = int16_t(row);
  c.CaptionCol = int16_t(col + 4);
  c.Caption = caption;
  c.CaptionColour = kTextColour;
  c.HotColour = kHotColour;
  c.ColourA = 112;
  c.ColourC = 116;
  c.ColourD = 127;
  c.Value = int16_t(value);
  return c;
}

DialogItem TextField(int row, int col, int width, int colour, int maxLength,
                     const std::string& text) {
  DialogItem f;
  f.Kind = ItemTextField;
  f.Row = int16_t(row);
  f.Col = int16_t(col);
  f.Width = int16_t(width);
  f.Style = 1;
  f.ColourA = 112;
  f.Colour = int16_t(colour);
  f.MaxLength = int16_t(maxLength);
  f.Extra = int16_t(maxLength);
  f.CaptionColour = kTextColour;
  f.HotColour = kTextColour;
  f.Text = text;
  return f;
}

DialogItem PasswordField(int row, const std::string& password) {
  DialogItem f = TextField(row, 38, 30, kPasswordColour, kPasswordMaxLength, password);
  f.ColourC = kPasswordColour;
  return f;
}

DialogItem Button(int col, const char* caption, char result, bool isDefault) {
  DialogItem b;
  b.Kind = ItemButton;
  b.Row = 21;
  b.Col = int16_t(col);
  b.Caption = caption;
  b.Text = std::string(1, result);
  b.Value = isDefault ? -1 : 0;
  b.Colour = 112;
  b.HotColour = 127;
  b.ColourA = 112;
  b.ColourB = 127;
  b.ColourC = 7;
  return b;
}

std::string Divider() {
  return char(195) + std::string(68, char(196)) + char(180);
}

void Describe(DialogLevelItems& d, int screenRows) {
  const Settings& s = TheSettings();
  d.fill(DialogItem{});
  d[1] = Window(screenRows);
  d[2] = OptionGroup("2,3,3,3,4,3,5,3", 4, s.MouseMode);
  d[3] = Label(2, 7, "~Normal Mouse Support", kMouseGroup, 1);
  d[4] = Label(3, 7, "~Fast Mouse Motion", kMouseGroup, 2);
  d[5] = Label(4, 7, "~Very Fast Mouse Motion", kMouseGroup, 3);
  d[6] = Label(5, 7, "No ~Mouse Support", kMouseGroup, 4);
  d[7] = OptionGroup("2,33,3,33,4,33", 3, s.ScreenLines);
  d[8] = Label(2, 37, "Normal Screen Mode (~25 Lines)", kLinesGroup, 1);
  d[9] = Label(3, 37, "~43 Line EGA/VGA Screen Mode", kLinesGroup, 2);
  d[10] = Label(4, 37, "~50 Line VGA Screen Mode", kLinesGroup, 3);
  d[11] = CheckBox(5, 33, "Show ~Blanker Flag", s.BlankerFlag);
  d[12] = Label(6, 1, Divider(), 0);
  d[13] = CheckBox(7, 3, "Show Main Title ~Bar on the Top Row of the Screen", s.TitleBar);
  d[14] = CheckBox(8, 3, "Show ~Help Lines on the Bottom Row of the Screen", s.HelpLines);
  d[15] = CheckBox(9, 3, "Turn NumLock ~OFF On Entry to Velmora Menu System",
                   s.NumLockOffOnEntry);
  d[16] = CheckBox(10, 3, "~Resume Last State of Menus on Entry", s.ResumeEnabled);
  d[17] = TextField(11, 44, 24, 112, 3, " " + IntToText(s.BlankMinutes));
  d[17].ColourC = 15;
  d[18] = Label(12, 3, "Number of ~Minutes Before Blanking Screen", kMinutesField);
  d[19] = PasswordField(14, s.OptionsPassword);
  d[20] = Label(15, 3, "Password Required to Modify ~Options", kOptionsPasswordField);
  d[21] = PasswordField(17, s.ExitPassword);
  d[22] = Label(18, 3, "Password Required to E~xit to DOS", kExitPasswordField);
  d[23] = Button(15, "~OK", '\r', true);
  d[24] = Button(47, "~Cancel", '\x1b', false);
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
    if (c == '.' && scale == 0) {
      scale = 1;
    } else if (std::isdigit(uint8_t(c))) {
      if (scale == 0) {
        value = value * 10 + (c - '0');
      } else {
        scale /= 10;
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
  return minutes < kMinMinutes || minutes > kMaxMinutes ? kDefaultMinutes : minutes;
}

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
