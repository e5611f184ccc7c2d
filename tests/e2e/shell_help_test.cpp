// velmora-shell HELP in a real pseudo-terminal: the help screen row for row, and how it ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "harness/pty_session.h"

namespace velmora::e2e {
namespace {

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";
constexpr const char* kPrompt = "<Press Any Key or Click Mouse Button>";

TEST(ShellHelp, ShowsTheHelpScreenAndEndsOnAKey) {
  PtySession session({kShell, "help"});
  ASSERT_TRUE(session.WaitForText(kPrompt)) << session.Dump();
  const std::string rule(73, '-');
  const std::string expected[] = {
      "                  Velmora v2.40 Command Line Options",
      rule,
      " DEBUG       - Enable comment on entry for debugging",
      " CANCEL      - Reset the RESUME file and ignore contents",
      "",
      " HELP        - This screen.",
      "",
      rule,
      "                 <Press Any Key or Click Mouse Button>",
  };
  for (int row = 1; row <= 9; ++row)
    EXPECT_EQ(session.Row(row), expected[row - 1]) << session.Dump();
  for (int row = 10; row <= 25; ++row) EXPECT_EQ(session.Row(row), "") << session.Dump();
  EXPECT_TRUE(session.AltScreen());
  ScreenCell title = session.Cell(1, 19);
  EXPECT_EQ(title.text, "V");

  session.Send("x");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(session.CursorVisible());
}

TEST(ShellHelp, AMouseClickEndsItToo) {
  PtySession session({kShell, "HELP"});
  ASSERT_TRUE(session.WaitForText(kPrompt)) << session.Dump();
  session.Click(12, 40);
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_FALSE(session.AltScreen());
}

TEST(ShellHelp, EscapeEndsItAtOnce) {
  PtySession session({kShell, "HELP"});
  ASSERT_TRUE(session.WaitForText(kPrompt)) << session.Dump();
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit(2000)) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
}

TEST(ShellHelp, SigtermEndsWithItsStatusAndRestoresTheTerminal) {
  PtySession session({kShell, "HELP"});
  ASSERT_TRUE(session.WaitForText(kPrompt)) << session.Dump();
  session.Signal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 128 + SIGTERM);
  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(session.CursorVisible());
}

}  // namespace
}  // namespace velmora::e2e
