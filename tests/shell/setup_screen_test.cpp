// The set-up screen: colours saved with F10 or dropped with ESC, the charts, its menus, NOFILL,
// clicks.
#include "shell/setup_screen.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/mouse.h"
#include "console/screen.h"
#include "dialogic/engine.h"
#include "menus/navigator_fixture.h"
#include "platform/keys.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "runwide/shell_strings.h"
#include "shell/loop_state.h"
#include "shell/screen_painting.h"
#include "shell/settings_file.h"
#include "support/boxes_test.h"
#include "support/screen_steps.h"
#include "support/temp_drives.h"

namespace velmora {
namespace {

const std::string kConfig = "C:\\VELMORA.CNF";

const KeyStroke kEnter = CharKey('\r');
const KeyStroke kEsc = CharKey(27);
const KeyStroke kTab = CharKey('\t');
const KeyStroke kSpace = CharKey(' ');
const KeyStroke kF10 = ExtendedKey(scan::kF10);
const KeyStroke kUp = ExtendedKey(scan::kUp);
const KeyStroke kDown = ExtendedKey(scan::kDown);
const KeyStroke kRight = ExtendedKey(scan::kRight);
const KeyStroke kHome = ExtendedKey(scan::kHome);
const KeyStroke kEnd = ExtendedKey(scan::kEnd);
const KeyStroke kPgDn = ExtendedKey(scan::kPgDn);

// In the colour chart from anywhere: Home is 0, Right the next background (16), PgDn the bottom
// of that column (31), Up one foreground less: 30, yellow on blue.
const std::vector<KeyStroke> kPickYellowOnBlue = {kHome, kRight, kPgDn, kUp, kEnter};
constexpr int kYellowOnBlue = 30;

// The set-up screen's Colors box: entry k on row 2 + k, its text from column 4.
int EntryRow(int entry) {
  return 2 + entry;
}
constexpr int kTextLeft = 4;

// JustifyText changes its argument in place, so it works on a copy, padded to the full 80 columns
// as the title and help rows are.
std::string Centred(const std::string& text) {
  std::string line = text;
  JustifyText(line, 80, kJustifyCentre, ' ');
  return line;
}

// A test lists its steps, and Run then calls SetupScreen, which lets them run one by one as it
// waits for input. What a step sees on the screen goes into local variables, because the main
// screen is back once Run returns. The checks then compare live settings, file and screen with the
// copy in saved.
class SetupScreenTest : public DrivesTest {
 protected:
  // The base class goes first because Prepare draws on its machine and writes to its drives.
  // TearDown goes the other way round.
  void SetUp() override {
    DrivesTest::SetUp();
    Prepare();
  }
  void TearDown() override {
    ResetDialogEngine();
    DrivesTest::TearDown();
  }

  // The machine installed now as the shell leaves it before F2: a mouse, the file as the last
  // visit saved it, the main menus on the screen.
  void Prepare() {
    steps.Clear();
    ResetForBoxes();
    MouseShow();
    // Whatever TheSettings holds at this point becomes both the file and the copy in saved. A test
    // that needs other starting values must therefore set them before it calls Prepare.
    SaveSettings(kConfig);
    saved = TheSettings();
    main = MakeMenus({{"Start", "Editor", "Files"}, {"Tools", "Date"}});
    TheShell().ScreenSave.resize(80 * 25 + 3);
    DrawScreen(kDrawMenus);
  }

  void Run() {
    steps.Start(host());
    ShellState& shell = TheShell();
    // Returns only when the visit is over. The blank delay and the menu state start as 0 and
    // kMenuContinue and are changed by the call, so the tests can check them afterwards.
    SetupScreen(shell.ScreenSave, blankDelay, main.Titles, main.HiWords, menuState, kConfig,
                TheLoop().Items, TheLoop().Lines);
    EXPECT_TRUE(steps.AllRun()) << "the screen ended before the script did";
    // The pointer was shown in Prepare, so a count other than 0 means that a hide and a show did
    // not pair up during the visit.
    EXPECT_EQ(machine().Mouse().hideCount, 0) << "every hide of the pointer shown again";
  }

