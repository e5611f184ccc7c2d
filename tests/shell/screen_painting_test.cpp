// The background, the key line and its clock, and clicks on the key line, read back from the
// screen.
#include "shell/screen_painting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"
#include "dialogic/event_reader.h"
#include "platform/keys.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "support/headless_test.h"

namespace velmora {
namespace {

// Paints the shell's screens on a headless machine and reads characters and attributes back from
// video memory: the background, the key line in its menu and set-up forms, and the clock inside
// it. DrawScreen goes by shared settings and shell state, such as the number of rows, the help
// lines and the no-fill switch, so the tests set these before they draw. A click lights its part
// of the key line only until KeyLineClick returns, so a recording backend keeps the frames shown
// in between.
const std::string kSquare(1, char(254));
// The square and the product text fill columns 1 to 16 and the 24 blanks 17 to 40, so F1 starts in
// column 41; the closing square is column 80. The clock is drawn over the blanks.
const std::string kMenuKeyLine = kSquare + " Velmora  v2.40" + std::string(24, ' ') +
                                 "F1=Help F2=Options ALT+HiLite ESC=Exit " + kSquare;
// The same 80 columns: F10 takes 41 to 56 and ESC 58 to 78, the ranges that the click cases use.
const std::string kSetupKeyLine = kSquare + " Velmora  v2.40" + std::string(24, ' ') +
                                  "F10=Save & Exit, ESC=Quit without Save " + kSquare;

class ScreenPaintingTest : public HeadlessTest {
 protected:
  // Every cell different from its neighbours, so a copy that is off by one shows.
  void Pattern(int rows) {
    // The letters repeat after 26 cells and the colours after 7, so the same pair returns only
    // after 182 cells. One row down, 80 cells on, the letter moves by 2 and the colour by 3.
    for (int i = 0; i < 80 * rows; ++i)
      machine().VideoWord(i) = uint16_t(('A' + i % 26) | ((i % 7 + 1) << 8));
  }
  uint16_t PatternCell(int row, int col) const {
    // Rows and columns count from 1 and the cells from 0. Row 2, column 1 is cell 80: letter C,
    // attribute 4.
    int i = (row - 1) * 80 + col - 1;
    return uint16_t(('A' + i % 26) | ((i % 7 + 1) << 8));
  }
  void ExpectFill(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row)
      for (int col = 1; col <= 80; ++col) {
        // ASSERT leaves this helper at the first wrong cell, which avoids a message for each of
        // the cells after it; the calling test goes on.
        ASSERT_EQ(Char(row, col), 176) << row << "," << col;
        ASSERT_EQ(Attr(row, col), 1) << row << "," << col;
      }
  }
  void ExpectAttr(int row, int first, int last, int attr) {
    for (int col = first; col <= last; ++col) EXPECT_EQ(Attr(row, col), attr) << row << "," << col;
  }
};

TEST_F(ScreenPaintingTest, ClockTextsOnTheTwelveHourClock) {
  struct Case {
    int hour, minute;
    const char* text;
  } cases[] = {
      {0, 7, "12:07 AM"},   {0, 0, "12:00 AM"},   {9, 5, " 9:05 AM"},   {10, 30, "10:30 AM"},
      {11, 59, "11:59 AM"}, {12, 0, "12:00 PM"},  {12, 30, "12:30 PM"}, {13, 45, " 1:45 PM"},
      {22, 1, "10:01 PM"},  {23, 59, "11:59 PM"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClockText(c.hour, c.minute), c.text) << c.hour << ":" << c.minute;
}

TEST_F(ScreenPaintingTest, MenuScreenFillsDownToTheKeyLineWithTheClockInIt) {
  Pattern(25);
  const std::string clockBefore = ClockText() + " " + char(249) + " " + DateText();
  DrawScreen(kDrawMenus);
  // The fill starts in row 2, so row 1 must still hold the pattern.
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(machine().Cell(1, col), PatternCell(1, col)) << col;
  ExpectFill(2, 24);
  // The clock may turn a minute between the drawing and the look.
  const std::string clock = Text(25, 18, 21);
  const std::string clockAfter = ClockText() + " " + char(249) + " " + DateText();
  EXPECT_TRUE(clock == clockBefore || clock == clockAfter) << clock;
  std::string keyLine = Text(25, 1, 80);
  // Offset 17 is column 18, where the clock starts. Blanking its 21 characters lets the rest be
  // compared whatever the time is.
  keyLine.replace(17, 21, std::string(21, ' '));
  EXPECT_EQ(keyLine, kMenuKeyLine);
  ExpectAttr(25, 1, 80, 112);
  EXPECT_GT(ClockChangeDue(), machine().NowMicros());
  // The next change is due at the turn of a minute, so at most 60,000,000 microseconds away.
  EXPECT_LE(ClockChangeDue(), machine().NowMicros() + 60'000'000);
}

TEST_F(ScreenPaintingTest, HelpLinesMoveTheKeyLineUpAndClearTheLastRow) {
  TheSettings().HelpLines = -1;
  // A colour other than the 112 seen in the menu screen shows that the key line takes its
  // attribute from this setting.
  TheSettings().ColourNormal = 0x4E;
  Pattern(25);
  DrawScreen(kDrawSetup);
  ExpectFill(2, 23);
  EXPECT_EQ(Text(24, 1, 80), kSetupKeyLine) << "no clock in the set-up screen's key line";
  ExpectAttr(24, 1, 80, 0x4E);
  EXPECT_EQ(Text(25, 1, 80), std::string(80, ' '));
  ExpectAttr(25, 1, 80, 1);
  EXPECT_TRUE(machine().CursorHidden());
  EXPECT_EQ(KeyLineRow(), 24);
}

TEST_F(ScreenPaintingTest, FiftyRowsFillEveryRowAboveTheKeyLine) {
  machine().SetTextMode(50);
  // The machine's mode and the shell's row count are set separately and have to agree, or the key
  // line would not land in the last row.
  TheShell().ScreenRows = 50;
  TheSettings().BackgroundChar = 176;
  DrawScreen(kDrawMenus);
  ExpectFill(2, 49);
  EXPECT_EQ(Text(50, 1, 16), kSquare + " Velmora  v2.40");
}

TEST_F(ScreenPaintingTest, NoFillKeepsTheScreenFoundAtTheFirstCall) {
  machine().SetTextMode(50);
  TheShell().ScreenRows = 50;
  TheShell().NoFill = true;
  Pattern(50);
  DrawScreen(kDrawTakeStartScreen);
  EXPECT_EQ(machine().Cell(50, 80), PatternCell(50, 80)) << "mode 99 only takes the screen";

  machine().SetTextMode(25);
  TheShell().ScreenRows = 25;
  DrawScreen(kDrawTakeStartScreen);  // taken once per run: this blank screen is not kept
  DrawScreen(kDrawMenus);
  // The rows come from the 50-row pattern taken at the first call, cut to the 24 rows above the
  // key line.
  for (int row = 1; row <= 24; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(machine().Cell(row, col), PatternCell(row, col)) << row << "," << col;
  EXPECT_EQ(Text(25, 1, 16), kSquare + " Velmora  v2.40");
}

// Records the key line's attributes at every frame, to see what a click lights while it waits.
class RecordingBackend : public HeadlessBackend {
 public:
  void Present(const Machine& machine) override {
    HeadlessBackend::Present(machine);
    std::vector<uint8_t> attrs;
    // The attribute is the high byte of a cell, the character the low one.
    for (int col = 1; col <= 80; ++col) attrs.push_back(uint8_t(machine.Cell(row, col) >> 8));
    frames.push_back(attrs);
  }
  int row = 25;
  std::vector<std::vector<uint8_t>> frames;
};

TEST_F(ScreenPaintingTest, KeyLineClicksGiveTheirKeysAndLightTheirPart) {
  const std::string invalid = kInvalidMouse;
  const std::string f1 = ExtendedKeyString(scan::kF1), f2 = ExtendedKeyString(scan::kF2),
                    f9 = ExtendedKeyString(scan::kF9), f10 = ExtendedKeyString(scan::kF10);
  // The part that answers can be wider than the part that lights: column 59, the blank after
  // F2=Options, still gives F2 but only 49 to 58 light up. The mode matters too, as column 5 gives
  // F9 in the menu screen and nothing in the set-up screen.
  struct Case {
    const char* name;
    int mode, row, col;
    std::string key;
    int litFirst, litLast, attr;  // litFirst 0: nothing lit
  } cases[] = {
      {"product name start", 1, 25, 3, f9, 3, 10, 15},
      {"product name end", 1, 25, 10, f9, 3, 10, 15},
      {"the square", 1, 25, 1, invalid, 0, 0, 0},
      {"version", 1, 25, 12, invalid, 0, 0, 0},
      {"clock", 1, 25, 20, invalid, 0, 0, 0},
      {"F1=Help", 1, 25, 41, f1, 41, 47, 15},
      {"after F1=Help", 1, 25, 48, invalid, 0, 0, 0},
      {"F2=Options", 1, 25, 49, f2, 49, 58, 9},
      {"column 59", 1, 25, 59, f2, 49, 58, 9},
      {"ALT+HiLite", 1, 25, 60, invalid, 0, 0, 0},
      {"ALT+HiLite end", 1, 25, 69, invalid, 0, 0, 0},
      {"ESC=Exit", 1, 25, 70, kKeyEsc, 70, 79, 14},
      {"column 79", 1, 25, 79, kKeyEsc, 70, 79, 14},
      {"the last square", 1, 25, 80, invalid, 0, 0, 0},
      {"another row", 1, 24, 45, invalid, 0, 0, 0},
      {"set-up F10", 2, 25, 41, f10, 41, 56, 12},
      {"set-up F10 end", 2, 25, 56, f10, 41, 56, 12},
      {"set-up gap", 2, 25, 57, invalid, 0, 0, 0},
      {"set-up ESC", 2, 25, 58, kKeyEsc, 58, 78, 14},
      {"set-up ESC end", 2, 25, 78, kKeyEsc, 58, 78, 14},
      {"set-up product name", 2, 25, 5, invalid, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto backend = std::make_unique<RecordingBackend>();
    // The reference is taken before the backend is moved into the machine, which owns it from then
    // on and keeps it alive for this round.
    RecordingBackend& host = *backend;
    InstallMachine(std::make_unique<Machine>(std::move(backend), Adapter::Vga));
    DrawScreen(c.mode);
    const std::string before = machine().RowText(25);
    std::vector<uint8_t> attrs;
    for (int col = 1; col <= 80; ++col) attrs.push_back(Attr(25, col));
    // Drops the frames of the drawing, so that what remains comes from the click alone.
    host.frames.clear();
    const int64_t start = machine().NowMicros();

    EXPECT_EQ(KeyLineClick(c.row, c.col, c.mode), c.key) << c.name;

    EXPECT_EQ(machine().RowText(25), before) << c.name;
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(Attr(25, col), attrs[col - 1]) << c.name << " restored";
    if (c.litFirst == 0) {
      EXPECT_TRUE(host.frames.empty()) << c.name;
      EXPECT_EQ(machine().NowMicros(), start) << c.name << ": no wait";
      continue;
    }
    // A wait for three ticks of 54,925 microseconds can begin just before a tick, so only two full
    // ticks, 109,850 microseconds, are certain.
    EXPECT_GE(machine().NowMicros() - start, 2 * 54'925) << c.name << ": waits 3 ticks";
    ASSERT_FALSE(host.frames.empty()) << c.name;
    // The first frame after the click shows the lit part; the attributes outside it must be those
    // from before.
    const std::vector<uint8_t>& lit = host.frames.front();
    for (int col = 1; col <= 80; ++col) {
      bool inside = col >= c.litFirst && col <= c.litLast;
      EXPECT_EQ(lit[col - 1], inside ? c.attr : attrs[col - 1]) << c.name << " column " << col;
    }
  }
}

}  // namespace
}  // namespace velmora
