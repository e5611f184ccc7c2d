// velmora-shell's set-up screen in a terminal: the bar colour from the chart, the options, F10, a
// new start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "harness/pty_session.h"
#include "harness/temp_folder.h"

namespace velmora::e2e {
namespace {

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";
// Two small menus; the first entry has a help line.
constexpr const char* kMenuFile =
    "DEF\r\n%Start\r\n%Velmora\r\n!How the menus work\r\n+echo Velmora\r\n%Folder listing\r\n+ls\r\n"
    "DEF\r\n%Tools\r\n%Date\r\n+date\r\n%Calendar\r\n+cal\r\n";

constexpr const char* kQuestion = "Velmora Configuration file does not exist. Initialize?";
constexpr const char* kSetupLegend = "F10=Save & Exit, ESC=Quit without Save";
constexpr const char* kMenuLegend = "F1=Help F2=Options ALT+HiLite ESC=Exit";
constexpr const char* kOptionsTitle = "Velmora v2.40 Options Selection Menu";
constexpr const char* kBanner = "Velmora v2.40 Menu System - The Velmora project";

// xterm's palette numbers of the PC colours the test meets.
constexpr int kBlack = 0, kRed = 1, kBlue = 4, kGrey = 7, kLightCyan = 14, kYellow = 11,
              kWhite = 15;

const std::string kF2 = "\x1bOQ", kF10 = "\x1b[21~", kHome = "\x1b[H", kUp = "\x1b[A",
                  kDown = "\x1b[B", kRight = "\x1b[C", kPgDn = "\x1b[6~", kTab = "\t";

// The colour chart opens with its corner at row 5, column 45; attribute a is drawn in grid
// column a / 16 (four cells each) and grid row a % 16.
int SampleRow(int attr) {
  return 6 + attr % 16;
}
int SampleCol(int attr) {
  return 46 + 4 * (attr / 16);
}

// Resizes the program's terminal from outside, as a window manager would; libvterm keeps
// rendering at the session's own size.
bool ResizeTerminal(PtySession& session, int rows, int cols) {
  const std::string slave = "/proc/" + std::to_string(session.Pid()) + "/fd/0";
  const int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return false;
  struct winsize size = {};
  size.ws_row = uint16_t(rows);
  size.ws_col = uint16_t(cols);
  const bool done = ioctl(fd, TIOCSWINSZ, &size) == 0;
  close(fd);
  return done;
}

// From the set-up screen: the options dialog of the second menu, opened and settled.
void OpenTheOptions(PtySession& s) {
  s.Send(kRight);
  ASSERT_TRUE(s.WaitForText("Setup Options 1 (Passwords, Screen Mode, Mouse)")) << s.Dump();
  s.Send("\r");
  ASSERT_TRUE(s.WaitForText(kOptionsTitle)) << s.Dump();
  ASSERT_TRUE(s.Settle()) << s.Dump();
}

class ShellSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyExamples({"VELMORA.HLP", "SYSTEM.HLP"});
    folder.Write("VELMORA.DEF", kMenuFile);
  }

  static bool CellIs(const PtySession& s, int row, int col, const std::string& text, int fg,
                     int bg) {
    const ScreenCell cell = s.Cell(row, col);
    return cell.text == text && cell.fg == fg && cell.bg == bg;
  }
  static void ExpectCell(const PtySession& s, int row, int col, const std::string& text, int fg,
                         int bg) {
    EXPECT_TRUE(CellIs(s, row, col, text, fg, bg))
        << row << "," << col << " is '" << s.Cell(row, col).text << "' " << s.Cell(row, col).fg
        << " on " << s.Cell(row, col).bg << "\n"
        << s.Dump();
  }
  static bool Has(const PtySession& s, int row, const std::string& text) {
    return s.Row(row).find(text) != std::string::npos;
  }