  void Keys(const std::vector<KeyStroke>& keys) {
    for (const KeyStroke& k : keys) host().Key(k);
  }
  void Then(std::function<void()> step) { steps.Then(std::move(step)); }
  void ThenKeys(std::vector<KeyStroke> keys) {
    // The keys are captured by value, as the step runs only after this function has returned.
    Then([this, keys] { Keys(keys); });
  }

  // Each word holds the character and its attribute, so comparing two copies also finds a cell
  // where only the colour differs.
  std::vector<uint16_t> Cells() const {
    std::vector<uint16_t> cells;
    for (int i = 0; i < 80 * 25; ++i) cells.push_back(TheMachine().VideoWord(i));
    return cells;
  }
  // Both end columns are included: 1 to 80 is a whole row.
  bool AttrRun(int row, int from, int to, int attr) const {
    for (int c = from; c <= to; ++c)
      if (Attr(row, c) != attr) return false;
    return true;
  }
  // One corner cell is enough to tell an open chart, but both its character and its colour must
  // match.
  bool ChartOpen() const { return Char(5, 45) == 0xC9 && Attr(5, 45) == 112; }
  // What the next start of the shell reads.
  Settings FromFile() {
    // The live settings are set aside and replaced with defaults before the load, so a field
    // missing from the file cannot pass by keeping its live value. They are put back afterwards,
    // because callers go on to check TheSettings.
    const Settings now = TheSettings();
    TheSettings() = Settings{};
    LoadSettings(kConfig);
    Settings loaded = TheSettings();
    TheSettings() = now;
    return loaded;
  }

