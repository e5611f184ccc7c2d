// Start-up: command-line words, the help screen, display settings per adapter, the end.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "console/mouse.h"
#include "console/screen.h"
#include "dialogic/engine.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "shell/loop_state.h"
#include "shell/settings_file.h"
#include "support/headless_test.h"
#include "support/screen_steps.h"
#include "support/temp_drives.h"

namespace velmora {
namespace {

// In microseconds, so 0.3 seconds. It serves both as the pause before the first step and as the
// setting for the steps of a whole run.
constexpr int64_t kSettleMicros = 300'000;

using StartupTest = HeadlessTest;

TEST_F(StartupTest, LinesChosenPerAdapterAndMenuHeight) {
  // The setting 1, 2 or 3 asks for 25, 43 or 50 lines, and the menu height can raise it. A menu
  // takes its entries plus six rows: 19 fit on 25, while 20 need 26, so VGA goes to 50 and EGA to
  // 43. CGA has no taller mode and stays at 25. A value outside the range counts as 1.
  struct Case {
    const char* name;
    Adapter adapter;
    int screenLines;
    int rowsNeeded;
    int expectRows;
    int expectLines;
  } cases[] = {
      {"25 fits", Adapter::Vga, 1, 0, 25, 1},
      {"20 entries on VGA", Adapter::Vga, 1, 26, 50, 3},
      {"20 entries on EGA", Adapter::Ega, 1, 26, 43, 2},
      {"20 entries on CGA", Adapter::Cga, 1, 26, 25, 1},
      {"43 on VGA", Adapter::Vga, 2, 0, 43, 2},
      {"43 on EGA mono", Adapter::EgaMono, 2, 0, 43, 2},
      {"43 on CGA", Adapter::Cga, 2, 0, 25, 1},
      {"43 on MCGA", Adapter::Mcga, 2, 0, 25, 1},
      {"43 on MDA", Adapter::Mda, 2, 0, 25, 1},
      {"43 too few for 45 rows", Adapter::Vga, 2, 45, 50, 3},
      {"50 on VGA", Adapter::Vga, 3, 0, 50, 3},
      {"50 on VGA mono", Adapter::VgaMono, 3, 0, 50, 3},
      {"50 on EGA", Adapter::Ega, 3, 0, 43, 2},
      {"50 on Hercules", Adapter::Hercules, 3, 0, 25, 1},
      {"damaged value", Adapter::Vga, 7, 0, 25, 1},
  };
  for (const Case& c : cases) {
    Reset(c.adapter);
    // Set after Reset and before the call, which reads the setting and writes back the one that
    // matches the mode really chosen.
    TheSettings().ScreenLines = c.screenLines;
    TheShell().RowsNeeded = c.rowsNeeded;
    ApplyDisplaySettings();
    // The shell's own count and the machine's mode are checked apart, since painting relies on the
    // two being equal.
    EXPECT_EQ(TheShell().ScreenRows, c.expectRows) << c.name;
    EXPECT_EQ(machine().Rows(), c.expectRows) << c.name;
    EXPECT_EQ(TheSettings().ScreenLines, c.expectLines) << c.name;
  }
}

TEST_F(StartupTest, MouseModesSetPointerAndSpeed) {
  // A text pointer is drawn by ANDing the cell with the screen mask and XORing it with the pointer
  // mask. With 0x77FF and 0x7700 the cell 0x0741 becomes 0x7041, its colours swapped. With 0xFFFF
  // and 0 it stays 0x0741, so the pointer of mode 4 cannot be seen. Modes 1 to 3 differ only in
  // the mickeys.
  struct Case {
    int mode;
    uint16_t screenMask, pointerMask;
    int mickeys;
  } cases[] = {{1, 0x77FF, 0x7700, 8},
               {2, 0x77FF, 0x7700, 5},
               {3, 0x77FF, 0x7700, 2},
               {4, 0xFFFF, 0x0000, 8}};
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    TheSettings().MouseMode = c.mode;
    ApplyDisplaySettings();
    EXPECT_TRUE(MousePresent()) << c.mode;
    EXPECT_EQ(machine().Mouse().screenMask, c.screenMask) << c.mode;
    EXPECT_EQ(machine().Mouse().pointerMask, c.pointerMask) << c.mode;
    EXPECT_EQ(machine().Mouse().mickeysX, c.mickeys) << c.mode;
  }
  Reset(Adapter::Vga);
  // Mode 0 means no mouse for the shell, although the machine has one.
  TheSettings().MouseMode = 0;
  ApplyDisplaySettings();
  EXPECT_FALSE(MousePresent());
}

TEST_F(StartupTest, NumLockSwitchedOffOnlyWhenAsked) {
  machine().Poke8(bda::kShiftState, kNumLockBit);
  // The case that leaves the bit alone comes first, because the second case needs it still set to
  // show that it gets cleared.
  TheSettings().NumLockOffOnEntry = 0;
  ApplyDisplaySettings();
  EXPECT_TRUE(machine().Peek8(bda::kShiftState) & kNumLockBit);
  TheSettings().NumLockOffOnEntry = -1;
  ApplyDisplaySettings();
  EXPECT_FALSE(machine().Peek8(bda::kShiftState) & kNumLockBit);
}

// Whole runs of the shell in a folder with a menu file and, unless a test removes it, a
// configuration file.
class ShellRunTest : public DrivesTest {
 protected:
  // The files written here make an ordinary start, without questions or error boxes. Tests that
  // want another start remove or replace them before RunShell.
  void SetUp() override {
    DrivesTest::SetUp();
    ResetDialogEngine();
    drives().Write('C', "VELMORA.DEF",
                   "DEF\r\n%Files\r\n%List files\r\n+ls\r\nDEF\r\n%Tools\r\n%Date\r\n+date\r\n"
                   "%Time\r\n+date\r\n");
    SaveConfiguration();
    // As a previous run leaves it: without one the start reports the missing file.
    WriteResume(0, 0);
  }
  void TearDown() override {
    ResetDialogEngine();
    DrivesTest::TearDown();
  }
  void SaveConfiguration() {
    // The old file goes first, so what is on the drive afterwards comes from this save alone.
    std::filesystem::remove(drives().Host('C', "VELMORA.CNF"));
    SaveSettings("VELMORA.CNF");
  }
  // The resume file of a run that ended on this menu and entry.
  void WriteResume(int menu, int entry) {
    std::string record = "VELMORA.DEF";
    record.resize(78, ' ');
    for (int word : {0, menu, entry}) {
      record += char(word & 0xFF);
      record += char((word >> 8) & 0xFF);
    }
    drives().Write('C', "VELMRES.FIL", record);
  }
  bool Exists(const char* name) { return std::filesystem::exists(drives().Host('C', name)); }

