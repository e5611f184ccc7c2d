// The character and colour charts: frames and codes, keys with their wrapping, clicks, drawing only.
#include "windows/charts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/mouse.h"
#include "console/screen.h"
#include "windows_fixture.h"

namespace velmora {
namespace {

// From here the character chart fills rows 5 to 22 and columns 45 to 79, which leaves column 80 to
// show that nothing is drawn past its right edge.
constexpr int kTop = 5, kLeft = 45;  // where the set-up screen opens them
// Text attributes hold the background in the high half and the foreground in the low one: 112 is
// 0x70, black on light grey, and 14 is yellow on black.
constexpr int kNormal = 112, kHilite = 14, kFrame = 112;

class ChartsTest : public WindowsTest {
 protected:
  // The flag goes in as the way to run and comes back as the outcome. It is handed on as the
  // return value, so a test can check it in one expression, while ch is changed in place.
  int RunCharChart(int& ch, int flag = 0) {
    SetCursorPos(kTop, kLeft);
    CharChart(ch, kNormal, kHilite, flag);
    return flag;
  }
  int RunColourChart(int& attr, int flag = 0) {
    SetCursorPos(kTop, kLeft);
    ColourChart(attr, kFrame, flag);
    return flag;
  }
  // Cells of the character chart's grid, and of a colour sample.
  static int CharRow(int c) { return kTop + 1 + c / 16; }
  // Each character takes two cells, itself and a blank, after the frame and one blank column.
  // Character 65 is in grid row 4, column 1, so it stands at row 10, column 49.
  static int CharCol(int c) { return kLeft + 2 + 2 * (c % 16); }
  static int SampleRow(int a) { return kTop + 1 + a % 16; }
  // A sample is four cells wide, three digits and one mark, directly after the frame. Attribute
  // 114 has background 7 and foreground 2, so it starts at row 8, column 74.
  static int SampleCol(int a) { return kLeft + 1 + 4 * (a / 16); }
  int HideCount() { return machine().Mouse().hideCount; }
};

// The whole bottom line of the frame, 35 characters like the top line, with the codes set into it.
const std::string kBottomWith65 =
    std::string("\xC8\xB5") + " ASCII Code: Dec   65  Hex  41 " + "\xC6\xBC";

// Draw-only returns without waiting for input and leaves the chart on the screen, so it can be
// read after the call with no idle callback.
TEST_F(ChartsTest, CharChartDrawOnlyShowsTheGridAndTheCodesOf65) {
  const int hidden = HideCount();
  int ch = 65;
  EXPECT_EQ(RunCharChart(ch, kChartDrawOnly), kChartDrawOnly);
  EXPECT_EQ(HideCount(), hidden + 1) << "the pointer is left hidden";

  EXPECT_EQ(Text(kTop, kLeft, 35), "\xC9" + std::string(33, '\xCD') + "\xBB");
  for (int row = kTop + 1; row <= kTop + 16; ++row) {
    EXPECT_EQ(Char(row, kLeft), 0xBA) << row;
    EXPECT_EQ(Char(row, kLeft + 1), ' ') << row;
    EXPECT_EQ(Char(row, kLeft + 34), 0xBA) << row;
  }
  EXPECT_EQ(Text(kTop + 17, kLeft, 35), kBottomWith65);
  for (int c = 0; c < 256; ++c) {
    // ASSERT stops at the first wrong cell; a shifted grid would otherwise report nearly all 256.
    ASSERT_EQ(Char(CharRow(c), CharCol(c)), c) << "character " << c;
    ASSERT_EQ(Char(CharRow(c), CharCol(c) + 1), ' ') << "after character " << c;
    ASSERT_EQ(Attr(CharRow(c), CharCol(c)), c == 65 ? kHilite : kNormal) << "character " << c;
  }
  // The background letters follow the cell index from 0. Row 5, column 44 is cell 4 * 80 + 43 =
  // 363, and 363 % 26 = 25 gives Z; if the chart drew there, the letter would be lost.
  EXPECT_EQ(Char(kTop, kLeft - 1), 'A' + (4 * 80 + 43) % 26) << "nothing drawn left of the chart";
  EXPECT_EQ(Char(kTop, kLeft + 35), 'A' + (4 * 80 + 79) % 26) << "nor right of it";
}

// The grid has 16 characters a row. Up and Down move by 16, and past an edge they also change
// column: 5 is row 0, column 5, so Up leads to row 15, column 4, which is 244. Home, End, PgUp and
// PgDn move diagonally, from 100 by -17, +15, -15 and +17. PgDn from 250 gives 267, less 256 is
// 11.
TEST_F(ChartsTest, CharChartKeys) {
  struct Case {
    const char* name;
    int start;
    std::vector<KeyStroke> keys;
    // The result is what ch holds after the call. Moving the highlight must not change it until
    // Enter chooses, so a cancelled case expects its start value.
    int flag, result;
  } cases[] = {
      {"Enter chooses", 65, {CharKey('\r')}, kChartChosen, 65},
      {"Esc cancels after a move", 65, {ExtendedKey(scan::kRight), CharKey(27)}, kChartCancelled,
       65},
      {"a digit jumps to its character, Enter chooses it", 65, {CharKey('7'), CharKey('\r')},
       kChartChosen, '7'},
      {"Tab is a character too", 65, {CharKey('\t'), CharKey('\r')}, kChartChosen, 9},
      {"Up from the top row: the bottom row, one column left", 5,
       {ExtendedKey(scan::kUp), CharKey('\r')}, kChartChosen, 244},
      {"Down from the bottom row: the top row, one column right", 245,
       {ExtendedKey(scan::kDown), CharKey('\r')}, kChartChosen, 6},
      {"Up and Down within a column", 100,
       {ExtendedKey(scan::kUp), ExtendedKey(scan::kUp), ExtendedKey(scan::kDown), CharKey('\r')},
       kChartChosen, 84},
      {"Up at 0", 0, {ExtendedKey(scan::kUp), CharKey('\r')}, kChartChosen, 255},
      {"Down at 255", 255, {ExtendedKey(scan::kDown), CharKey('\r')}, kChartChosen, 0},
      {"Left at 0", 0, {ExtendedKey(scan::kLeft), CharKey('\r')}, kChartChosen, 255},
      {"Right at 255", 255, {ExtendedKey(scan::kRight), CharKey('\r')}, kChartChosen, 0},
      {"Home", 100, {ExtendedKey(scan::kHome), CharKey('\r')}, kChartChosen, 83},
      {"End", 100, {ExtendedKey(scan::kEnd), CharKey('\r')}, kChartChosen, 115},
      {"PgUp", 100, {ExtendedKey(scan::kPgUp), CharKey('\r')}, kChartChosen, 85},
      {"PgDn", 100, {ExtendedKey(scan::kPgDn), CharKey('\r')}, kChartChosen, 117},
      {"PgDn wraps", 250, {ExtendedKey(scan::kPgDn), CharKey('\r')}, kChartChosen, 11},
      {"Ctrl+Home", 100, {ExtendedKey(scan::kCtrlHome), CharKey('\r')}, kChartChosen, 0},
      {"Ctrl+End", 100, {ExtendedKey(scan::kCtrlEnd), CharKey('\r')}, kChartChosen, 255},
      {"other keys are ignored", 100, {ExtendedKey(scan::kF1), ExtendedKey(scan::kIns),
                                       CharKey('\r')}, kChartChosen, 100},
  };
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    Prepare();
    // The keys are queued before the chart opens and must still be read by it. Each list ends in
    // Enter or Esc, because nothing else here would make the call return.
    for (const KeyStroke& k : c.keys) host().Key(k);
    int ch = c.start;
    EXPECT_EQ(RunCharChart(ch), c.flag) << c.name;
    EXPECT_EQ(ch, c.result) << c.name;
  }
}

TEST_F(ChartsTest, CharChartJumpMovesTheHighlightAndTheCodes) {
  int ch = 65;
  host().Key(CharKey('7'));
  host().Pause(50'000);  // the key is read before the look
  // Queued after the key and the pause, this look sees the chart with the highlight already moved.
  host().WhenIdle([&] {
    EXPECT_EQ(Attr(CharRow(65), CharCol(65)), kNormal);
    EXPECT_EQ(Attr(CharRow('7'), CharCol('7')), kHilite);
    // Offset 20 is the blank in front of the two decimal digits; 14 characters from there reach
    // the frame piece that closes the codes.
    EXPECT_EQ(Text(kTop + 17, kLeft + 20, 14), " 55  Hex  37 \xC6") << "decimal 55, hex 37";
    host().Key(CharKey(27));
  });
  EXPECT_EQ(RunCharChart(ch), kChartCancelled) << "the digit did not choose";
  EXPECT_EQ(ch, 65);
}

// Character 66 stands at row 10, column 51, and its blank at column 52; both cells belong to it.
TEST_F(ChartsTest, CharChartMouse) {
  struct Case {
    const char* name;
    int row, col;
    bool right;
    int flag, result;
  } cases[] = {
      {"a click on a character chooses it", CharRow(66), CharCol(66), false, kChartChosen, 66},
      {"a click on the blank after it too", CharRow(66), CharCol(66) + 1, false, kChartChosen, 66},
      {"a click on the frame cancels", kTop, kLeft + 10, false, kChartCancelled, 65},
      {"a click outside cancels", 2, 2, false, kChartCancelled, 65},
      {"the right button does nothing", CharRow(66), CharCol(66), true, kChartCancelled, 65},
  };
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    Prepare();
    // Clicks come once the chart is open: one from before is no click on it.
    host().WhenIdle([&] {
      // The right button leaves the chart open, so Esc has to end it. The cancelled outcome of
      // that case comes from Esc; had the click chosen, the result would be 66.
      if (c.right) {
        RightClick(c.row, c.col);
        host().Key(CharKey(27));
      } else {
        Click(c.row, c.col);
      }
    });
    int ch = 65;
    // Taken after Prepare, since the count belongs to the machine just installed.
    const int hidden = HideCount();
    EXPECT_EQ(RunCharChart(ch), c.flag) << c.name;
    EXPECT_EQ(ch, c.result) << c.name;
    EXPECT_EQ(HideCount(), hidden) << c.name << ": hide and show balanced";
    // Bit 0 is the left button. A chart that returned on the press would leave the release to
    // whatever reads the mouse next.
    EXPECT_EQ(machine().Mouse().buttons & 1, 0) << c.name << ": returns once the button is up";
  }
}

TEST_F(ChartsTest, ColourChartDrawOnlyShowsEverySampleInItsOwnColour) {
  int attr = 30;
  EXPECT_EQ(RunColourChart(attr, kChartDrawOnly), kChartDrawOnly);
  EXPECT_EQ(Text(kTop, kLeft, 34), "\xC9" + std::string(32, '\xCD') + "\xBB");
  EXPECT_EQ(Text(kTop + 17, kLeft, 34), "\xC8" + std::string(32, '\xCD') + "\xBC");
  // Only 128 attributes have a sample, 8 backgrounds by 16 foregrounds; bit 7 is left for the
  // blinking of the current one.
  for (int a = 0; a < 128; ++a) {
    std::string digits = std::to_string(a);
    // Numbers are right-aligned in three places, so 7 is shown as two blanks and the digit.
    digits.insert(0, 3 - digits.size(), ' ');
    ASSERT_EQ(Text(SampleRow(a), SampleCol(a), 4), digits + "\xB1") << "attribute " << a;
    // The three digit cells carry the attribute they name, while the shade in the fourth cell
    // keeps the frame colour.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Attr(SampleRow(a), SampleCol(a) + i), a) << a;
    ASSERT_EQ(Attr(SampleRow(a), SampleCol(a) + 3), kFrame) << "shade after " << a;
  }
  EXPECT_EQ(Char(kTop + 1, kLeft), 0xBA);
  EXPECT_EQ(Char(kTop + 1, kLeft + 33), 0xBA);
  // Columns are the backgrounds, rows the foregrounds: 30 is yellow on blue, column 2, row 15.
  EXPECT_EQ(SampleCol(30), kLeft + 5);
  EXPECT_EQ(SampleRow(30), kTop + 15);
}

// Left from 3 falls off column 0 and lands in the last column one row up: 7 * 16 + 2 = 114. The
// move must both clean the old sample and mark the new one.
TEST_F(ChartsTest, ColourChartMarksTheCurrentSample) {
  int attr = 3;
  host().Key(ExtendedKey(scan::kLeft));
  host().Pause(50'000);  // the key is read before the look
  host().WhenIdle([&] {
    EXPECT_EQ(Text(SampleRow(3), SampleCol(3), 4), "  3\xB1");
    EXPECT_EQ(Attr(SampleRow(3), SampleCol(3)), 3) << "the old sample without blink";
    EXPECT_EQ(Attr(SampleRow(3), SampleCol(3) + 3), kFrame);
    // The arrow replaces the shade in the fourth cell of the current sample.
    EXPECT_EQ(Text(SampleRow(114), SampleCol(114), 4), "114\x11");
    // Bit 7 set makes the digits blink; the colours stay those of 114.
    EXPECT_EQ(Attr(SampleRow(114), SampleCol(114)), 114 | 0x80) << "blinking";
    EXPECT_EQ(Attr(SampleRow(114), SampleCol(114) + 3), 0x70);
    host().Key(CharKey(27));
  });
  EXPECT_EQ(RunColourChart(attr), kChartCancelled);
  EXPECT_EQ(attr, 3);
}

// Samples count down the columns, 16 to a column. Up and Down step by one, so Up from 16 gives 15,
// the bottom of the column before. Left and Right step by 16, and at the edge they go on in the
// neighbouring row: from 3 to 114 and back. The corners join, 0 to 127. A start of 158 counts as
// 158 - 128 = 30.
TEST_F(ChartsTest, ColourChartKeys) {
  struct Case {
    const char* name;
    int start;
    std::vector<KeyStroke> keys;
    int flag, result;
  } cases[] = {
      {"Enter chooses", 30, {CharKey('\r')}, kChartChosen, 30},
      {"taken modulo 128", 158, {CharKey('\r')}, kChartChosen, 30},
      {"Esc cancels after a move", 30, {ExtendedKey(scan::kDown), CharKey(27)}, kChartCancelled,
       30},
      {"Left from 3", 3, {ExtendedKey(scan::kLeft), CharKey('\r')}, kChartChosen, 114},
      {"Right from 114", 114, {ExtendedKey(scan::kRight), CharKey('\r')}, kChartChosen, 3},
      {"Left and back", 3, {ExtendedKey(scan::kLeft), ExtendedKey(scan::kRight), CharKey('\r')},
       kChartChosen, 3},
      {"Left within a row", 30, {ExtendedKey(scan::kLeft), CharKey('\r')}, kChartChosen, 14},
      {"Left at 0", 0, {ExtendedKey(scan::kLeft), CharKey('\r')}, kChartChosen, 127},
      {"Right at 127", 127, {ExtendedKey(scan::kRight), CharKey('\r')}, kChartChosen, 0},
      {"Up at 0", 0, {ExtendedKey(scan::kUp), CharKey('\r')}, kChartChosen, 127},
      {"Up across columns", 16, {ExtendedKey(scan::kUp), CharKey('\r')}, kChartChosen, 15},
      {"Down at 127", 127, {ExtendedKey(scan::kDown), CharKey('\r')}, kChartChosen, 0},
      {"Home", 30, {ExtendedKey(scan::kHome), CharKey('\r')}, kChartChosen, 0},
      {"End", 30, {ExtendedKey(scan::kEnd), CharKey('\r')}, kChartChosen, 127},
      {"PgUp: top of the column", 30, {ExtendedKey(scan::kPgUp), CharKey('\r')}, kChartChosen,
       16},
      {"PgDn: bottom of the column", 30, {ExtendedKey(scan::kPgDn), CharKey('\r')}, kChartChosen,
       31},
      {"characters are ignored", 30, {CharKey('7'), CharKey('\t'), CharKey('\r')}, kChartChosen,
       30},
  };
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    Prepare();
    // Queued ahead as for the character chart, and each list again ends in Enter or Esc.
    for (const KeyStroke& k : c.keys) host().Key(k);
    int attr = c.start;
    EXPECT_EQ(RunColourChart(attr), c.flag) << c.name;
    EXPECT_EQ(attr, c.result) << c.name;
  }
}

// Sample 30 covers row 20, columns 50 to 53, so the clicks on columns 51 and 53 both choose it.
// Here the right button cancels even over a sample, so no case needs a key to end the chart.
TEST_F(ChartsTest, ColourChartMouse) {
  struct Case {
    const char* name;
    int row, col;
    bool right;
    int flag, result;
  } cases[] = {
      {"a click on a sample chooses it", SampleRow(30), SampleCol(30) + 1, false, kChartChosen,
       30},
      {"a click on the cell after it too", SampleRow(30), SampleCol(30) + 3, false, kChartChosen,
       30},
      {"a click on the frame cancels", kTop + 17, kLeft + 5, false, kChartCancelled, 7},
      {"the right button cancels anywhere", SampleRow(30), SampleCol(30), true, kChartCancelled,
       7},
  };
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    Prepare();
    // The click waits until the chart is idle, because one made before it opened would not count.
    host().WhenIdle([&] { c.right ? RightClick(c.row, c.col) : Click(c.row, c.col); });
    int attr = 7;
    EXPECT_EQ(RunColourChart(attr), c.flag) << c.name;
    EXPECT_EQ(attr, c.result) << c.name;
  }
}

TEST_F(ChartsTest, AClickBeforeTheChartOpenedIsNoClickOnIt) {
  // The click that chose the menu entry has been counted by the driver already.
  auto staleClick = [&] {
    host().Click(2, 2);
    int x, y, buttons;
    // The driver takes in the press and the release during these reads, before any chart is open;
    // the values themselves do not matter.
    for (int i = 0; i < 3; ++i) MouseState(x, y, buttons);
    // Enter gives the outcome kChartChosen. If the old click at (2, 2), outside the chart, were
    // still taken, the character chart would cancel instead.
    host().WhenIdle([&] { host().Key(CharKey('\r')); });
  };
  staleClick();
  int attr = 7;
  EXPECT_EQ(RunColourChart(attr), kChartChosen);
  staleClick();
  int ch = 65;
  EXPECT_EQ(RunCharChart(ch), kChartChosen);
}

}  // namespace
}  // namespace velmora
