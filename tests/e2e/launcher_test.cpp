// velmora in a real pseudo-terminal: Ctrl+C reaches the running command, not the launcher, and
// the launcher asks whether to terminate the batch job; pause takes any key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/pty_session.h"
#include "harness/temp_folder.h"

namespace velmora::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kLauncher = std::string(VELMORA_BIN_DIR) + "/velmora";

class LauncherTerminalTest : public ::testing::Test {
 protected:
  void WriteBatch(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    folder.Write(name, bytes);
    fs::permissions(folder.Path() / name, fs::perms::owner_read | fs::perms::owner_write);
  }

  TempFolder folder{"launcher"};
  SessionOptions options = folder.Options();
};

TEST_F(LauncherTerminalTest, CtrlCStopsTheCommandAndAsksAboutTheBatchJob) {
  WriteBatch("SLOW.BAT", {"@echo off", "echo started", "sleep 30", "echo went on"});
  for (const char* answer : {"n", "y"}) {
    SCOPED_TRACE(answer);
    PtySession session({kLauncher, "--batch", "SLOW.BAT"}, options);
    ASSERT_TRUE(session.WaitForText("started")) << session.Dump();
    session.Settle(200);
    session.Send("\x03");
    ASSERT_TRUE(session.WaitForText("Terminate batch job (Y/N)?")) << session.Dump();
    session.Send("x");  // neither: the question stays
    session.Send(answer);
    ASSERT_TRUE(session.WaitForExit()) << session.Dump();
    const bool goesOn = std::string(answer) == "n";
    EXPECT_EQ(session.WaitForText("went on", goesOn ? 5000 : 200), goesOn) << session.Dump();
    EXPECT_EQ(session.ExitStatus(), 130);  // sleep's status, or the terminated job's
  }
}

TEST_F(LauncherTerminalTest, PauseTakesAnyKeyAndLeavesTheTerminalAsItWas) {
  WriteBatch("WAIT.BAT", {"@pause", "@echo after the key",
                          "@sh -c 'stty -a | grep -o \" icanon\"; read line; echo \"got [$line]\"'"});
  PtySession session({kLauncher, "--batch", "WAIT.BAT"}, options);
  ASSERT_TRUE(session.WaitForText("Press any key to continue . . .")) << session.Dump();
  session.Send("\x1b[A");  // an arrow key: its whole sequence is the one key
  ASSERT_TRUE(session.WaitForText("after the key")) << session.Dump();
  // Line editing is back, and nothing of the arrow key is left for the next reader.
  ASSERT_TRUE(session.WaitForText(" icanon")) << session.Dump();
  session.Send("typed\r");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_TRUE(session.WaitForText("got [typed]", 200)) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
}

}  // namespace
}  // namespace velmora::e2e
