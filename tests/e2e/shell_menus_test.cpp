// velmora-shell on its example files in a fresh folder: first start, the menus, keys, mouse, help.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/pty_session.h"
#include "harness/temp_folder.h"

namespace velmora::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";

constexpr const char* kQuestion = "Velmora Configuration file does not exist. Initialize?";
constexpr const char* kNoResumeYet = "RESUME ERROR: VELMRES.FIL";
constexpr const char* kMenuBar = "   Files  System  Examples";
constexpr const char* kListHelp = "Lists the files and directories of the current directory with";
constexpr const char* kShowHelp = "Asks for the name of a file and shows its text on the screen";

// Colours as xterm shows the shell's default ones: the curses numbers of the PC colours.
constexpr int kBlack = 0, kBlue = 4, kGrey = 7, kLightCyan = 14, kWhite = 15;

const std::string kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C", kF1 = "\x1bOP";

class ShellMenusTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.CopyExamples({"VELMORA.DEF", "VELMORA.HLP", "SYSTEM.HLP"}); }

  static void ExpectCell(const PtySession& s, int row, int col, const std::string& text, int fg,
                         int bg) {
    ScreenCell cell = s.Cell(row, col);
    EXPECT_EQ(cell.text, text) << row << "," << col << "\n" << s.Dump();
    EXPECT_EQ(cell.fg, fg) << row << "," << col << "\n" << s.Dump();
    EXPECT_EQ(cell.bg, bg) << row << "," << col << "\n" << s.Dump();
  }
  // The entry on the row is the highlighted one: its text light cyan on black. Entries of the
  // first menu start in column 4, those of the second in column 12.
  static bool Highlighted(const PtySession& s, int row, int col = 5) {
    ScreenCell cell = s.Cell(row, col);
    return cell.fg == kLightCyan && cell.bg == kBlack;
  }
  // First start in a fresh folder: the configuration is created, and there is nothing to resume.
  static void AnswerFirstStart(PtySession& s) {
    ASSERT_TRUE(s.WaitForText(kQuestion)) << s.Dump();
    s.Send("\r");
    ASSERT_TRUE(s.WaitForText(kNoResumeYet)) << s.Dump();
    ASSERT_TRUE(s.Settle()) << s.Dump();
    s.Send("\r");
  }
  // The first row whose cell in the column shows the text, 0 when none does.
  static int RowWith(const PtySession& s, int col, const std::string& text) {
    for (int row = 1; row <= s.Rows(); ++row)
      if (s.Cell(row, col).text == text) return row;
    return 0;
  }

  TempFolder folder{"menus"};
  SessionOptions options = folder.Options();
};

