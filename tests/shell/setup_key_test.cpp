// F2 in the main loop: the set-up screen, then the display settings, the blank delay and the
// screen.
#include <string>
#include <vector>

#include "console/mouse.h"
#include "dialogic/engine.h"
#include "menus/menu_loader.h"
#include "platform/keys.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "shell/loop_state.h"
#include "shell/main_loop.h"
#include "shell/screen_painting.h"
#include "shell/settings_file.h"
#include "shell/shell_load_reporter.h"
#include "shell/startup.h"
#include "support/screen_steps.h"
#include "support/temp_drives.h"

namespace velmora {
namespace {

// Two menus of one entry each. DEF opens a menu, the first % line after it is the title for the
// bar, each later % line is an entry, and the + line below an entry is its command. The bar and
// box texts checked below come from here.
const std::string kMenuFile =
    "DEF\r\n%Files\r\n%List files\r\n+dir\r\nDEF\r\n%Tools\r\n%Date\r\n+date\r\n";

const KeyStroke kEnter = CharKey('\r');
const KeyStroke kEsc = CharKey(27);
const KeyStroke kTab = CharKey('\t');
const KeyStroke kF2 = ExtendedKey(scan::kF2);
const KeyStroke kF10 = ExtendedKey(scan::kF10);
const KeyStroke kUp = ExtendedKey(scan::kUp);
const KeyStroke kDown = ExtendedKey(scan::kDown);
const KeyStroke kRight = ExtendedKey(scan::kRight);

// The keys are not all queued up front. They sit in steps that run from inside MainLoop whenever
// it waits with nothing to read, so a test first lists its steps, then starts them, then enters
// the loop and checks what the steps recorded.
class SetupKeyTest : public DrivesTest {
 protected:
  // Runs once for each case, so it rebuilds all that an earlier case may have changed. The
  // settings are written to the file before the display is set from them, and the menus are loaded
  // before they are drawn.
  void Prepare(Adapter adapter) {
    Reset(adapter);
    drives().MapAgain();
    steps.Clear();
    ResetDialogEngine();
    drives().Write('C', "VELMORA.DEF", kMenuFile);
    ShellState& shell = TheShell();
    shell.ConfigFileName = "C:\\VELMORA.CNF";
    SaveSettings(shell.ConfigFileName);
    ApplyDisplaySettings();
    MouseShow();
    shell.BlankDelay = TheSettings().BlankMinutes * 60;
    // Must follow ApplyDisplaySettings, which sets ScreenRows. With 25 rows this gives 80 * 25 + 3
    // = 2003 cells.
    shell.ScreenSave.resize(80 * shell.ScreenRows + 3);
    LoadMenuFile(TheLoop().Menus, TheLoop().Source, shell.MenuFileName, shell.AutoState, TheLoop().CurrentMenu,
                 TheLoop().RestoredEntry);
    DrawScreen(kDrawMenus);
  }

  void Keys(const std::vector<KeyStroke>& keys) {
    for (const KeyStroke& k : keys) host().Key(k);
  }
  // F2, the options dialog from the Options menu, the lines group moved by the keys, OK, F10.
  void ThenChangeLines(const std::vector<KeyStroke>& moves) {
    steps.Then([this] { Keys({kF2}); });
    steps.Then([this] { Keys({kRight, kEnter}); });
    // The moves are copied into the step because it runs later, long after this call has returned.
    steps.Then([this, moves] {
      Keys({kTab});
      Keys(moves);
      Keys({kEnter});
    });
    steps.Then([this] { Keys({kF10}); });
  }

  // What the main screen shows after the visit: the menus over the rows of the mode.
  struct MainScreen {
    int shellRows = 0, machineRows = 0;
    size_t saveCells = 0;
    std::string bar, box, keyLine;
  };
  // Copies the values out, since the next step changes the mode and the screen again. The key line
  // is looked for on the last row of the current mode, so a line left behind on row 25 does not
  // pass for one on row 43.
  MainScreen Look() const {
    const ShellState& shell = TheShell();
    MainScreen s;
    s.shellRows = shell.ScreenRows;
    s.machineRows = TheMachine().Rows();
    s.saveCells = shell.ScreenSave.size();
    s.bar = Row(1);
    s.box = Row(3);
    s.keyLine = Row(shell.ScreenRows);
    return s;
  }