  MenuModel main;
  Settings saved;
  int blankDelay = 0;
  int menuState = kMenuContinue;
  ScreenSteps steps;
};

TEST_F(SetupScreenTest, MainMenuColourSavedWithF10) {
  bool chartShown = false, barInNewColour = false;
  ThenKeys({kEnter});  // "Main Menu", highlighted when the screen opens
  Then([&] {
    // Looked at before any move: the chart's first cell, just inside its frame, is colour 0.
    chartShown = ChartOpen() && Text(6, 46, 3) == "  0";
    Keys(kPickYellowOnBlue);
  });
  Then([&] {
    // Past the open menu's title, which stands in the highlight colour.
    barInNewColour =
        !ChartOpen() && AttrRun(1, 12, 80, kYellowOnBlue) && Row(1).find("Colors") == 3;
    Keys({kF10});
  });
  Run();
  EXPECT_TRUE(chartShown);
  EXPECT_TRUE(barInNewColour) << "the set-up screen redrawn in the chosen colour";

  EXPECT_EQ(TheSettings().ColourNormal, kYellowOnBlue);
  EXPECT_EQ(Row(1), "   Start  Tools") << "the main menu bar again";
  EXPECT_TRUE(AttrRun(1, 1, 80, kYellowOnBlue));
  EXPECT_NE(Row(25).find("F1=Help F2=Options"), std::string::npos);
  EXPECT_TRUE(AttrRun(25, 1, 80, kYellowOnBlue));
  EXPECT_EQ(menuState, kMenuDrawAfresh);
  // The delay was 0 before the visit, so this also shows that leaving the screen sets it.
  EXPECT_EQ(blankDelay, saved.BlankMinutes * 60);
  // One field is changed in the saved copy and the whole record compared, which also shows that
  // the visit altered no other setting.
  Settings expected = saved;
  expected.ColourNormal = kYellowOnBlue;
  EXPECT_EQ(FromFile(), expected) << "the next start loads the new colour";
}

TEST_F(SetupScreenTest, EscDropsTheVisitEvenAfterOkInTheOptionsDialog) {
  std::string titleRow;
  bool barOnRowTwo = false;
  ThenKeys({kEnter});
  ThenKeys(kPickYellowOnBlue);
  // Options, its first entry: the title bar and help lines on, 7 minutes, OK. The bar moves to
  // row 2, Options open on it.
  ThenKeys({kRight, kEnter});
  Then([&] {
    // Three Tabs reach the first box to switch, a fourth the second, and three more the minutes
    // field. That makes seven steps from the mouse group, and the order of the fields in the
    // dialog must stay as it is for the keys to land.
    Keys({kTab, kTab, kTab, kSpace, kTab, kSpace, kTab, kTab, kTab});
    host().Keys("7");
    Keys({kEnter});
  });
  Then([&] {
    titleRow = Text(1, 1, 80);
    // The check starts at column 21, past the title of the open menu, which has the highlight
    // colour.
    barOnRowTwo = AttrRun(2, 21, 80, kYellowOnBlue) && Row(2).find("Options") != std::string::npos;
    Keys({kEsc});
  });
  Run();
  EXPECT_EQ(titleRow, Centred("Velmora v2.40 Color/Options Configuration System"));
  EXPECT_TRUE(barOnRowTwo);

  // OK in the dialog changed the settings for the rest of the visit, as the title row showed. ESC
  // has to undo these as well as the colour taken from the chart.
  EXPECT_EQ(TheSettings(), saved) << "every change of the visit dropped";
  EXPECT_EQ(Row(1), "   Start  Tools");
  EXPECT_TRUE(AttrRun(1, 1, 80, saved.ColourNormal)) << "the bar in its old colour";
  EXPECT_EQ(blankDelay, saved.BlankMinutes * 60) << "not the 7 minutes of the dropped visit";
  EXPECT_EQ(FromFile(), saved);
}

TEST_F(SetupScreenTest, EscInsideAChartChangesNothing) {
  struct Case {
    const char* name;
    // The colour chart belongs to the entry highlighted at the start, so no key is needed. The
    // letter a moves to the fill character entry.
    std::vector<KeyStroke> toEntry;
    std::vector<KeyStroke> inChart;  // moves that must not count
  } cases[] = {
      {"colour chart", {}, {kDown, kRight}},
      {"character chart", {CharKey('a')}, {CharKey('#'), kDown}},
  };
  for (const Case& c : cases) {
    // The order matters: a new machine, then its drives, then Prepare, which writes the settings
    // file to drive C and draws the menus.
    Reset(Adapter::Vga);
    drives().MapAgain();
    Prepare();
    std::vector<uint16_t> before, after;
    bool chartShown = false;
    ThenKeys(c.toEntry);
    Then([&] {
      // Taken after the move to the entry, so that the highlight is in the same place in both
      // copies and only the chart could make them differ.
      before = Cells();
      Keys({kEnter});
    });
    Then([&] {
      chartShown = ChartOpen();
      Keys(c.inChart);
      Keys({kEsc});
    });
    Then([&] {
      after = Cells();
      // Leaves with F10, not ESC. ESC would drop a change made in the chart, and the comparison
      // with saved would then pass for the wrong reason.
      Keys({kF10});
    });
    Run();
    EXPECT_TRUE(chartShown) << c.name;
    EXPECT_TRUE(before == after) << c.name << ": the screen exactly as before the choice";
    EXPECT_EQ(TheSettings(), saved) << c.name;
  }
}

TEST_F(SetupScreenTest, TheExitMenu) {
  // The cases show that F10 saves even when the highlight is on the entry that does not, while
  // ENTER does what the highlighted entry says.
  struct Case {
    const char* name;
    std::vector<KeyStroke> keys;  // from the Exit menu's first entry
    bool saves;
  } cases[] = {
      {"F10 on Exit without Saving", {CharKey('x'), kF10}, true},
      {"ENTER on Exit without Saving", {CharKey('x'), kEnter}, false},
      {"ENTER on Exit and Save", {kEnter}, true},
      {"ESC in the menu", {kEsc}, false},
  };
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    drives().MapAgain();
    Prepare();
    bool filled = false;
    // The fill character from the chart: typing it jumps there, ENTER takes it.
    ThenKeys({CharKey('a'), kEnter, CharKey('#'), kEnter});
    Then([&] {
      // Shows that the new fill character was in use before the visit ended, so the cases that do
      // not save really have something to undo.
      filled = Char(20, 40) == '#' && Attr(20, 40) == saved.BackgroundColour;
      // From Colors past Options to Exit.
      Keys({kRight, kRight});
      Keys(c.keys);
    });
    Run();
    EXPECT_TRUE(filled) << c.name;
    // Checked in three places, since each could go wrong alone: the live settings, the file and
    // the screen drawn again on the way out.
    EXPECT_EQ(TheSettings().BackgroundChar, c.saves ? '#' : saved.BackgroundChar) << c.name;
    EXPECT_EQ(FromFile().BackgroundChar, c.saves ? '#' : saved.BackgroundChar) << c.name;
    EXPECT_EQ(Char(20, 40), c.saves ? '#' : saved.BackgroundChar) << c.name << ": the main screen";
  }
}

TEST_F(SetupScreenTest, InactiveColourSampleIsNotChoosableAndShowsColourInactive) {
  const int sample = EntryRow(13);
  std::vector<uint16_t> before;
  bool stillInMenu = false, sampleInOldColour = false, sampleInNewColour = false;
  Then([&] {
    Keys({kEnd});  // the last entry: the sample
  });
  Then([&] {
    before = Cells();
    // Both ways of choosing go into one step, and the next step finds the screen unchanged only if
    // neither had an effect.
    Keys({kEnter});
    host().Click(sample, 10);
  });
  Then([&] {
    stillInMenu = Cells() == before;
    // Moves the highlight off the sample, so that the next step reads the sample's own colour and
    // not that of the bar.
    Keys({kUp});
  });
  Then([&] {
    sampleInOldColour = AttrRun(sample, kTextLeft, kTextLeft + 20, saved.ColourInactive);
    // "Inactive Selection" by its hot letter, which the sample shares and passes over; then 4.
    Keys({CharKey('n'), kEnter, kHome, kDown, kDown, kDown, kDown, kEnter});
  });
  Then([&] {
    // In the chart Home is 0 and each Down adds one, so four of them choose colour 4. The sample
    // must show it while the menu is still open.
    sampleInNewColour = AttrRun(sample, kTextLeft, kTextLeft + 20, 4);
    Keys({kEsc});
  });
  Run();
  EXPECT_TRUE(stillInMenu) << "ENTER and a click on the sample open nothing";
  EXPECT_TRUE(sampleInOldColour);
  EXPECT_TRUE(sampleInNewColour) << "the sample follows the inactive colour at once";
}

TEST_F(SetupScreenTest, DefaultColoursFollowTheAdapter) {
  struct Case {
    Adapter adapter;
    int hiliteBar, hotKey, background, fill;
  } cases[] = {
      {Adapter::Vga, 11, 113, 1, 176},
      {Adapter::Mda, 7, 127, 7, 177},
  };
  for (const Case& c : cases) {
    Reset(c.adapter);
    drives().MapAgain();
    Settings& s = TheSettings();
    // Every colour starts at 0x4E, which is 78, and the fill at '*', which is 42. None of the
    // wanted values is either of these, so a field that is not reset is sure to fail.
    for (int* colour :
         {&s.ColourNormal, &s.ColourInactive, &s.ColourHiliteBar, &s.ColourHotKey,
          &s.ColourHiliteHotKey, &s.BackgroundColour, &s.ColourHelpLine, &s.ColourTitleLine})
      *colour = 0x4E;
    s.BackgroundChar = '*';
    Prepare();
    bool redrawn = false;
    // Options, "Return Colors to Default Values" by its hot letter.
    ThenKeys({kRight, CharKey('c'), kEnter});
    Then([&] {
      // Columns 1 and 2 lie left of the first title, so they show the normal colour whichever menu
      // is open.
      redrawn = Char(20, 40) == c.fill && Attr(20, 40) == c.background && AttrRun(1, 1, 2, 112);
      Keys({kF10});
    });
    Run();
    EXPECT_TRUE(redrawn) << int(c.adapter);
    const Settings& got = TheSettings();
    // The two lists go together by position, and the field number in a failure message is an index
    // into both. A new field must be added at the same place in each.
    const int colours[] = {got.ColourNormal,   got.ColourInactive,     got.ColourHiliteBar,
                           got.ColourHotKey,   got.ColourHiliteHotKey, got.BackgroundColour,
                           got.BackgroundChar, got.ColourHelpLine,     got.ColourTitleLine};
    const int want[] = {112, 120, c.hiliteBar, c.hotKey, 15, c.background, c.fill, 11, 15};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(colours[i], want[i]) << int(c.adapter) << " field " << i;
    EXPECT_EQ(FromFile(), got) << int(c.adapter);
  }
}

TEST_F(SetupScreenTest, NoFillMakesTheBackgroundEntriesUnavailable) {
  struct Case {
    bool noFill;
    std::string help7;
    int attr7;
    bool opens;
  } cases[] = {
      {false, Centred("Color of the Background under the menus."), 112, true},
      {true, Centred("Not Available when NOFILL is Used."), 120, false},
  };
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    drives().MapAgain();
    // Help lines are switched on because the test reads the text for the highlighted entry from
    // row 25.
    TheSettings().HelpLines = -1;
    TheShell().NoFill = c.noFill;
    Prepare();
    std::string help1, help7, help8;
    int attr7 = -1, attr8 = -1;
    bool opened = false;
    Then([&] {
      help1 = Text(25, 1, 80);
      // Read while the highlight is still on entry 1, so both entries show their own colour: 112
      // when they can be chosen, 120 when they cannot.
      attr7 = Attr(EntryRow(7), 12);  // clear of both hot letters
      attr8 = Attr(EntryRow(8), 12);
      // Five steps from entry 1 go to 2, 3, 4, 5 and then 7.
      Keys({kDown, kDown, kDown, kDown, kDown});  // separator 6 passed over
    });
    Then([&] {
      help7 = Text(25, 1, 80);
      Keys({kDown});
    });
    Then([&] {
      help8 = Text(25, 1, 80);
      Keys({kUp, kEnter});
    });
    Then([&] {
      opened = ChartOpen();
      Keys({kEsc});
      // With the chart open the first ESC only closes it, and a second one leaves the set-up
      // screen. Without a chart the first already leaves, so no second key is sent.
      if (opened) Keys({kEsc});
    });
    Run();
    const char* name = c.noFill ? "NOFILL" : "fill";
    EXPECT_EQ(help1,
              Centred("Sets up colors for the top bar, menus no highligted, and bottom line."))
        << name;
    EXPECT_EQ(help7, c.help7) << name;
    // Under NOFILL entries 7 and 8 share one help text; otherwise each has its own.
    EXPECT_EQ(help8,
              c.noFill ? c.help7 : Centred("The ASCII character used to fill in behind the menus."))
        << name;
    EXPECT_EQ(attr7, c.attr7) << name;
    EXPECT_EQ(attr8, c.attr7) << name;
    EXPECT_EQ(opened, c.opens) << name;
  }
}