TEST_F(ShellMenusTest, FirstStartThenBrowseGetHelpAndLeave) {
  PtySession s({kShell}, options);

  // First start: the question over the background and the key line.
  ASSERT_TRUE(s.WaitForText(kQuestion)) << s.Dump();
  ASSERT_TRUE(s.Settle()) << s.Dump();
  ExpectCell(s, 3, 1, "\u2591", kBlue, kGrey);
  EXPECT_EQ(s.Row(25).substr(0, std::string("\u25a0 Velmora  v2.40").size()),
            "\u25a0 Velmora  v2.40")
      << s.Dump();
  EXPECT_NE(s.Row(25).find("F1=Help F2=Options ALT+HiLite ESC=Exit"), std::string::npos)
      << s.Dump();
  AnswerFirstStart(s);

  // The menus in the colours of a new configuration: the bar black on grey with the open menu's
  // title highlighted, the box under it, the first entry highlighted, the fill blue on black.
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(1) == kMenuBar && Highlighted(s, 3); })) << s.Dump();
  ASSERT_TRUE(s.Settle()) << s.Dump();
  ExpectCell(s, 1, 4, "F", kLightCyan, kBlack);
  ExpectCell(s, 1, 11, "S", kBlack, kGrey);
  ExpectCell(s, 2, 2, "\u250c", kBlack, kGrey);
  ExpectCell(s, 3, 2, "\u2502", kBlack, kGrey);
  // The example menu may grow: the separator, the bottom and the right side are found where the
  // frame has them.
  const int separator = RowWith(s, 2, "\u251c"), bottom = RowWith(s, 2, "\u2514");
  ASSERT_GT(separator, 4) << s.Dump();
  ASSERT_GT(bottom, separator) << s.Dump();
  EXPECT_EQ(s.Cell(separator, 3).text, "\u2500") << s.Dump();
  int right = 3;
  while (right < 80 && s.Cell(2, right).text != "\u2510") ++right;
  ExpectCell(s, bottom, right, "\u2518", kBlack, kGrey);
  ExpectCell(s, 3, 4, "L", kWhite, kBlack);  // the highlighted entry's hot letter
  ExpectCell(s, 4, 4, "S", kBlue, kGrey);    // the hot letter of another entry
  ExpectCell(s, 4, 5, "h", kBlack, kGrey);
  ExpectCell(s, 12, 40, "\u2591", kBlue, kBlack);
  ExpectCell(s, 25, 3, "V", kBlack, kGrey);
  EXPECT_TRUE(fs::exists(folder.Path() / "VELMORA.CNF"));

  // Keys: Down moves the highlight and steps over the separator, Right opens the next menu,
  // Left comes back to its first entry.
  s.Send(kDown);
  ASSERT_TRUE(s.WaitUntil([&] { return Highlighted(s, 4) && !Highlighted(s, 3); })) << s.Dump();
  for (int row = 5; row < separator; ++row) s.Send(kDown);
  ASSERT_TRUE(s.WaitUntil([&] { return Highlighted(s, separator - 1); })) << s.Dump();
  s.Send(kDown);
  ASSERT_TRUE(s.WaitUntil([&] { return Highlighted(s, separator + 1); })) << s.Dump();
  s.Send(kRight);
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(3).find("Date and time") != std::string::npos; }))
      << s.Dump();
  ASSERT_TRUE(s.Settle()) << s.Dump();
  ExpectCell(s, 1, 11, "S", kLightCyan, kBlack);
  ExpectCell(s, 1, 4, "F", kBlack, kGrey);
  s.Send("\x1b[D");
  ASSERT_TRUE(s.WaitUntil([&] {
    return s.Row(3).find("List files here") != std::string::npos && Highlighted(s, 3);
  })) << s.Dump();

  // The mouse: press on the first entry, drag onto the second, release outside the menus.
  s.Send(PtySession::SgrMouse(0, 3, 6, true));
  s.Send(PtySession::SgrMouse(0, 4, 6, true, true));
  ASSERT_TRUE(s.WaitUntil([&] { return Highlighted(s, 4); })) << s.Dump();
  s.Send(PtySession::SgrMouse(0, 12, 60, false));
  ASSERT_TRUE(s.Settle(300)) << s.Dump();
  EXPECT_TRUE(Highlighted(s, 4)) << "a release outside the menus chooses nothing\n" << s.Dump();

  // F1 shows the highlighted entry's topic; ESC closes the window. A click on F1=Help in the key
  // line does the same.
  s.Send(kUp);
  ASSERT_TRUE(s.WaitUntil([&] { return Highlighted(s, 3); })) << s.Dump();
  s.Send(kF1);
  ASSERT_TRUE(s.WaitForText(kListHelp)) << s.Dump();
  ASSERT_TRUE(s.Settle()) << s.Dump();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForTextGone(kListHelp)) << s.Dump();
  s.Send(kDown);
  ASSERT_TRUE(s.WaitUntil([&] { return Highlighted(s, 4); })) << s.Dump();
  s.Click(25, 43);
  ASSERT_TRUE(s.WaitForText(kShowHelp)) << s.Dump();
  ASSERT_TRUE(s.Settle()) << s.Dump();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForTextGone(kShowHelp)) << s.Dump();
  ASSERT_TRUE(s.Settle()) << s.Dump();

  // ESC leaves: exit code 0, the farewell batch file written, the terminal restored.
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForExit()) << s.Dump();
  EXPECT_EQ(s.ExitStatus(), 0);
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_NE(
      folder.Read("SHELL.BAT").find("Type VELMORA or MENU [ENTER] to restart the menu shell."),
      std::string::npos);
  EXPECT_EQ(fs::file_size(folder.Path() / "VELMORA.CNF"), 256u);
}

TEST_F(ShellMenusTest, TheNextStartComesBackToTheSameEntry) {
  {
    PtySession s({kShell}, options);
    AnswerFirstStart(s);
    ASSERT_TRUE(s.WaitUntil([&] { return Highlighted(s, 3); })) << s.Dump();
    s.Send(kRight);
    ASSERT_TRUE(s.WaitForText("Who is logged in")) << s.Dump();
    s.Send(kDown);
    ASSERT_TRUE(s.WaitUntil([&] { return Highlighted(s, 4, 13); })) << s.Dump();
    ASSERT_TRUE(s.Settle()) << s.Dump();
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitForExit()) << s.Dump();
    ASSERT_EQ(s.ExitStatus(), 0);
  }
  PtySession s({kShell}, options);
  ASSERT_TRUE(s.WaitForText("Who is logged in")) << "no question, the same menu open\n" << s.Dump();
  ASSERT_TRUE(s.WaitUntil([&] { return Highlighted(s, 4, 13); })) << s.Dump();
  EXPECT_FALSE(Highlighted(s, 3, 13)) << s.Dump();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForExit()) << s.Dump();
  EXPECT_EQ(s.ExitStatus(), 0);
}

}  // namespace
}  // namespace velmora::e2e
