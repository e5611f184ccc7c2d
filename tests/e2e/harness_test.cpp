// The e2e harness itself: rendering, colours, the alternate screen, replies, exit and kill.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "harness/pty_session.h"

namespace velmora::e2e {
namespace {

// Runs short bash scripts in a pseudo-terminal and checks what PtySession makes of their output,
// input and exit. Tests wait for text or for the exit before they look at cells or status, because
// output arrives in its own time. The closing `read` in many scripts keeps the program alive while
// the screen is inspected.
PtySession Shell(const std::string& script, const SessionOptions& options = {}) {
  return PtySession({"bash", "-c", script}, options);
}

TEST(PtySession, RendersTextColoursAndAttributes) {
  PtySession s({"bash", "-c",
                "printf '\\033[2;3H\\033[31;44mred\\033[0m \\033[1;7;4mbold\\033[0m"
                " \\033[38;5;200mpink\\033[0m \\u2554\\u2550\\u2557'; read x"});
  ASSERT_TRUE(s.WaitForText("pink")) << s.Dump();
  // The cursor starts at row 2, column 3, so "red" fills columns 3-5, "bold" 7-10, "pink" 12-15
  // and the box characters 17-19.
  EXPECT_EQ(s.Row(2), "  red bold pink \u2554\u2550\u2557");
  ScreenCell red = s.Cell(2, 3);
  EXPECT_EQ(red.text, "r");
  EXPECT_EQ(red.fg, 1);
  EXPECT_EQ(red.bg, 4);
  ScreenCell bold = s.Cell(2, 7);
  EXPECT_TRUE(bold.bold && bold.reverse && bold.underline);
  EXPECT_EQ(bold.fg, ScreenCell::kDefault);
  EXPECT_EQ(s.Cell(2, 12).fg, 200);
  EXPECT_EQ(s.Cell(2, 17).text, "\u2554");
  EXPECT_EQ(s.Cell(1, 1).text, " ");
}

TEST(PtySession, SplitsCombinedPrivateModes) {
  // Alternate screen named second, and the sequence cut across two writes.
  PtySession s = Shell(
      "printf '\\033[?25;10'; sleep 0.1; printf '49hon alt'; read x; "
      "printf '\\033[?1049;25l'; read y");
  ASSERT_TRUE(s.WaitForText("on alt")) << s.Dump();
  EXPECT_TRUE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  s.Send("\r");
  // Leaving the alternate screen brings back the normal one, where this text was never printed.
  ASSERT_TRUE(s.WaitForTextGone("on alt")) << s.Dump();
  EXPECT_FALSE(s.AltScreen());
}

TEST(PtySession, AnswersCursorPositionRequests) {
  PtySession s = Shell(
      "printf '\\033[7;12H\\033[6n'; read -s -d R reply; "
      "printf '\\033[1;1Hgot %q.' \"$reply\"; read x");
  ASSERT_TRUE(s.WaitForText("got ")) << s.Dump();
  // `read -d R` consumes the final R of the reply without storing it, and `%q` prints the escape
  // byte as \E.
  EXPECT_EQ(s.Row(1), "got $'\\E[7;12'.");
}

TEST(PtySession, SendsInputAndReportsExitStatus) {
  PtySession s = Shell("read line; printf 'line=%s|' \"$line\"; exit 3");
  s.Send("hello\r");
  ASSERT_TRUE(s.WaitForExit()) << s.Dump();
  EXPECT_EQ(s.ExitStatus(), 3);
  // The terminal's echo of "hello" and its line end take row 1, so the script's output starts on
  // row 2.
  EXPECT_NE(s.Row(2).find("line=hello|"), std::string::npos) << s.Dump();
}

TEST(PtySession, EnvironmentWorkingDirectoryAndSize) {
  std::filesystem::path dir = std::filesystem::temp_directory_path();
  SessionOptions options;
  options.rows = 30;
  options.cols = 100;
  options.env["VELMORA_PROBE"] = "yes";
  options.workDir = dir.string();
  PtySession s = Shell(
      "printf '%s %s %s %s' \"$TERM\" \"$VELMORA_PROBE\" \"$(pwd -P)\" "
      "\"$(stty size)\"; read x",
      options);
  // `pwd -P` resolves symbolic links, so the expected path must be canonical too.
  std::string expected =
      "xterm-256color yes " + std::filesystem::canonical(dir).string() + " 30 100";
  ASSERT_TRUE(s.WaitForText(expected)) << s.Dump();
  EXPECT_EQ(s.Rows(), 30);
  EXPECT_EQ(s.Cols(), 100);
}

TEST(PtySession, ProgramThatCannotRunExits127) {
  PtySession s({"/nonexistent/velmora-nothing"});
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ExitStatus(), 127);
  EXPECT_TRUE(s.WaitForText("cannot run")) << s.Dump();
}

TEST(PtySession, SignalsAndTheDestructorEndTheProgram) {
  {
    PtySession s = Shell("printf ready; sleep 100");
    ASSERT_TRUE(s.WaitForText("ready"));
    s.Signal(SIGTERM);
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.ExitStatus(), 128 + SIGTERM);
  }
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  {
    // The ignored signals stay ignored in `sleep`, so TERM or HUP alone cannot end the script
    // within the limit below.
    PtySession s = Shell("trap '' TERM HUP; printf ready; sleep 100");
    ASSERT_TRUE(s.WaitForText("ready"));
    pid = s.Pid();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(kill(pid, 0), 0);  // reaped, not a zombie left behind
}

TEST(PtySession, SgrMouseReports) {
  // The arguments are row, then column, but the report carries the column first. A final M is a
  // press, m a release, and dragging adds 32 to the button.
  EXPECT_EQ(PtySession::SgrMouse(0, 5, 10, true), "\x1b[<0;10;5M");
  EXPECT_EQ(PtySession::SgrMouse(2, 1, 1, false), "\x1b[<2;1;1m");
  EXPECT_EQ(PtySession::SgrMouse(0, 3, 4, true, true), "\x1b[<32;4;3M");
}

}  // namespace
}  // namespace velmora::e2e