  // Steps run one after the other, each the next time the program waits with nothing to read.
  void Then(std::function<void()> step) { steps_.Then(std::move(step)); }
  void ThenEscInTheMenus() {
    Then([this] {
      // Must be noted before ESC is sent, because the shell clears the screen as it ends.
      menusShown = Row(1).find("Files") != std::string::npos;
      host().Key(CharKey(27));
    });
  }
  int RunShell(const std::string& tail) {
    host().Pause(kSettleMicros);  // the first step looks once the start has settled
    steps_.Start(host());
    // The shell can end by returning or by throwing ProgramEnd from deeper down. Both come out as
    // an exit code, so a test need not know which happened.
    try {
      return ShellMain(tail);
    } catch (const ProgramEnd& end) {
      return end.exitCode;
    }
  }
  // Rows are joined with line breaks, so a text searched for here must stand on a single row. Only
  // the first 25 rows are read.
  std::string Screen() const {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += Row(row) + "\n";
    return text;
  }

  bool menusShown = false;

 private:
  ScreenSteps steps_{kSettleMicros};
};

TEST_F(ShellRunTest, HelpScreenInLowerCaseWaitsForAKey) {
  std::vector<std::string> shown;
  Then([&] {
    // Copied while the help screen waits for its key, as the menus take its place afterwards.
    for (int r = 1; r <= 10; ++r) shown.push_back(Row(r));
    host().Key(CharKey('x'));
  });
  ThenEscInTheMenus();
  EXPECT_EQ(RunShell("nofill help"), 0);
  // An ASSERT, because the lines below index the list, which stays empty if the step never ran.
  ASSERT_EQ(shown.size(), 10u);
  std::string rule(73, '-');
  EXPECT_EQ(shown[0], "                  Velmora v2.40 Command Line Options");
  EXPECT_EQ(shown[1], rule);
  EXPECT_EQ(shown[2], " DEBUG       - Enable comment on entry for debugging");
  EXPECT_EQ(shown[3], " CANCEL      - Reset the RESUME file and ignore contents");
  EXPECT_EQ(shown[4], "");
  EXPECT_EQ(shown[5], " HELP        - This screen.");
  EXPECT_EQ(shown[6], "");
  EXPECT_EQ(shown[7], rule);
  EXPECT_EQ(shown[8], "                 <Press Any Key or Click Mouse Button>");
  EXPECT_TRUE(TheShell().NoFill);
  EXPECT_TRUE(menusShown) << "the shell starts after the help screen";
  EXPECT_EQ(machine().KeysWaiting(), 0) << "the key is consumed";
  EXPECT_EQ(Row(1), "") << "the screen is left cleared";
}

TEST_F(ShellRunTest, HelpScreenEndsOnAMouseButton) {
  Then([&] { host().Click(12, 40); });
  ThenEscInTheMenus();
  EXPECT_EQ(RunShell("HELP"), 0);
  EXPECT_TRUE(menusShown);
  EXPECT_EQ(machine().Mouse().hideCount, 1) << "shown again after the help, hidden at the end";
}

TEST_F(ShellRunTest, WordsAreFoundAnywhereInTheUpperCasedTail) {
  host().Keys("12345");  // DEBUG's path test waits for a key after each of the five paths
  ThenEscInTheMenus();
  EXPECT_EQ(RunShell("xIgnoreAutoy /debug"), 0);
  // The tail is kept whole, with its slash and space. Words are looked for inside it, so DEBUG is
  // found behind the slash.
  EXPECT_EQ(TheShell().commandLine, "XIGNOREAUTOY /DEBUG");
  EXPECT_TRUE(TheShell().DebugMode);
  EXPECT_FALSE(TheShell().NoFill);
  EXPECT_TRUE(menusShown);
}

TEST_F(StartupTest, DebugProgressLinesFollowPleaseWait) {
  TheShell().DebugMode = true;
  // Each progress line goes where the cursor is and moves it on: the first to row 2, the second to
  // row 3. Row 4 would take the third, and it stays empty because debugging is off by then.
  SetCursorPos(2, 1);
  DebugProgress("Defining defaults");
  DebugProgress("Interpreting Command Line....");
  EXPECT_EQ(Row(2), "Defining defaults");
  EXPECT_EQ(Row(3), "Interpreting Command Line....");
  TheShell().DebugMode = false;
  DebugProgress("hidden");
  EXPECT_EQ(Row(4), "");
}

TEST_F(ShellRunTest, EscLeavesWithTheFarewellBatchAndTheResumeFile) {
  ThenEscInTheMenus();
  EXPECT_EQ(RunShell(""), 0);
  EXPECT_TRUE(menusShown) << Screen();
  EXPECT_FALSE(TheShell().DebugMode);
  EXPECT_FALSE(TheShell().Cancel);
  // The farewell is not printed by the shell itself but left in the batch file, so it is looked
  // for there.
  EXPECT_NE(drives().Read('C', "SHELL.BAT").find("Type VELMORA or MENU [ENTER] to restart the menu shell."),
            std::string::npos);
  EXPECT_TRUE(Exists("VELMRES.FIL"));
  EXPECT_EQ(Row(1), "") << "the screen is left cleared";
}

TEST_F(ShellRunTest, WithoutResumeNoResumeFileIsWritten) {
  TheSettings().ResumeEnabled = 0;
  // The run reads its settings from the file, so a change made only in memory would not reach it.
  SaveConfiguration();
  // SetUp wrote a resume file. It is removed so that one found at the end could only come from
  // this run.
  std::filesystem::remove(drives().Host('C', "VELMRES.FIL"));
  ThenEscInTheMenus();
  EXPECT_EQ(RunShell(""), 0);
  EXPECT_FALSE(Exists("VELMRES.FIL"));
}

TEST_F(ShellRunTest, FirstStartAsksToCreateTheConfiguration) {
  std::filesystem::remove(drives().Host('C', "VELMORA.CNF"));
  std::filesystem::remove(drives().Host('C', "VELMRES.FIL"));
  bool asked = false, noResume = false;
  // With both files gone the start stops twice, first for the configuration question and then for
  // the missing resume file. Each step notes its message and answers with ENTER, so the order of
  // the steps is the order of the messages.
  Then([&] {
    asked = Screen().find("Velmora Configuration file does not exist. Initialize?") != std::string::npos;
    host().Key(CharKey('\r'));
  });
  Then([&] {
    noResume = Screen().find("RESUME ERROR: VELMRES.FIL") != std::string::npos;
    host().Key(CharKey('\r'));
  });
  ThenEscInTheMenus();
  EXPECT_EQ(RunShell(""), 0);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(noResume);
  EXPECT_TRUE(menusShown);
  EXPECT_EQ(std::filesystem::file_size(drives().Host('C', "VELMORA.CNF")), 256u);
}

TEST_F(ShellRunTest, WhatAKilledSaveLeftIsPutRightAtTheStart) {
  // A save killed before its rename leaves its temporary file; one killed after it leaves the
  // configuration writable.
  drives().Write('C', ".velmora-Ab3xZ9", "half a record");
  namespace fs = std::filesystem;
  const fs::path leftover = drives().Host('C', ".velmora-Ab3xZ9");
  // Gives the leftover an age of one minute, so that the start does not meet it as a file written
  // just now.
  fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::minutes(1));
  fs::permissions(drives().Host('C', "VELMORA.CNF"), fs::perms::owner_read | fs::perms::owner_write);
  bool gone = false, readOnly = false;
  Then([&] {
    // Both are checked while the menus are up, which shows that the start put them right and not
    // the way out.
    gone = !fs::exists(leftover);
    readOnly = (fs::status(drives().Host('C', "VELMORA.CNF")).permissions() &
                fs::perms::owner_write) == fs::perms::none;
    host().Key(CharKey(27));
  });
  EXPECT_EQ(RunShell(""), 0);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(readOnly);
}

