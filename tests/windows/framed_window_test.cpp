// Framed windows: the frames' characters and colours, the opening animation's steps.
#include "windows/framed_window.h"

#include <gtest/gtest.h>

#include "console/timing.h"
#include "windows_fixture.h"

namespace velmora {
namespace {

// Checks the drawn frames by character and colour, and times the opening animation on the host's
// clock. Both frame styles must leave the cells inside them untouched, while the exploding window
// blanks its interior and stays within its edges. The timing test first measures one step's delay,
// then expects the animation to take a whole multiple of it.
class FramedWindowTest : public WindowsTest {};

TEST_F(FramedWindowTest, ThinAndBlockFramesLeaveTheInteriorAlone) {
  const uint16_t inside = TheMachine().Cell(5, 10);
  DrawFrame(4, 5, 8, 20);
  EXPECT_EQ(Text(4, 5, 16), "\xD5" + std::string(14, '\xCD') + "\xB8");
  EXPECT_EQ(Char(6, 5), 0xB3);
  EXPECT_EQ(Char(6, 20), 0xB3);
  EXPECT_EQ(Text(8, 5, 16), "\xD4" + std::string(14, '\xCD') + "\xBE");
  EXPECT_EQ(Attr(8, 20), kWinFrame);
  EXPECT_EQ(TheMachine().Cell(5, 10), inside);

  DrawBlockFrame(10, 5, 14, 20);
  EXPECT_EQ(Text(10, 5, 16), "\xDB" + std::string(14, '\xDF') + "\xDB");
  EXPECT_EQ(Text(14, 5, 16), "\xDB" + std::string(14, '\xDC') + "\xDB");
  EXPECT_EQ(Char(12, 20), 0xDB);
  EXPECT_EQ(Attr(10, 20), kWinBorder);
  EXPECT_NE(Char(12, 10), ' ');
}

TEST_F(FramedWindowTest, TheAnimationTakesOneStepDelayPerStepAndIsSkippedOnACga) {
  // One step of the (3, 5)-(22, 76) window waits min(30 div 10, 127 div 35) = 3 units.
  DelayCalibration() = CalibrateDelay();
  int64_t start = host().NowMicros();
  DelayUnits(3, DelayCalibration());
  const int64_t step = host().NowMicros() - start;
  // With a zero step the 17-step comparison below would hold even if the animation never waited.
  ASSERT_GT(step, 0);

  start = host().NowMicros();
  ExplodeWindow(3, 5, 22, 76);
  EXPECT_EQ(host().NowMicros() - start, 17 * step);  // f = 2, 4, ... 34
  EXPECT_EQ(Text(12, 6, 70), std::string(70, ' '));
  EXPECT_EQ(Attr(12, 6), kWinInterior);
  EXPECT_EQ(Char(3, 76), 0xDB);
  EXPECT_EQ(Char(22, 76), 0xDB);
  EXPECT_NE(Char(12, 77), ' ');  // nothing beyond the window

  // After the reset, Prepare has to set up the mouse and the patterned screen again. On this
  // adapter no time passes, yet the finished frame must still appear.
  Reset(Adapter::Cga);
  Prepare();
  start = host().NowMicros();
  ExplodeWindow(3, 5, 22, 76);
  EXPECT_EQ(host().NowMicros() - start, 0);
  EXPECT_EQ(Char(22, 5), 0xDB);
}

}  // namespace
}  // namespace velmora
