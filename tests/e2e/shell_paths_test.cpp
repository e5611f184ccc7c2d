// velmora-shell in a real pseudo-terminal: DEBUG's path test, and a paths file that ends the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/pty_session.h"
#include "harness/temp_folder.h"

namespace velmora::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";

// A temporary directory mapped as drive C:, the shell's working directory.
class ShellPathsTest : public ::testing::Test {
 protected:
  void WriteLines(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    folder.Write(name, bytes);
  }
  // The row showing text, 0 when none does.
  int RowWith(const PtySession& session, const std::string& text) const {
    for (int row = 1; row <= session.Rows(); ++row)
      if (session.Row(row).find(text) != std::string::npos) return row;
    return 0;
  }

  TempFolder folder{"paths"};
  SessionOptions options = folder.Options();
};

TEST_F(ShellPathsTest, DebugReportsAWritableAndAnUnwritablePath) {
  fs::create_directories(folder.Path() / "MENU");
  // A: is a drive without a disk: the DOS services refuse it, whoever runs the test.
  WriteLines("PATHS.USR", {"VELMORA=C:\\MENU", "VELMTMP=A:\\"});
  PtySession session({kShell, "DEBUG"}, options);

  const std::string refused = "     Cannot CREATE file in path. (Needed for 2,5 only.)";
  const std::string writable = "     Path can be opened for write access: valid path";
  struct Expected {
    std::string path, status, result;
  };
  const Expected expected[] = {
      {"C:\\MENU\\", writable, "     No errors"}, {"A:\\", refused, "     ERROR: Drive not ready"},
      {"C:\\MENU\\", writable, "     No errors"}, {"C:\\MENU\\", writable, "     No errors"},
      {"C:\\MENU\\", writable, "     No errors"},
  };
  for (int n = 1; n <= 5; ++n) {
    const std::string number = "Path Number: " + std::to_string(n) + "  and status is:";
    ASSERT_TRUE(session.WaitForText(number)) << session.Dump();
    ASSERT_TRUE(session.Settle()) << session.Dump();
    if (n == 1) {
      EXPECT_EQ(session.Row(1), "Checking PATH validity....") << session.Dump();
    }
    const int row = RowWith(session, number);
    const Expected& e = expected[n - 1];
    EXPECT_EQ(session.Row(row + 1), std::string(80, '-')) << session.Dump();
    EXPECT_EQ(session.Row(row + 2),
              " Path is " + e.path + " (If BLANK then it is the default path)")
        << session.Dump();
    EXPECT_EQ(session.Row(row + 3), e.status) << session.Dump();
    EXPECT_EQ(session.Row(row + 4), e.result) << session.Dump();
    EXPECT_EQ(session.Row(row + 7), " PRESS ANY KEY TO CONTINUE") << session.Dump();
    EXPECT_FALSE(fs::exists(folder.Path() / "MENU" / "VPROBE$$.TMP"))
        << "the probe is deleted again";
    session.Send(" ");
  }
  // After the last key the start-up goes on past the path test.
  EXPECT_TRUE(session.WaitForTextGone("PRESS ANY KEY TO CONTINUE")) << session.Dump();
}

TEST_F(ShellPathsTest, APathsFileOf51LinesShowsItsTopicAndEndsWith99) {
  folder.CopyExamples({"SYSTEM.HLP"});
  WriteLines("PATHS.USR", std::vector<std::string>(51, "VELMORA=C:\\MENU"));
  folder.Write("TEMPVELM.BAT", "SHELL stale\r\n");
  PtySession session({kShell}, options);

  ASSERT_TRUE(session.WaitForText("The paths file PATHS.USR in the current directory could not"))
      << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  const int title = RowWith(session, "PATHS.USR Fatal Error");
  ASSERT_GT(title, 0) << session.Dump();
  EXPECT_LT(title, RowWith(session, "The paths file PATHS.USR")) << "the title is above the text";
  EXPECT_GT(RowWith(session, "< OK >"), title) << session.Dump();

  session.Send("\r");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 99);
  EXPECT_FALSE(session.AltScreen());
  // No DOS error was pending: the final screen is cleared, with no detail to print.
  for (int row = 1; row <= session.Rows(); ++row)
    EXPECT_EQ(session.Row(row).find("Fatal Exit"), std::string::npos) << session.Dump();
  EXPECT_FALSE(fs::exists(folder.Path() / "TEMPVELM.BAT")) << "a stale TEMPVELM.BAT must not run";
}

TEST_F(ShellPathsTest, AnUnreadablePathsFileShowsItsTopicThenTheErrorDetail) {
  folder.CopyExamples({"SYSTEM.HLP"});
  folder.Write("PATHS.USR", "");  // empty: the line counter reports it as input past end
  PtySession session({kShell}, options);

  ASSERT_TRUE(session.WaitForText("PATHS.USR Fatal Error")) << session.Dump();
  ASSERT_TRUE(session.WaitForText("< OK >")) << session.Dump();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 62);
  // The detail stays readable on the terminal after the end.
  const int heading = RowWith(session, "Velmora Fatal Exit DOS Error Detail:");
  ASSERT_GT(heading, 0) << session.Dump();
  EXPECT_EQ(session.Row(heading + 1), "%PATHS.USR Fatal Error *> Input past end") << session.Dump();
}

TEST_F(ShellPathsTest, WithoutSystemHelpTheNotFoundBoxComesFirst) {
  WriteLines("PATHS.USR", std::vector<std::string>(60, "' comment"));
  PtySession session({kShell}, options);

  ASSERT_TRUE(session.WaitForText("HELP NOT FOUND: SYSTEM.HLP")) << session.Dump();
  EXPECT_GT(RowWith(session, "File not Found/Help not Found/Disk Error"), 0) << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 99);
}

}  // namespace
}  // namespace velmora::e2e
