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

// How long n polls in a row wait on the (virtual) clock.
int64_t WaitedOver(Machine& machine, int polls) {
  int64_t start = machine.NowMicros();
  for (int i = 0; i < polls; ++i) machine.Poll();
  return machine.NowMicros() - start;
}

TEST_F(MachineTest, LongIdleWaitsLongerUntilInputComes) {
  struct Case {
    int64_t idleMicros;  // nothing has happened for this long
    int64_t wait;        // what three polls then wait
  } cases[] = {{0, 10'000},           {1'500'000, 100'000},    {9'000'000, 100'000},
               {10'500'000, 1'000'000}, {31'000'000, 5'000'000}};
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    host().Advance(c.idleMicros);
    EXPECT_EQ(WaitedOver(machine(), 3), c.wait) << "after " << c.idleMicros << " us idle";
  }
  host().Key(CharKey('a'));
  machine().ReadKeyStroke();
  WaitedOver(machine(), 16);
  EXPECT_EQ(WaitedOver(machine(), 3), 10'000) << "short waits again after input";
  // A held button is not idleness, however long it is held.
  host().Mouse(5, 5, 1);
  Regs r{3};
  machine().Int33(r);
  host().Advance(20'000'000);
  WaitedOver(machine(), 16);
  EXPECT_EQ(WaitedOver(machine(), 3), 10'000) << "button held";
}

TEST_F(MachineTest, TheLongWaitEndsWhenSomethingIsDueOnTheScreen) {
  host().Advance(20'000'000);
  machine().WakeWithin(300'000);
  EXPECT_EQ(WaitedOver(machine(), 3), 300'000) << "the wait ends at the moment asked for";
  EXPECT_EQ(WaitedOver(machine(), 3), 0) << "the poll that comes due does not wait";
  EXPECT_EQ(WaitedOver(machine(), 3), 1'000'000) << "then the long waits go on";
  machine().WakeWithin(2'000'000);
  machine().WakeWithin(400'000);  // the earliest wins
  machine().WakeWithin(900'000);
  EXPECT_EQ(WaitedOver(machine(), 3), 400'000);
}

TEST_F(MachineTest, TheReactionToAKeyIsPresentedBeforeTheMachineWaits) {
  // As a dialog answers a key: peek, read, sample the mouse and the shift state, then draw.
  // None of those polls may wait, or the repaint would come one idle wait after the key.
  // The key comes while the machine waits, as it does when typed at an idle program.
  host().Advance(30'000'000);
  host().Pause(50'000);
  host().Key(CharKey('\t'));
  KeyStroke key;
  while (!machine().PeekKeyStroke(key)) {
  }
  int64_t arrived = machine().NowMicros();
  for (int i = 0; i < 2; ++i) machine().Poll();  // the shift state, another peek
  machine().ReadKeyStroke();
  Regs r;
  for (int i = 0; i < 4; ++i) {
    r = Regs{3};
    machine().Int33(r);
    machine().Poll();
  }
  machine().VideoWord(0) = 0x0741;
  int presents = host().Presents();
  machine().Poll();
  EXPECT_EQ(host().Presents(), presents + 1);
  EXPECT_EQ(machine().NowMicros(), arrived) << "a wait came before the repaint was presented";
}

TEST_F(MachineTest, MouseReportsOffTheEmulatedScreenOnlyReleaseButtons) {
  Regs r;
  auto sample = [&](int function) {
    r = Regs{uint16_t(function)};
    machine().Int33(r);
    return r;
  };
  sample(0);
  host().Mouse(10, 20, 0);  // the pointer at a cell of the screen
  sample(3);
  host().Mouse(30, 100, 1);  // a press at column 100, row 30 of a 120 x 40 terminal
  sample(3);
  EXPECT_EQ(r.bx, 0) << "no button down";
  EXPECT_EQ(r.cx, 19 * 8);
  EXPECT_EQ(r.dx, 9 * 8);
  r = Regs{5, 0};
  machine().Int33(r);
  EXPECT_EQ(r.bx, 0) << "no press counted";

  // A drag that leaves the screen still ends when the button comes up out there.
  host().Mouse(12, 30, 1);
  sample(3);
  ASSERT_EQ(r.bx, 1);
  host().Mouse(26, 30, 1);
  host().Mouse(26, 85, 0);
  sample(3);
  sample(3);
  EXPECT_EQ(r.bx, 0) << "the release off the screen ended the drag";
  EXPECT_EQ(r.cx, 29 * 8) << "the position stays where the pointer left the screen";
  EXPECT_EQ(r.dx, 11 * 8);
}

}  // namespace
}  // namespace velmora