  ScreenSteps steps;
};

TEST_F(SetupKeyTest, ScreenLinesSwitchAfterTheVisitAndBack) {
  // The lines group has 25, 43 and 50 in that order. A choice the adapter lacks falls back, and
  // the way back starts from there: 50 on EGA becomes 43, so one Up reaches 25, where VGA needs
  // two. CGA stays at 25 and needs none.
  struct Case {
    const char* name;
    Adapter adapter;
    std::vector<KeyStroke> toMode, back;
    int rows, lines;
  } cases[] = {
      {"43 on VGA", Adapter::Vga, {kDown}, {kUp}, 43, 2},
      {"50 on VGA", Adapter::Vga, {kDown, kDown}, {kUp, kUp}, 50, 3},
      {"50 on EGA", Adapter::Ega, {kDown, kDown}, {kUp}, 43, 2},
      {"43 on CGA", Adapter::Cga, {kDown}, {}, 25, 1},
  };
  for (const Case& c : cases) {
    Prepare(c.adapter);
    MainScreen inMode, backAt25;
    ThenChangeLines(c.toMode);
    steps.Then([&] { inMode = Look(); });
    ThenChangeLines(c.back);
    steps.Then([&] {
      // The look comes before ESC, which ends the loop.
      backAt25 = Look();
      Keys({kEsc});
    });
    steps.Start(host());
    EXPECT_EQ(MainLoop(), kLeaveToDos) << c.name;
    EXPECT_TRUE(steps.AllRun()) << c.name;

    EXPECT_EQ(inMode.shellRows, c.rows) << c.name;
    EXPECT_EQ(inMode.machineRows, c.rows) << c.name;
    // The save area has to grow with the mode: at least 3442 cells for 43 rows and 4002 for 50.
    EXPECT_GE(inMode.saveCells, size_t(80 * c.rows + 2)) << c.name;
    EXPECT_EQ(inMode.bar, "   Files  Tools") << c.name;
    EXPECT_NE(inMode.box.find("List files"), std::string::npos) << c.name;
    EXPECT_NE(inMode.keyLine.find("F1=Help F2=Options"), std::string::npos)
        << c.name << ": on row " << c.rows;

    EXPECT_EQ(backAt25.shellRows, 25) << c.name;
    EXPECT_EQ(backAt25.machineRows, 25) << c.name;
    EXPECT_NE(backAt25.keyLine.find("F1=Help F2=Options"), std::string::npos) << c.name;
    EXPECT_EQ(backAt25.bar, "   Files  Tools") << c.name;
    EXPECT_EQ(TheSettings().ScreenLines, 1) << c.name;
  }
}

TEST_F(SetupKeyTest, TheBlankDelayFollowsTheVisit) {
  Prepare(Adapter::Vga);
  steps.Then([this] { Keys({kF2}); });
  steps.Then([this] { Keys({kRight, kEnter}); });
  // From the mouse group to the minutes field: seven steps.
  steps.Then([this] {
    Keys({kTab, kTab, kTab, kTab, kTab, kTab, kTab});
    host().Keys("9");
    Keys({kEnter});
  });
  steps.Then([this] { Keys({kF10}); });
  int delay = 0;
  steps.Then([&] {
    // Read while the loop still runs, after F10 has closed the set-up screen, so it is the delay
    // the loop goes on with.
    delay = TheShell().BlankDelay;
    Keys({kEsc});
  });
  steps.Start(host());
  EXPECT_EQ(MainLoop(), kLeaveToDos);
  EXPECT_EQ(delay, 9 * 60);
}

}  // namespace
}  // namespace velmora