TEST_F(ShellRunTest, TheResumedMenuAndEntryAreOpenAtTheStart) {
  WriteResume(1, 2);
  bool shown = false;
  // An empty step lets one wait go by, so the look happens at the following one.
  Then([] {});
  Then([&] {
    // The first entry is on row 3, so entry 2 is on row 4. The highlight colour there shows that
    // the entry is selected and not merely that its menu is open.
    shown = Row(3).find("Date") != std::string::npos && Attr(4, 12) == TheSettings().ColourHiliteBar;
    host().Key(CharKey(27));
  });
  EXPECT_EQ(RunShell(""), 0);
  EXPECT_TRUE(shown) << Screen();
  EXPECT_EQ(TheLoop().CurrentMenu, 1);
  EXPECT_EQ(TheLoop().CurrentEntry, 2);
}

TEST_F(ShellRunTest, TheLastEntryOfAFullMenuIsResumed) {
  // 19 entries fill a menu on 25 rows; the run that chose the last one resumes on it.
  std::string def = "DEF\r\n%Files\r\n";
  // Nineteen is the most that 25 rows can hold, so the resumed entry lies right at the limit; an
  // entry check that is off by one would reject it.
  for (int n = 1; n <= 19; ++n) def += "%Entry " + std::to_string(n) + "\r\n+ls\r\n";
  drives().Write('C', "VELMORA.DEF", def);
  WriteResume(0, 19);
  std::string screen;
  Then([] {});
  Then([&] {
    screen = Screen();
    host().Key(CharKey(27));
  });
  EXPECT_EQ(RunShell(""), 0);
  // A refused entry would show up as this message, and the whole screen is printed if the check
  // fails.
  EXPECT_EQ(screen.find("ERROR ON RESUME"), std::string::npos) << screen;
  EXPECT_EQ(TheLoop().CurrentEntry, 19) << screen;
}

