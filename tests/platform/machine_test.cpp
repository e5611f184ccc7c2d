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

// How long n polls in a row wait on the (virtual) clock.
int64_t WaitedOver(Machine& machine, int polls) {
  int64_t start = machine.NowMicros();
  for (int i = 0; i < polls; ++i) machine.Poll();
  return machine.NowMicros() - start;
}

TEST_F(MachineTest, AnIdleWaitLastsUntilInputComesHoweverLong) {
  struct Case {
    const char* what;
    int64_t idleMicros;  // the key comes after this long
    bool buttonHeld;
  } cases[] = {{"a short idle", 20'000, false},
               {"an hour", 3'600'000'000, false},
               {"a held button is no schedule", 90'000'000, true}};
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    if (c.buttonHeld) host().Mouse(5, 5, 1);
    host().Pause(c.idleMicros);
    host().Key(CharKey('a'));
    if (c.buttonHeld) {
      Regs r{3};
      machine().Int33(r);
    }
    int64_t start = machine().NowMicros();
    int waits = host().Waits();
    KeyStroke key;
    while (!machine().PeekKeyStroke(key)) {
    }
    EXPECT_EQ(machine().NowMicros() - start, c.idleMicros) << c.what << ": the key ends the wait";
    EXPECT_EQ(host().Waits() - waits, 1) << c.what << ": one wake-up, for the key";
  }
  // Nothing scripted and nothing due: only the test's stall limit ends the waiting.
  Reset(Adapter::Vga);
  host().SetStallLimit(1'000'000);
  EXPECT_THROW(WaitedOver(machine(), 1000), HeadlessStall);
}

TEST_F(MachineTest, AnIdleWaitEndsWhenSomethingIsDue) {
  host().Pause(100'000'000);  // input much later, so every wait below ends on what is due
  host().Key(CharKey('a'));
  WaitedOver(machine(), 16);  // the new machine's screen counts as drawn: no wait yet
  machine().WakeWithin(300'000);
  EXPECT_EQ(WaitedOver(machine(), 3), 300'000) << "the wait ends at the moment asked for";
  EXPECT_EQ(WaitedOver(machine(), 3), 0) << "the poll that comes due does not wait";
  machine().WakeWithin(2'000'000);
  machine().WakeWithin(400'000);  // the earliest wins
  machine().WakeWithin(900'000);
  EXPECT_EQ(WaitedOver(machine(), 3), 400'000);
  WaitedOver(machine(), 3);
  EXPECT_EQ(WaitedOver(machine(), 3), 100'000'000 - 700'000) << "then only input ends a wait";
}

TEST_F(MachineTest, AnIdleWaitEndsWhenTheModifiersOfTheLastKeyGoOff) {
  host().Key(AltKey('f'));
  host().Pause(10'000'000);
  host().Key(CharKey('a'));
  machine().ReadKeyStroke();
  int64_t start = machine().NowMicros();
  while (machine().Peek8(bda::kShiftState) & kAltBit) machine().Poll();
  EXPECT_EQ(machine().NowMicros() - start, 50'000) << "Alt goes off 50 ms after the key was read";
  // A key without a modifier leaves nothing to wait for.
  machine().ReadKeyStroke();
  host().SetStallLimit(1'000'000);
  EXPECT_THROW(WaitedOver(machine(), 1000), HeadlessStall);
}

TEST_F(MachineTest, AProgramThatDrewIsNotIdleAndAHeldFrameIsNeitherShownNorWaitedOn) {
  host().Pause(100'000'000);
  host().Key(CharKey('a'));
  WaitedOver(machine(), 16);
  // Drawn between polls: the program is at work, so the polls after it do not wait.
  machine().VideoWord(0) = 0x1741;
  EXPECT_EQ(WaitedOver(machine(), 16), 0);
  machine().HoldFrame();
  int presents = host().Presents();
  machine().VideoWord(1) = 0x1742;
  EXPECT_EQ(WaitedOver(machine(), 50), 0) << "no wait while the frame is held";
  EXPECT_EQ(host().Presents(), presents) << "nor a frame";
  machine().ReleaseFrame();
  machine().Poll();
  EXPECT_EQ(host().Presents(), presents + 1);
  EXPECT_EQ(WaitedOver(machine(), 10), 0) << "what was drawn while held counts as work too";
  EXPECT_EQ(WaitedOver(machine(), 10), 100'000'000) << "then the wait is for input";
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
