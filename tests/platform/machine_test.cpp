// The machine's keyboard buffer, shift state, mouse sampling and clock.
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/headless_test.h"

namespace velmora {
namespace {

using MachineTest = HeadlessTest;

TEST_F(MachineTest, TypeAheadHoldsFifteenKeysAndLosesNone) {
  host().Keys("abcdefghijklmnopqrst");  // 20 keys
  EXPECT_EQ(machine().KeysWaiting(), 15);
  std::string read;
  for (int i = 0; i < 20; ++i) read += char(machine().ReadKeyStroke().ch);
  EXPECT_EQ(read, "abcdefghijklmnopqrst");
  EXPECT_EQ(machine().KeysWaiting(), 0);
}

TEST_F(MachineTest, AltBitHeldWhileKeyWaitsAndShortlyAfterRead) {
  host().Key(AltKey('f'));
  KeyStroke key;
  ASSERT_TRUE(machine().PeekKeyStroke(key));
  EXPECT_TRUE(machine().Peek8(bda::kShiftState) & kAltBit);
  EXPECT_EQ(machine().ReadKeyStroke().scan, 33);
  EXPECT_TRUE(machine().Peek8(bda::kShiftState) & kAltBit);
  host().Advance(60'000);
  machine().Poll();
  EXPECT_FALSE(machine().Peek8(bda::kShiftState) & kAltBit);
}

TEST_F(MachineTest, PressAndReleaseArrivingTogetherAreSampledOneAtATime) {
  host().Click(3, 5);
  Regs r;
  r.ax = 3;
  machine().Int33(r);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 4 * 8);
  EXPECT_EQ(r.dx, 2 * 8);
  r = Regs{};
  r.ax = 3;
  machine().Int33(r);
  EXPECT_EQ(r.bx, 0);
}

TEST_F(MachineTest, IdlePollsWaitOnTheClock) {
  int64_t start = machine().NowMicros();
  for (int i = 0; i < 30; ++i) machine().Poll();
  int64_t waited = machine().NowMicros() - start;
  EXPECT_GE(waited, 90'000);
  EXPECT_LE(waited, 110'000);
}

TEST_F(MachineTest, LongIdleWaitsLongerUntilInputComes) {
  host().Advance(1'500'000);  // nothing has happened for a second and a half
  int64_t start = machine().NowMicros();
  for (int i = 0; i < 3; ++i) machine().Poll();
  EXPECT_EQ(machine().NowMicros() - start, 100'000);
  host().Key(CharKey('a'));
  machine().Poll();
  start = machine().NowMicros();
  for (int i = 0; i < 3; ++i) machine().Poll();
  EXPECT_EQ(machine().NowMicros() - start, 10'000) << "short waits again after input";
}

}  // namespace
}  // namespace velmora