TEST_F(SetupScreenTest, KeyLineClicks) {
  struct Case {
    const char* name;
    int col;
    bool saves;
  } cases[] = {
      {"F10=Save & Exit", 45, true},
      {"ESC=Quit without Save", 62, false},
  };
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    drives().MapAgain();
    Prepare();
    std::string keyLine;
    std::vector<uint16_t> before;
    bool restored = false;
    // A changed fill character is what tells the two ways out apart.
    ThenKeys({CharKey('a'), kEnter, CharKey('#'), kEnter});
    Then([&] {
      keyLine = Row(25);
      before = Cells();
      host().Click(20, 60);  // neither legend nor menu: only restores the screen
    });
    Then([&] {
      // Compared with the copy taken before the click on the empty area, while the set-up screen
      // is still open. Only then is the legend clicked, which ends the visit.
      restored = Cells() == before;
      host().Click(25, c.col);
    });
    Run();
    EXPECT_NE(keyLine.find("F10=Save & Exit, ESC=Quit without Save"), std::string::npos) << c.name;
    EXPECT_TRUE(restored) << c.name;
    EXPECT_EQ(TheSettings().BackgroundChar, c.saves ? '#' : saved.BackgroundChar) << c.name;
    EXPECT_EQ(FromFile().BackgroundChar, c.saves ? '#' : saved.BackgroundChar) << c.name;
  }
}

}  // namespace
}  // namespace velmora
