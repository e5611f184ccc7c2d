// velmora-check --hash-password on a terminal: the password is asked twice and never shown,
// and the terminal echoes again afterwards, also after Ctrl+C at the prompt.
#include <gtest/gtest.h>

#include <string>

#include "harness/pty_session.h"

namespace velmora::e2e {
namespace {

const std::string kCheck = std::string(VELMORA_BIN_DIR) + "/velmora-check";
// The program, then its status and the terminal's echo setting on a line of its own ("echo" or
// "-echo"); the trap keeps bash going after a Ctrl+C, which its child does not inherit.
const std::string kJob = "trap : INT; '" + kCheck + "' --hash-password; echo \"status $?\"";
const std::string kThenEcho = "; stty -a | tr ' ;' '\\n\\n' | grep -x -- '-*echo'";

TEST(HashPasswordTest, AskedTwiceWithoutEchoThenTheLineToPaste) {
  PtySession session({"bash", "-c", kJob + kThenEcho});
  ASSERT_TRUE(session.WaitForText("Password:")) << session.Dump();
  session.Send("Open Sesame\r");
  ASSERT_TRUE(session.WaitForText("The same again:")) << session.Dump();
  session.Send("Open Sesame\r");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_TRUE(session.WaitForText("status 0", 200)) << session.Dump();
  EXPECT_TRUE(session.WaitForText("PASS=$", 200)) << session.Dump();
  EXPECT_EQ(session.Output().find("Sesame"), std::string::npos) << session.Dump();
  EXPECT_EQ(session.Row(session.CursorRow() - 1), "echo") << session.Dump();
}

TEST(HashPasswordTest, TwoDifferentPasswordsOrCtrlCGiveNoLineAndTheEchoBack) {
  struct Case {
    const char* name;
    std::string secondKeys;
    const char* shown;
  } cases[] = {
      {"two different", "Open sesame\r", "the two passwords differ"},
      {"Ctrl+C", "\x03", "status 130"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession session({"bash", "-c", kJob + kThenEcho});
    ASSERT_TRUE(session.WaitForText("Password:")) << session.Dump();
    session.Send("Open Sesame\r");
    ASSERT_TRUE(session.WaitForText("The same again:")) << session.Dump();
    session.Send(c.secondKeys);
    ASSERT_TRUE(session.WaitForExit()) << session.Dump();
    EXPECT_TRUE(session.WaitForText(c.shown, 200)) << session.Dump();
    EXPECT_FALSE(session.WaitForText("PASS=", 50)) << session.Dump();
    EXPECT_EQ(session.Output().find("Sesame"), std::string::npos) << session.Dump();
    EXPECT_EQ(session.Row(session.CursorRow() - 1), "echo") << session.Dump();
  }
}

}  // namespace
}  // namespace velmora::e2e
