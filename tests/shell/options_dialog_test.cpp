// The options dialog: its layout, the minutes rule, OK and Cancel, passwords, the option groups.
#include "shell/options_dialog.h"

#include <string>
#include <vector>

#include "console/screen.h"
#include "dialogic/dialog_fixture.h"
#include "runwide/settings.h"

namespace velmora {
namespace {

// Keys are queued before Run, which blocks until the dialog closes; WhenIdle hooks look at the
// screen while it is open. What the dialog took over is read from TheSettings() afterwards.
class OptionsDialogTest : public DialogTest {
 protected:
  void Tabs(int n) {
    for (int i = 0; i < n; ++i) host().Key(CharKey('\t'));
  }
  void Run(int rows = 25) { RunOptionsDialog(*items, lines, rows); }
  static std::string Padded(const std::string& password) {
    // Settings hold passwords filled with blanks to 50 characters: "oldpass" gets 43. The password
    // must not be longer than 50, as the subtraction is unsigned.
    return password + std::string(50 - password.size(), ' ');
  }
};

// From the first item (the mouse group), Tab reaches the lines group, the five check boxes, the
// minutes field and the two password fields in this many steps.
constexpr int kTabsToMinutes = 7;
// A group counts as one stop: the lines group, five check boxes and the minutes field make 7, and
// each password field adds one.
constexpr int kTabsToOptionsPassword = 8;
constexpr int kTabsToExitPassword = 9;

TEST_F(OptionsDialogTest, DrawnFromTheSettings) {
  // The modes count from 1 and pick the line with the dot: 3 is the third mouse line, 2 the second
  // screen line. Flags are -1 for on and 0 for off.
  TheSettings().MouseMode = 3;
  TheSettings().ScreenLines = 2;
  TheSettings().TitleBar = -1;
  TheSettings().BlankMinutes = 7;
  TheSettings().OptionsPassword = Padded("hidden");
  // One element more than the 25 rows and 80 columns, so both can be indexed from 1. The strings
  // in `shown` still count from 0.
  std::vector<std::string> shown(26);
  std::vector<int> passwordAttrs(81);
  const std::string top = Text(1, 1, 80);
  // The screen is copied while the dialog waits, since Esc takes the window away before Run
  // returns.
  host().WhenIdle([&] {
    for (int row = 1; row <= 25; ++row) shown[size_t(row)] = Text(row, 1, 80);
    for (int col = 1; col <= 80; ++col) passwordAttrs[size_t(col)] = Attr(16, col);
    host().Key(CharKey(27));
  });
  Run();
  // The window is centred: 70 columns from column 6, 22 rows from row 2; captions as the user
  // reads them, relative to the window (row 1, column 1 = its top-left corner).
  struct Caption {
    int row, col;
    std::string text;
  } captions[] = {
      {1, 17, " Velmora v2.40 Options Selection Menu "},
      {2, 3, "( ) Normal Mouse Support"},
      {3, 3, "( ) Fast Mouse Motion"},
      {4, 3, std::string("(") + char(7) + ") Very Fast Mouse Motion"},
      {5, 3, "( ) No Mouse Support"},
      {2, 33, "( ) Normal Screen Mode (25 Lines)"},
      {3, 33, std::string("(") + char(7) + ") 43 Line EGA/VGA Screen Mode"},
      {4, 33, "( ) 50 Line VGA Screen Mode"},
      {5, 33, "[X] Show Blanker Flag"},
      {6, 1, char(195) + std::string(68, char(196)) + char(180)},
      {7, 3, "[X] Show Main Title Bar on the Top Row of the Screen"},
      {8, 3, "[ ] Show Help Lines on the Bottom Row of the Screen"},
      {9, 3, "[X] Turn NumLock OFF On Entry to Velmora Menu System"},
      {10, 3, "[X] Resume Last State of Menus on Entry"},
      {12, 3, "Number of Minutes Before Blanking Screen"},
      {12, 45, " 7"},
      {15, 3, "Password Required to Modify Options"},
      {18, 3, "Password Required to Exit to DOS"},
      {21, 15, "< OK >"},
      {21, 47, "< Cancel >"},
  };
  // Window row 1 is screen row 2, hence the 1. Window column 1 is screen column 6, index 5 of the
  // string, hence the 4. The caption at 2, 3 is looked for in shown[3] from index 7.
  for (const Caption& c : captions)
    EXPECT_EQ(shown[size_t(c.row) + 1].substr(size_t(c.col) + 4, c.text.size()), c.text) << c.text;
  // Text fields are three rows high; the labels stand on their middle row.
  EXPECT_EQ(uint8_t(shown[12][48]), 0xDA) << "minutes field frame above its label's row";
  // The label at window row 15 is on screen row 16, so the corner of the frame is in shown[15];
  // index 42 is column 43.
  EXPECT_EQ(uint8_t(shown[15][42]), 0xDA) << "password field frame above its label's row";
  // 51 is 3 + 16 * 3: foreground and background are both 3, so the stored password cannot be read.
  for (int col = 44; col < 72; ++col)
    EXPECT_EQ(passwordAttrs[size_t(col)], 51) << "password cell " << col << " cyan on cyan";
  EXPECT_EQ(shown[1], top) << "row 1 untouched";
}

TEST_F(OptionsDialogTest, MinutesRule) {
  // 1 to 99 are taken; 0, 100, a negative number, text or nothing gives 3. Fractions are rounded,
  // with a half going to the even neighbour: 7.6 gives 8 and 2.5 gives 2.
  struct Case {
    const char* typed;  // "" empties the field
    int minutes;
  } cases[] = {
      {"", 3}, {"0", 3}, {"100", 3}, {"7", 7}, {"abc", 3}, {"x5", 3},
      {"1", 1}, {"99", 99}, {"-5", 3}, {"7.6", 8}, {"2.5", 2}, {" 12", 12},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    // 42 is not among the expected results, so a field that kept its old value would fail.
    TheSettings().BlankMinutes = 42;
    Tabs(kTabsToMinutes);
    if (*c.typed) {
      Type(c.typed);  // replaces the text, which the field selects on entry
    } else {
      Type("\b\b\b");
    }
    Type(kEnter);
    Run();
    EXPECT_EQ(TheSettings().BlankMinutes, c.minutes) << "typed \"" << c.typed << "\"";
  }
}

// Changes every field: the second mouse option, 43 lines, each check box flipped, 12 minutes,
// both passwords.
void ChangeEverything(HeadlessBackend& host) {
  // The keys follow the Tab order, and each Down counts from the first option of its group, so
  // both groups must start there. The focus ends on the exit password; the caller adds the keys
  // that close the dialog.
  host.Key(ExtendedKey(scan::kDown));
  host.Key(CharKey('\t'));
  host.Key(ExtendedKey(scan::kDown));
  for (int box = 0; box < 5; ++box) {
    host.Key(CharKey('\t'));
    host.Key(CharKey(' '));
  }
  host.Key(CharKey('\t'));
  host.Keys("12");
  host.Key(CharKey('\t'));
  host.Keys("newpass");
  host.Key(CharKey('\t'));
  host.Keys("newexit");
}

TEST_F(OptionsDialogTest, OkTakesEveryChangeCancelNone) {
  Settings before;
  before.OptionsPassword = Padded("oldpass");
  before.ExitPassword = Padded("oldexit");
  Settings changed = before;
  changed.MouseMode = 2;
  changed.ScreenLines = 2;
  changed.BlankerFlag = 0;
  changed.TitleBar = -1;
  changed.HelpLines = -1;
  changed.NumLockOffOnEntry = 0;
  changed.ResumeEnabled = 0;
  changed.BlankMinutes = 12;
  changed.OptionsPassword = Padded("newpass");
  changed.ExitPassword = Padded("newexit");

  struct Case {
    const char* name;
    // These keys start from the exit password field, where the first Tab reaches OK and the second
    // Cancel.
    std::vector<KeyStroke> ending;
    bool taken;
  } cases[] = {
      {"Enter", {CharKey('\r')}, true},
      {"Esc", {CharKey(27)}, false},
      {"Alt+C", {AltKey('c')}, false},
      {"Tab to Cancel, Enter", {CharKey('\t'), CharKey('\t'), CharKey('\r')}, false},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    // The Enter case leaves the changed settings behind, so each case starts from `before` again.
    TheSettings() = before;
    ChangeEverything(host());
    for (const KeyStroke& k : c.ending) host().Key(k);
    Run();
    EXPECT_EQ(TheSettings(), c.taken ? changed : before) << c.name;
  }
}

TEST_F(OptionsDialogTest, AClearedPasswordRemovesIt) {
  TheSettings().OptionsPassword = Padded("secret");
  TheSettings().ExitPassword = Padded("leave");
  Tabs(kTabsToOptionsPassword);
  Type(std::string(6, '\b'));
  Type(kEnter);
  Run();
  // A removed password is stored as 50 blanks, not as an empty string.
  EXPECT_EQ(TheSettings().OptionsPassword, std::string(50, ' '));
  EXPECT_EQ(TheSettings().ExitPassword, Padded("leave"));

  ResetDialogEngine();
  Tabs(kTabsToExitPassword);
  // End drops the selection made on entering the field; without it the blanks would replace
  // "leave" and so remove the password.
  host().Key(ExtendedKey(scan::kEnd));
  Type("  ");  // trailing blanks are not part of a password
  Type(kEnter);
  Run();
  EXPECT_EQ(TheSettings().ExitPassword, Padded("leave"));
}

TEST_F(OptionsDialogTest, MouseGroupByHotLetterArrowAndLabelClick) {
  struct Case {
    const char* name;
    std::vector<KeyStroke> keys;
    int clickLabel;  // item whose caption is clicked first, 0 none
    int mouseMode;
  } cases[] = {
      {"Alt+N", {AltKey('n')}, 0, 1},
      {"Alt+N, Right", {AltKey('n'), ExtendedKey(scan::kRight)}, 0, 2},
      {"Alt+V", {AltKey('v')}, 0, 3},
      {"Alt+N, Right, Right, Left", {AltKey('n'), ExtendedKey(scan::kRight),
                                     ExtendedKey(scan::kRight), ExtendedKey(scan::kLeft)}, 0, 2},
      {"click on No Mouse Support", {}, 6, 4},
      {"click on Fast Mouse Motion", {}, 4, 2},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    // The start differs from each expected result: clicks begin at 1 and end at 4 or 2, keys begin
    // at 4 and end at 1, 2 or 3.
    TheSettings().MouseMode = c.clickLabel ? 1 : 4;
    TheSettings().ScreenLines = 3;
    for (const KeyStroke& k : c.keys) host().Key(k);
    if (c.clickLabel) {
      host().WhenIdle([&] {
        // The click is placed from the hook, when the dialog is up and the item has its position
        // on the screen.
        host().Click(At(c.clickLabel).Row, At(c.clickLabel).Col + 2);
        host().Pause(100'000);
        host().Key(CharKey('\r'));
      });
    } else {
      host().Key(CharKey('\r'));
    }
    Run();
    EXPECT_EQ(TheSettings().MouseMode, c.mouseMode) << c.name;
    EXPECT_EQ(TheSettings().ScreenLines, 3) << c.name << ": the other group is left alone";
  }
}

TEST_F(OptionsDialogTest, CentredInTheScreenRows) {
  struct Case {
    int rows;
    // The window is 22 rows high, so its top is (rows - 22) / 2 + 1 in whole numbers: 25 gives 2,
    // 43 gives 11 and 50 gives 15.
    int top;
  } cases[] = {{25, 2}, {43, 11}, {50, 15}};
  for (const Case& c : cases) {
    ResetDialogEngine();
    SetTextMode(c.rows);
    std::string title;
    int corners[3] = {};
    host().WhenIdle([&] {
      title = Row(c.top);
      // 70 columns from column 6 end at 75, and 22 rows end at top + 21; these are the places of
      // the three corners.
      corners[0] = Char(c.top, 6);
      corners[1] = Char(c.top + 21, 6);
      corners[2] = Char(c.top + 21, 75);
      host().Key(CharKey(27));
    });
    Run(c.rows);
    EXPECT_NE(title.find(" Velmora v2.40 Options Selection Menu "), std::string::npos)
        << c.rows << " rows: " << title;
    EXPECT_EQ(corners[0], 0xDA) << c.rows << " rows";
    EXPECT_EQ(corners[1], 0xC0) << c.rows << " rows";
    EXPECT_EQ(corners[2], 0xD9) << c.rows << " rows";
    EXPECT_EQ(Row(c.top), "") << c.rows << " rows: the screen comes back";
  }
}

}  // namespace
}  // namespace velmora