TEST_F(ShellRunTest, CancelDeletesTheResumeFileAndStartsAtTheTop) {
  // The resume file names a menu other than the first, so that ending up on menu 0 shows its
  // contents were ignored.
  WriteResume(1, 2);
  bool deleted = false;
  int menu = -1;
  Then([&] {
    // Looked at during the run, because the shell writes a new resume file when it leaves.
    deleted = !Exists("VELMRES.FIL");
    menu = TheLoop().CurrentMenu;
    host().Key(CharKey(27));
  });
  EXPECT_EQ(RunShell("CANCEL"), 0);
  EXPECT_TRUE(TheShell().Cancel);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(menu, 0);
}

TEST_F(ShellRunTest, AnUnreadableMenuFileEndsWithErrorOnInitialization) {
  drives().Write('C', "VELMORA.DEF", "");
  // The explanation comes from the help file, under the topic with this title; the ### line closes
  // it. The test supplies its own text, so finding it on the screen shows that the topic was
  // looked up.
  drives().Write('C', "SYSTEM.HLP", "%Error On Initialization\r\nThe menu file could not be read.\r\n###\r\n");
  bool explained = false;
  Then([&] {
    explained = Screen().find("The menu file could not be read.") != std::string::npos;
    host().Key(CharKey(27));
  });
  EXPECT_EQ(RunShell(""), 62) << "the DOS error number: input past end";
  EXPECT_TRUE(explained);
}

TEST_F(ShellRunTest, InvisiblePointerIsRestoredAtTheEnd) {
  TheSettings().MouseMode = 4;
  SaveConfiguration();
  bool invisible = false;
  Then([&] {
    // Checked in the middle of the run, as the masks at the end are the visible ones again.
    // Without this the last two checks would also pass if mode 4 had never been applied.
    invisible = machine().Mouse().screenMask == 0xFFFF && machine().Mouse().pointerMask == 0;
    host().Key(CharKey(27));
  });
  EXPECT_EQ(RunShell(""), 0);
  EXPECT_TRUE(invisible);
  EXPECT_EQ(machine().Mouse().screenMask, 0x77FF);
  EXPECT_EQ(machine().Mouse().pointerMask, 0x7700);
}

}  // namespace
}  // namespace velmora
