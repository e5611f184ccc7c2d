// Character and colour charts: drawing, codes shown, moves and wrapping, choosing and cancelling.
#include "windows/charts.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "windows_fixture.h"

namespace velmora {
namespace {

class ChartsTest : public WindowsTest {};

TEST_F(ChartsTest, CharChartShowsTheCodesAndADigitJumpsWithoutChoosing) {
  SetCursorPos(5, 45);
  int ch = 65, flag = kChartDrawOnly;
  CharChart(ch, 112, 14, flag);
  EXPECT_EQ(Char(5, 45), 0xC9);
  EXPECT_EQ(Char(22, 79), 0xBC);
  EXPECT_EQ(Text(22, 65, 3), " 65");
  EXPECT_EQ(Text(22, 73, 4), "  41");
  EXPECT_EQ(Char(10, 47 + 2), 'A');  // row 65 div 16 = 4, column 2 x 1
  EXPECT_EQ(Attr(10, 49), 14);

  host().Key(CharKey('7'));
  host().Key(ExtendedKey(scan::kRight));
  host().Key(CharKey('\r'));
  SetCursorPos(5, 45);
  flag = 0;
  CharChart(ch, 112, 14, flag);
  EXPECT_EQ(flag, kChartChosen);
  EXPECT_EQ(ch, '8');
  EXPECT_EQ(Text(22, 65, 3), " 56");

  struct Case {
    int from;
    uint8_t scanCode;
    int to;
  } moves[] = {{0, scan::kUp, 240}, {255, scan::kDown, 15}, {0, scan::kLeft, 255}, {10, scan::kCtrlEnd, 255},
               {10, scan::kCtrlHome, 0}, {100, scan::kPgDn, 117}};
  for (const Case& m : moves) {
    host().Key(ExtendedKey(m.scanCode));
    host().Key(CharKey('\r'));
    ch = m.from;
    flag = 0;
    SetCursorPos(5, 45);
    CharChart(ch, 112, 14, flag);
    EXPECT_EQ(ch, m.to) << m.from << " scan " << int(m.scanCode);
  }
}

TEST_F(ChartsTest, ColourChartWrapsInReadingOrder) {
  SetCursorPos(5, 45);
  int attr = 30, flag = kChartDrawOnly;
  ColourChart(attr, 112, flag);
  EXPECT_EQ(Text(6 + 14, 46 + 4, 3), " 30");  // column 30 div 16, row 30 mod 16
  EXPECT_EQ(Attr(20, 50), 30);
  EXPECT_EQ(Char(6, 49), 0xB1);

  struct Case {
    int from;
    std::vector<uint8_t> keys;
    int to;
  } cases[] = {
      {3, {scan::kLeft}, 114}, {114, {scan::kRight}, 3}, {0, {scan::kUp}, 127},  {127, {scan::kDown}, 0},
      {37, {scan::kEnd}, 127}, {37, {scan::kPgUp}, 32},  {37, {scan::kPgDn}, 47},
  };
  for (const Case& c : cases) {
    for (uint8_t k : c.keys) host().Key(ExtendedKey(k));
    host().Key(CharKey('\r'));
    attr = c.from;
    flag = 0;
    SetCursorPos(5, 45);
    ColourChart(attr, 112, flag);
    EXPECT_EQ(flag, kChartChosen);
    EXPECT_EQ(attr, c.to) << c.from;
  }
  // The current sample blinks and carries the pointer mark.
  EXPECT_EQ(Attr(6 + 15, 46 + 8), 47 | 0x80);
  EXPECT_EQ(Char(21, 49 + 8), 0x11);
}

TEST_F(ChartsTest, EscAndClicks) {
  host().Key(CharKey(27));
  SetCursorPos(5, 45);
  int attr = 7, flag = 0;
  ColourChart(attr, 112, flag);
  EXPECT_EQ(flag, kChartCancelled);
  EXPECT_EQ(attr, 7);

  // A click on the sample of 30 chooses it once the button is released.
  host().WhenIdle([&] {
    host().Mouse(20, 51, 1);
    host().Pause(30'000);
    host().Mouse(20, 51, 0);
  });
  SetCursorPos(5, 45);
  ColourChart(attr, 112, flag);
  EXPECT_EQ(flag, kChartChosen);
  EXPECT_EQ(attr, 30);

  host().WhenIdle([&] {
    host().Mouse(2, 2, 1);
    host().Pause(30'000);
    host().Mouse(2, 2, 0);
  });
  int ch = 65;
  SetCursorPos(5, 45);
  CharChart(ch, 112, 14, flag);
  EXPECT_EQ(flag, kChartCancelled);
  EXPECT_EQ(ch, 65);
}

}  // namespace
}  // namespace velmora