  // The main screen as the visit left it: the banner on row 1, the bar on row 2 yellow on red,
  // the key line on row 24 and the help line of the highlighted entry on row 25.
  static void ExpectMainScreenAfterTheVisit(const PtySession& s) {
    EXPECT_TRUE(Has(s, 1, kBanner)) << s.Dump();
    ExpectCell(s, 1, 2, " ", kWhite, kBlack);  // the title line colour
    EXPECT_EQ(s.Row(2), "   Start  Tools") << s.Dump();
    ExpectCell(s, 2, 11, "T", kYellow, kRed);
    ExpectCell(s, 2, 40, " ", kYellow, kRed);
    ExpectCell(s, 3, 2, "\u250c", kYellow, kRed);  // the box in the same colour
    EXPECT_TRUE(Has(s, 24, kMenuLegend)) << s.Dump();
    ExpectCell(s, 24, 3, "V", kYellow, kRed);
    EXPECT_TRUE(Has(s, 25, "How the menus work")) << s.Dump();
    EXPECT_EQ(s.Cell(25, 1).fg, kLightCyan) << s.Dump();
    ExpectCell(s, 12, 40, "\u2591", kBlue, kBlack);  // the fill as it was
  }

  TempFolder folder{"setup"};
  SessionOptions options = folder.Options();
};

TEST_F(ShellSetupTest, BarColourFromTheChartAndOptionsSavedWithF10) {
  {
    // CANCEL: there is no resume file yet, and a start that reads none reports it.
    PtySession s({kShell, "CANCEL"}, options);
    ASSERT_TRUE(s.WaitForText(kQuestion)) << s.Dump();
    s.Send("\r");
    ASSERT_TRUE(s.WaitForText(kMenuLegend)) << s.Dump();
    ASSERT_TRUE(s.WaitUntil([&] { return Has(s, 3, "Velmora"); })) << s.Dump();
    ASSERT_TRUE(s.Settle()) << s.Dump();

    // F2: the set-up screen with its own menus and key line, "Main Menu" highlighted.
    s.Send(kF2);
    ASSERT_TRUE(s.WaitForText(kSetupLegend)) << s.Dump();
    ASSERT_TRUE(s.WaitForText("Inactive Color Sample")) << s.Dump();
    ASSERT_TRUE(s.Settle()) << s.Dump();
    EXPECT_EQ(s.Row(1), "   Colors  Options  Exit") << s.Dump();

    // The chart with the keys: Home, the next background, its bottom, one up: 30, yellow on blue.
    s.Send("\r");
    ASSERT_TRUE(s.WaitUntil([&] { return s.Cell(5, 45).text == "\u2554"; })) << s.Dump();
    ASSERT_TRUE(s.Settle()) << s.Dump();
    s.Send(kHome + kRight + kPgDn + kUp + "\r");
    ASSERT_TRUE(s.WaitUntil([&] {
      return s.Cell(5, 45).text != "\u2554" && CellIs(s, 1, 30, " ", kYellow, kBlue);
    })) << s.Dump();
    ASSERT_TRUE(s.Settle()) << s.Dump();
    ExpectCell(s, 25, 3, "V", kYellow, kBlue);  // the set-up key line in the new colour too

    // The chart with the mouse: a click on the sample of 78, yellow on red.
    s.Send("\r");
    ASSERT_TRUE(s.WaitUntil([&] { return s.Cell(5, 45).text == "\u2554"; })) << s.Dump();
    ASSERT_TRUE(s.Settle()) << s.Dump();
    EXPECT_EQ(s.Cell(SampleRow(78), SampleCol(78) + 1).text, "7") << s.Dump();
    s.Click(SampleRow(78), SampleCol(78) + 1);
    ASSERT_TRUE(s.WaitUntil([&] {
      return s.Cell(5, 45).text != "\u2554" && CellIs(s, 1, 30, " ", kYellow, kRed);
    })) << s.Dump();
    ASSERT_TRUE(s.Settle()) << s.Dump();

    // Options: the title bar and the help lines on, OK.
    ASSERT_NO_FATAL_FAILURE(OpenTheOptions(s));
    s.Send(kTab + kTab + kTab + " " + kTab + " ");
    ASSERT_TRUE(s.WaitUntil([&] {
      return s.Dump().find("[X] Show Help Lines") != std::string::npos;
    })) << s.Dump();
    s.Send("\r");
    ASSERT_TRUE(s.WaitForTextGone(kOptionsTitle)) << s.Dump();
    ASSERT_TRUE(s.WaitUntil([&] { return Has(s, 1, "Color/Options Configuration System"); }))
        << s.Dump();
    ASSERT_TRUE(s.Settle()) << s.Dump();
    EXPECT_TRUE(Has(s, 24, kSetupLegend)) << s.Dump();
    EXPECT_TRUE(Has(s, 25, "Primary Setup Options Screen.")) << s.Dump();

    // F10: saved, and the main screen drawn again in the new colours and layout.
    s.Send(kF10);
    ASSERT_TRUE(s.WaitForText(kMenuLegend)) << s.Dump();
    ASSERT_TRUE(s.WaitUntil([&] { return Has(s, 1, kBanner) && Has(s, 2, "Tools"); })) << s.Dump();
    ASSERT_TRUE(s.Settle()) << s.Dump();
    ExpectMainScreenAfterTheVisit(s);
    EXPECT_FALSE(Has(s, 24, kSetupLegend)) << s.Dump();

    s.Send("\x1b");
    ASSERT_TRUE(s.WaitForExit()) << s.Dump();
    EXPECT_EQ(s.ExitStatus(), 0);
  }

  // The next start reads the saved file: no question, the same screen.
  PtySession s({kShell}, options);
  ASSERT_TRUE(s.WaitForText(kMenuLegend)) << s.Dump();
  ASSERT_TRUE(s.WaitUntil([&] { return Has(s, 1, kBanner) && Has(s, 25, "How the menus work"); }))
      << s.Dump();
  ASSERT_TRUE(s.Settle()) << s.Dump();
  EXPECT_FALSE(Has(s, 12, kQuestion)) << s.Dump();
  ExpectMainScreenAfterTheVisit(s);
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForExit()) << s.Dump();
  EXPECT_EQ(s.ExitStatus(), 0);
}

