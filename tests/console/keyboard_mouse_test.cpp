// Keyboard event codes, WaitEvent and the mouse services over the headless machine.
#include <gtest/gtest.h>

#include <memory>

#include "console/keyboard.h"
#include "console/mouse.h"
#include "platform/keys.h"
#include "support/headless_test.h"

namespace velmora {
namespace {

// Checks the keyboard and mouse services by queueing keys, mouse states and pauses on a headless
// host and comparing what the calls return. Queued input takes effect as the services run, so the
// order of the host calls and of the reads between them is part of each case. Tests that need the
// driver call WithMouse first. Several also read or set the machine's memory and mouse state
// directly, and one installs a machine with its own backend.
class KeyboardMouseTest : public HeadlessTest {
 protected:
  void WithMouse() {
    int present;
    MouseReset(present);
    ASSERT_EQ(present, -1);
  }
};

// An extended key reads as its negated scan code, -72 for Up, and a character key as its character
// code. With no key waiting PeekKey gives 0.
TEST_F(KeyboardMouseTest, PeekLeavesTheKeyAndReadTakesIt) {
  host().Key(ExtendedKey(scan::kUp));
  host().Key(CharKey('\r'));
  EXPECT_EQ(PeekKey(), -72);
  EXPECT_EQ(PeekKey(), -72);
  EXPECT_EQ(KeysWaiting(), 2);
  EXPECT_EQ(ReadKey(), -72);
  EXPECT_EQ(PeekKey(), 13);
  FlushKeyboard();
  EXPECT_EQ(KeysWaiting(), 0);
  EXPECT_EQ(PeekKey(), 0);
}

TEST_F(KeyboardMouseTest, FlushKeyboardEmptiesEveryKeyTypedBeforeIt) {
  // A paste of 20 keys: 15 fill the type-ahead buffer, 5 wait behind it.
  host().Keys("abcdefghijklmnopqrst");
  EXPECT_EQ(KeysWaiting(), 15);
  FlushKeyboard();
  EXPECT_EQ(KeysWaiting(), 0);
  EXPECT_EQ(PeekKey(), 0);

  // Keys the machine has not looked at yet were typed before the call as well; a key typed
  // after it survives.
  host().Keys("uvw");
  // Sets "z" apart from "uvw", so that it counts as typed after the flush.
  host().Pause(100'000);
  host().Keys("z");
  FlushKeyboard();
  EXPECT_EQ(ReadKey(), 'z');
  EXPECT_EQ(KeysWaiting(), 0);
}

TEST_F(KeyboardMouseTest, ShiftStatesAndNumLock) {
  host().Key(ExtendedKey(scan::kRight, kShiftBit));
  // True is -1 here, not 1. The state follows the last key processed, so the plain Right key
  // further down clears it.
  EXPECT_EQ(ShiftDown(), -1);
  EXPECT_EQ(AltDown(), 0);
  ReadKey();
  host().Key(ExtendedKey(scan::kRight));
  ReadKey();
  EXPECT_EQ(ShiftDown(), 0);
  machine().Poke8(bda::kShiftState, kNumLockBit);
  NumLockOff();
  EXPECT_EQ(machine().Peek8(bda::kShiftState) & kNumLockBit, 0);
}

TEST_F(KeyboardMouseTest, WaitEventThrowsTypeAheadAwayWithoutAMouse) {
  host().Keys("xy");
  KeysWaiting();  // the keys are in the buffer before WaitEvent starts
  // Without the pause "z" could arrive with the type-ahead and be thrown away too.
  host().Pause(100'000);
  host().Key(CharKey('z'));
  int row = 0, col = 0;
  EXPECT_EQ(WaitEvent(row, col), 'z');
}

// Types a key the first time the screen is shown, as a user answers what appears.
class TypedAtTheFirstScreen : public HeadlessBackend {
 public:
  void Present(const Machine& machine) override {
    HeadlessBackend::Present(machine);
    // Later calls add nothing, so exactly one "k" is typed.
    if (typed_) return;
    typed_ = true;
    Key(CharKey('k'));
  }

 private:
  bool typed_ = false;
};

TEST(WaitEventOnAScreen, AKeyTypedAtTheScreenItShowsIsNoTypeAhead) {
  auto backend = std::make_unique<TypedAtTheFirstScreen>();
  backend->Keys("x");  // typed before anything was shown: thrown away
  // The machine takes over the backend, so "x" has to be queued before the move.
  InstallMachine(std::make_unique<Machine>(std::move(backend), Adapter::Vga));
  int row = 0, col = 0;
  EXPECT_EQ(WaitEvent(row, col), 'k');
  // Takes the machine away again, so that it does not stay installed after this test.
  InstallMachine(nullptr);
}

TEST_F(KeyboardMouseTest, WaitEventWantsAFreshSingleButtonPress) {
  WithMouse();
  host().Mouse(4, 11, 1);  // held when WaitEvent starts
  MouseShow();
  int x, y, b;
  // This read brings in the first queued state, so the left button is already down when WaitEvent
  // begins.
  MouseState(x, y, b);
  ASSERT_EQ(b, 1);
  host().Mouse(4, 11, 0);
  host().Mouse(6, 21, 3);  // left and right together: ignored
  host().Mouse(6, 21, 2);  // left released, right alone
  int row = 0, col = 0;
  EXPECT_EQ(WaitEvent(row, col), kEventRightButton);
  EXPECT_EQ(row, 6);
  EXPECT_EQ(col, 21);
}

TEST_F(KeyboardMouseTest, WithoutADriverEverythingReportsZeros) {
  machine().SetMouseInstalled(false);
  // The non-zero starting values show that the calls write zeros and do not just leave their
  // arguments alone.
  int present = 5;
  MouseReset(present);
  EXPECT_EQ(present, 0);
  host().Mouse(3, 3, 1);
  int x = 9, y = 9, b = 9;
  MouseState(x, y, b);
  EXPECT_EQ(x + y + b, 0);
  int status = 9, presses = 9;
  MousePresses(1, status, presses, x, y);
  EXPECT_EQ(status + presses + x + y, 0);
  int before = machine().Mouse().hideCount;
  MouseShow();
  EXPECT_EQ(machine().Mouse().hideCount, before);
}

TEST_F(KeyboardMouseTest, PressCountsAndLastPressPositionResetOnRead) {
  WithMouse();
  host().Click(2, 3);
  host().Click(5, 7);
  int x, y, b;
  // Lets both queued clicks go through before the presses are counted.
  for (int i = 0; i < 4; ++i) MouseState(x, y, b);
  int status, presses;
  MousePresses(1, status, presses, x, y);
  EXPECT_EQ(presses, 2);
  // Positions are in pixels from 0 and cells count from 1: column 7 gives (7 - 1) * 8 = 48, row 5
  // gives 32.
  EXPECT_EQ(x, 6 * 8);
  EXPECT_EQ(y, 4 * 8);
  MousePresses(1, status, presses, x, y);
  EXPECT_EQ(presses, 0);
}

TEST_F(KeyboardMouseTest, TextPointerMasks) {
  WithMouse();
  // The driver ANDs a cell with the screen mask, then XORs it with the pointer mask. 0xFFFF with 0
  // leaves the cell unchanged; 0x00FF keeps the character and replaces its attribute by 0x1E.
  struct Case {
    int charSpec, colourSpec;
    uint16_t screen, pointer;
  } cases[] = {
      {-1, -1, 0xFFFF, 0x0000},
      {-2, -2, 0x77FF, 0x7700},
      {14, 9, 0x00FF, 0x1E00},
  };
  for (const Case& c : cases) {
    MouseTextPointer(c.charSpec, c.colourSpec);
    EXPECT_EQ(machine().Mouse().screenMask, c.screen) << c.charSpec << "," << c.colourSpec;
    EXPECT_EQ(machine().Mouse().pointerMask, c.pointer) << c.charSpec << "," << c.colourSpec;
  }
}

TEST_F(KeyboardMouseTest, CellSizeFollowsTheColumnsAndLimitsUseIt) {
  WithMouse();
  int cw, ch;
  MouseCellSize(cw, ch);
  EXPECT_EQ(cw, 8);
  EXPECT_EQ(ch, 8);
  // Arguments are top, left, bottom, right in cells: left 3 gives (3 - 1) * 8 = 16, and bottom 10
  // gives 72.
  MouseLimits(2, 3, 10, 20);
  EXPECT_EQ(machine().Mouse().minX, 16);
  EXPECT_EQ(machine().Mouse().maxX, 152);
  EXPECT_EQ(machine().Mouse().minY, 8);
  EXPECT_EQ(machine().Mouse().maxY, 72);
  // With 40 columns a cell is 16 pixels wide, so pixel 16 lies in column 2.
  machine().Poke16(bda::kColumns, 40);
  MouseCellSize(cw, ch);
  EXPECT_EQ(cw, 16);
  EXPECT_EQ(16 / cw + 1, 2);
}

TEST_F(KeyboardMouseTest, MouseSpeedAndRawCall) {
  WithMouse();
  MouseSpeed(5);
  EXPECT_EQ(machine().Mouse().mickeysX, 5);
  EXPECT_EQ(machine().Mouse().mickeysY, 5);
  // Function 0 resets the driver, which answers 0xFFFF in AX and the number of buttons in BX.
  int ax = 0, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  EXPECT_EQ(ax, 0xFFFF);
  EXPECT_EQ(bx, 3);
}

}  // namespace
}  // namespace velmora
