// velmora started from a job-control shell (bash) in a real terminal: a stop of the whole job
// hands the terminal back and fg brings launcher and shell back together; a shell killed outright
// leaves the terminal as the user had it.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>

#include "harness/pty_session.h"
#include "harness/temp_folder.h"

namespace velmora::e2e {
namespace {

const std::string kLauncher = std::string(VELMORA_BIN_DIR) + "/velmora";
constexpr const char* kPrompt = "job$ ";
constexpr const char* kMenuBar = "Files  System  Examples";
constexpr const char* kRight = "\x1b[C";
constexpr const char* kCursorReportRequest = "\x1b[6n";
constexpr const char* kMouseOff = "\x1b[?1003l";
constexpr const char* kKeypadOff = "\x1b[?1l\x1b>";  // rmkx of xterm-256color
constexpr const char* kClearScreen = "\x1b[H\x1b[2J";  // clear

class JobControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyExamples({"VELMORA.DEF", "VELMORA.HLP", "SYSTEM.HLP"});
    folder.Write("VELMRES.FIL", "");
  }

  void StartBash() {
    ASSERT_TRUE(session.Started());
    ASSERT_TRUE(session.WaitForText("job$")) << session.Dump();
  }

  // The launcher as bash's foreground job, on the menus; gives the job's process group.
  pid_t StartVelmora() {
    session.Send(kLauncher + "\r");
    EXPECT_TRUE(session.WaitForText("Configuration file does not exist")) << session.Dump();
    session.Send("\r");
    EXPECT_TRUE(session.WaitForText(kMenuBar)) << session.Dump();
    EXPECT_TRUE(session.Settle()) << session.Dump();
    return session.ForegroundGroup();
  }

  // Runs a command line at the prompt and waits for the line it prints.
  void Run(const std::string& line, const std::string& expected) {
    session.Send(line + "\r");
    EXPECT_TRUE(session.WaitForText(expected)) << line << "\n" << session.Dump();
  }

  // bash has the terminal again, as it was before velmora drew: the normal screen, the cursor
  // on, mouse reporting off.
  void ExpectTerminalWithBash() {
    ASSERT_TRUE(session.WaitUntil([&] { return session.ForegroundGroup() == session.Pid(); }));
    session.Settle();
    EXPECT_FALSE(session.AltScreen()) << session.Dump();
    EXPECT_TRUE(session.CursorVisible());
    EXPECT_NE(session.Output().find(kMouseOff), std::string::npos);
  }

  // A row of the screen is the text and nothing else.
  bool RowHolds(const std::string& text) const {
    for (int row = 1; row <= session.Rows(); ++row)
      if (session.Row(row) == text) return true;
    return false;
  }

  static SessionOptions BashOptions(const TempFolder& folder) {
    SessionOptions options = folder.Options();
    options.env["PS1"] = kPrompt;
    options.env["HISTFILE"] = "";
    return options;
  }

  TempFolder folder{"job-control"};
  // bash without line editing, so that anything a program leaves in its input shows as typed
  // text of the next command line.
  PtySession session{{"bash", "--norc", "--noprofile", "--noediting", "-i"}, BashOptions(folder)};
};

// The first child of pid, 0 when it has none.
pid_t ChildOf(pid_t pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                         "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

TEST_F(JobControlTest, AStopOfTheJobHandsTheTerminalBackAndFgBringsBothBack) {
  StartBash();
  const pid_t job = StartVelmora();
  ASSERT_GT(job, 0);
  ASSERT_NE(job, session.Pid()) << "velmora runs as a job of its own";
  session.ClearOutput();
  kill(-job, SIGTSTP);

  ASSERT_TRUE(session.WaitForText("Stopped")) << session.Dump();
  ExpectTerminalWithBash();
  // An answer to a question would have gone to bash, which has the terminal by then.
  EXPECT_EQ(session.Output().find(kCursorReportRequest), std::string::npos);
  // What bash reads now is only what is typed.
  Run("echo typed-$((6*7))", "typed-42");
  EXPECT_TRUE(RowHolds("typed-42")) << session.Dump();
  EXPECT_FALSE(session.WaitForText("command not found", 100)) << session.Dump();

  // fg continues both: the whole screen is drawn again and the keys reach the shell.
  session.ClearOutput();
  session.Send("fg\r");
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.AltScreen() && session.Output().find(kClearScreen) != std::string::npos &&
           session.Row(1).find(kMenuBar) != std::string::npos;
  })) << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  EXPECT_EQ(session.ForegroundGroup(), job);
  session.Send(kRight);
  session.Send(kRight);
  ASSERT_TRUE(session.WaitForText("Say hello")) << session.Dump();
  session.Settle();
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForText("Type VELMORA or MENU")) << session.Dump();
  ASSERT_TRUE(session.WaitUntil([&] { return session.ForegroundGroup() == session.Pid(); }))
      << session.Dump();
  Run("echo status=$?", "status=0");
}

TEST_F(JobControlTest, AKilledShellLeavesAUsableTerminalAndSaysHowItEnded) {
  StartBash();
  const pid_t launcher = StartVelmora();
  ASSERT_GT(launcher, 0);
  const pid_t shell = ChildOf(launcher);
  ASSERT_GT(shell, 0);
  ASSERT_TRUE(session.AltScreen());
  session.ClearOutput();
  kill(shell, SIGKILL);

  ASSERT_TRUE(session.WaitForText("velmora: velmora-shell was killed by signal 9 (Killed)"))
      << session.Dump();
  ExpectTerminalWithBash();
  EXPECT_NE(session.Output().find(kKeypadOff), std::string::npos);
  Run("echo status=$?", "status=137");
  // Line editing and echo are back (in raw mode Enter would not even end the line).
  Run("stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e echo | tr '\\n' ' '", "icanon echo");
}

}  // namespace
}  // namespace velmora::e2e