// From the menus: F2, the options dialog, the lines group moved by the keys, OK, F10.
void ChangeLines(PtySession& s, const std::string& moves) {
  s.Send(kF2);
  ASSERT_TRUE(s.WaitForText(kSetupLegend)) << s.Dump();
  ASSERT_TRUE(s.Settle()) << s.Dump();
  ASSERT_NO_FATAL_FAILURE(OpenTheOptions(s));
  s.Send(kTab + moves + "\r");
  ASSERT_TRUE(s.WaitForTextGone(kOptionsTitle)) << s.Dump();
  ASSERT_TRUE(s.Settle()) << s.Dump();
  s.Send(kF10);
}

TEST_F(ShellSetupTest, FortyThreeLinesOnATerminalTooSmallThenLargeEnoughAndBack) {
  options.rows = 50;
  // The folder's options keep an outside adapter setting out; this run names its own.
  std::erase(options.unsetEnv, "VELMADAPTER");
  options.env["VELMADAPTER"] = "VGA";
  PtySession s({kShell, "CANCEL"}, options);
  ASSERT_TRUE(s.WaitForText(kQuestion)) << s.Dump();
  ASSERT_TRUE(ResizeTerminal(s, 25, 80));  // the screen of 25 lines still fits
  s.Send("\r");
  ASSERT_TRUE(s.WaitUntil([&] { return Has(s, 25, kMenuLegend) && Has(s, 3, "Velmora"); }))
      << s.Dump();
  ASSERT_TRUE(s.Settle()) << s.Dump();

  ChangeLines(s, kDown);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(s.WaitForText("This screen needs 80 x 43 characters;")) << s.Dump();
  EXPECT_TRUE(s.WaitForText("the terminal has 80 x 25.")) << s.Dump();

  // Large enough: the whole 43-line screen, the menus on it, its key line on row 43.
  ASSERT_TRUE(ResizeTerminal(s, 50, 80));
  ASSERT_TRUE(s.WaitUntil([&] { return Has(s, 43, kMenuLegend) && Has(s, 3, "Velmora"); }))
      << s.Dump();
  ASSERT_TRUE(s.Settle()) << s.Dump();
  EXPECT_EQ(s.Row(1), "   Start  Tools") << s.Dump();
  ExpectCell(s, 30, 40, "\u2591", kBlue, kBlack);
  for (int row = 44; row <= 50; ++row) EXPECT_EQ(s.Row(row), "") << s.Dump();

  // The set-up screen on 43 lines, then back to 25.
  ChangeLines(s, kUp);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(s.WaitUntil([&] { return Has(s, 25, kMenuLegend) && Has(s, 3, "Velmora"); }))
      << s.Dump();
  ASSERT_TRUE(s.Settle()) << s.Dump();
  for (int row = 26; row <= 50; ++row) EXPECT_EQ(s.Row(row), "") << s.Dump();
  EXPECT_EQ(s.Row(1), "   Start  Tools") << s.Dump();

  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForExit()) << s.Dump();
  EXPECT_EQ(s.ExitStatus(), 0);
}

}  // namespace
}  // namespace velmora::e2e
