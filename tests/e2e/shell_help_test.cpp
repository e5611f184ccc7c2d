// velmora-shell HELP in a real pseudo-terminal: the help screen row for row, and how it ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "harness/pty_session.h"
#include "harness/temp_folder.h"

namespace velmora::e2e {
namespace {

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";
constexpr const char* kPrompt = "<Press Any Key or Click Mouse Button>";
constexpr const char* kQuestion = "Velmora Configuration file does not exist. Initialize?";
constexpr const char* kMenuBar = "   Files  System  Examples";

// The example menus in a fresh folder (drive C:); the help screen follows the first-start
// question, and the menus follow the help screen.
class ShellHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyExamples({"VELMORA.DEF", "VELMORA.HLP", "SYSTEM.HLP"});
    folder.Write("VELMRES.FIL", "");  // empty: nothing to resume, nothing to report
  }
  // Answers the first-start question and waits for the help screen.
  static void ReachHelp(PtySession& session) {
    ASSERT_TRUE(session.WaitForText(kQuestion)) << session.Dump();
    session.Send("\r");
    ASSERT_TRUE(session.WaitForText(kPrompt)) << session.Dump();
  }
  // The menus are up after the help screen; ESC leaves them.
  static void LeaveTheMenus(PtySession& session) {
    ASSERT_TRUE(session.WaitForText(kMenuBar)) << session.Dump();
    ASSERT_TRUE(session.Settle()) << session.Dump();
    session.Send("\x1b");
    ASSERT_TRUE(session.WaitForExit()) << session.Dump();
    EXPECT_EQ(session.ExitStatus(), 0);
  }

  TempFolder folder{"help"};
  SessionOptions options = folder.Options();
};

TEST_F(ShellHelp, ShowsTheHelpScreenAndEndsOnAKey) {
  PtySession session({kShell, "help"}, options);
  ReachHelp(session);
  ASSERT_TRUE(session.Settle()) << session.Dump();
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
  LeaveTheMenus(session);
  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(session.CursorVisible());
}

TEST_F(ShellHelp, AMouseClickEndsItToo) {
  PtySession session({kShell, "HELP"}, options);
  ReachHelp(session);
  session.Click(12, 40);
  LeaveTheMenus(session);
  EXPECT_FALSE(session.AltScreen());
}

TEST_F(ShellHelp, EscapeEndsItAtOnce) {
  PtySession session({kShell, "HELP"}, options);
  ReachHelp(session);
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForTextGone(kPrompt, 2000)) << session.Dump();
  LeaveTheMenus(session);
}

TEST_F(ShellHelp, SigtermEndsWithItsStatusAndRestoresTheTerminal) {
  PtySession session({kShell, "HELP"}, options);
  ReachHelp(session);
  session.Signal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 128 + SIGTERM);
  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(session.CursorVisible());
}

}  // namespace
}  // namespace velmora::e2e
