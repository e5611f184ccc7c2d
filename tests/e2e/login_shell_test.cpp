// velmora as a menu-only account's login shell or sshd ForceCommand, in a real terminal: started
// as a login shell it shows the menus of the home folder and leaving them ends the login; a
// command handed to it the ways a shell is handed one is refused and never run.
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

class LoginShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyExamples({"VELMORA.DEF", "VELMORA.HLP", "SYSTEM.HLP"});
    folder.Write("VELMRES.FIL", "");
    fs::create_directories(folder.Path() / "elsewhere");
    // Started somewhere without a menu; the home folder has one.
    options.workDir = (folder.Path() / "elsewhere").string();
    options.env["HOME"] = folder.Path().string();
  }
  TempFolder folder{"login"};
  SessionOptions options = folder.Options();
};

TEST_F(LoginShellTest, ALoginShellShowsTheHomeMenusAndLeavingThemEndsTheLogin) {
  // As login(1) and sshd start a login shell: the name with a "-" in front.
  PtySession session({"bash", "-c", "exec -a -velmora '" + kLauncher + "'"}, options);
  ASSERT_TRUE(session.WaitForText("Configuration file does not exist. Initialize?")) << session.Dump();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Files  System  Examples")) << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  EXPECT_TRUE(fs::exists(folder.Path() / "VELMORA.CNF")) << "the configuration is the home folder's";
  EXPECT_FALSE(fs::exists(folder.Path() / "elsewhere" / "VELMORA.CNF"));

  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
}

TEST_F(LoginShellTest, ACommandHandedToTheLauncherIsRefusedAndNeverRun) {
  const std::string touch = "touch '" + (folder.Path() / "ran").string() + "'";
  struct Case {
    const char* name;
    std::vector<std::string> argv;
    std::string sshCommand;  // SSH_ORIGINAL_COMMAND when not empty
  };
  const std::vector<Case> cases = {
      {"-c, as scp and ssh host cmd send it", {kLauncher, "-c", touch}, ""},
      {"-c to a login shell", {"bash", "-c", "exec -a -velmora '" + kLauncher + "' -c \"$0\"", touch}, ""},
      {"-c in a cluster of options", {kLauncher, "-lc", touch}, ""},
      {"the command under ForceCommand", {kLauncher}, touch},
      {"the command under ForceCommand, with words", {kLauncher, "NOFILL"}, touch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionOptions caseOptions = options;
    if (!c.sshCommand.empty()) caseOptions.env["SSH_ORIGINAL_COMMAND"] = c.sshCommand;
    PtySession session(c.argv, caseOptions);
    ASSERT_TRUE(session.WaitForExit()) << session.Dump();
    EXPECT_EQ(session.ExitStatus(), 126);
    EXPECT_TRUE(session.WaitForText("this account runs the menus only", 200)) << session.Dump();
    // One line, and no menu was shown.
    int lines = 0;
    for (const std::string& row : session.Screen()) lines += !row.empty();
    EXPECT_EQ(lines, 1) << session.Dump();
    EXPECT_FALSE(fs::exists(folder.Path() / "ran"));
    EXPECT_FALSE(fs::exists(folder.Path() / "VELMORA.CNF"));
  }
}

}  // namespace
}  // namespace velmora::e2e
