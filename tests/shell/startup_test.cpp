// Start-up: command-line words, the help screen, display settings per adapter, the end.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "platform/keys.h"
#include "shell/shell_state.h"
#include "support/headless_test.h"

namespace velmora {
namespace {

using StartupTest = HeadlessTest;

TEST_F(StartupTest, LinesChosenPerAdapterAndMenuHeight) {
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
    TheSettings().ScreenLines = c.screenLines;
    TheShell().RowsNeeded = c.rowsNeeded;
    ApplyDisplaySettings();
    EXPECT_EQ(TheShell().ScreenRows, c.expectRows) << c.name;
    EXPECT_EQ(machine().Rows(), c.expectRows) << c.name;
    EXPECT_EQ(TheSettings().ScreenLines, c.expectLines) << c.name;
  }
}

TEST_F(StartupTest, MouseModesSetPointerAndSpeed) {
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
  TheSettings().MouseMode = 0;
  ApplyDisplaySettings();
  EXPECT_FALSE(MousePresent());
}

TEST_F(StartupTest, NumLockSwitchedOffOnlyWhenAsked) {
  machine().Poke8(bda::kShiftState, kNumLockBit);
  TheSettings().NumLockOffOnEntry = 0;
  ApplyDisplaySettings();
  EXPECT_TRUE(machine().Peek8(bda::kShiftState) & kNumLockBit);
  TheSettings().NumLockOffOnEntry = -1;
  ApplyDisplaySettings();
  EXPECT_FALSE(machine().Peek8(bda::kShiftState) & kNumLockBit);
}

TEST_F(StartupTest, HelpScreenInLowerCaseWaitsForAKey) {
  std::vector<std::string> shown;
  host().WhenIdle([&] {
    for (int r = 1; r <= 10; ++r) shown.push_back(Row(r));
    host().Key(CharKey('x'));
  });
  EXPECT_EQ(ShellMain("nofill help"), 0);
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
  EXPECT_EQ(TheShell().NoFill, -1);
  EXPECT_EQ(machine().KeysWaiting(), 0) << "the key is consumed";
  EXPECT_EQ(Row(1), "") << "the screen is left cleared";
}

TEST_F(StartupTest, HelpScreenEndsOnAMouseButton) {
  host().WhenIdle([&] { host().Click(12, 40); });
  EXPECT_EQ(ShellMain("HELP"), 0);
  EXPECT_EQ(machine().Mouse().hideCount, 1) << "shown again after the help, hidden at the end";
}

TEST_F(StartupTest, WordsAreFoundAnywhereInTheUpperCasedTail) {
  host().Keys("12345");  // DEBUG's path test waits for a key after each of the five paths
  EXPECT_EQ(ShellMain("xIgnoreAutoy /debug"), 0);
  EXPECT_EQ(TheShell().commandLine, "XIGNOREAUTOY /DEBUG");
  EXPECT_EQ(TheShell().DebugMode, -1);
  EXPECT_EQ(TheShell().AutoState, -99);
  EXPECT_EQ(TheShell().NoFill, 0);
}

TEST_F(StartupTest, DebugProgressLinesFollowPleaseWait) {
  TheShell().DebugMode = -1;
  SetCursorPos(2, 1);
  DebugProgress("Defining defaults");
  DebugProgress("Interpreting Command Line....");
  EXPECT_EQ(Row(2), "Defining defaults");
  EXPECT_EQ(Row(3), "Interpreting Command Line....");
  TheShell().DebugMode = 0;
  DebugProgress("hidden");
  EXPECT_EQ(Row(4), "");
}

TEST_F(StartupTest, EmptyTailStillSetsNothingAndEndsCleared) {
  EXPECT_EQ(ShellMain(""), 0);
  EXPECT_EQ(TheShell().DebugMode, 0);
  EXPECT_EQ(TheShell().Cancel, 0);
  EXPECT_EQ(Row(1), "");
}

TEST_F(StartupTest, InvisiblePointerIsRestoredAtTheEnd) {
  TheSettings().MouseMode = 4;
  EXPECT_EQ(ShellMain("CANCEL"), 0);
  EXPECT_EQ(TheShell().Cancel, -1);
  EXPECT_EQ(machine().Mouse().screenMask, 0x77FF);
  EXPECT_EQ(machine().Mouse().pointerMask, 0x7700);
}

}  // namespace
}  // namespace velmora
