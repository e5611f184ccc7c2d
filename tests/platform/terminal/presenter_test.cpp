// The frame diff: which cells are sent after writes to video memory, pointer moves and mode
// changes.
#include "platform/terminal/presenter.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"

namespace velmora {
namespace {

class PresenterTest : public HeadlessTest {
 protected:
  void Put(int row, int col, char ch, uint8_t attr = 0x07) {
    machine().VideoWord((row - 1) * kColumns + col - 1) = uint16_t(attr << 8 | uint8_t(ch));
  }
  void MouseCall(uint16_t ax) {
    Regs r;
    r.ax = ax;
    machine().Int33(r);
  }
  // Sends the current screen so the next Update shows only what changes after this.
  void Settle() { presenter.Update(CaptureFrame(machine())); }
  std::vector<CellRun> Changes() { return presenter.Update(CaptureFrame(machine())); }

  Presenter presenter;
};

TEST_F(PresenterTest, FirstFrameAndInvalidatedFramesAreSentWhole) {
  std::vector<CellRun> runs = Changes();
  ASSERT_EQ(runs.size(), 25u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(runs[row], (CellRun{row, 0, 80}));
  EXPECT_TRUE(Changes().empty());
  presenter.Invalidate();
  EXPECT_EQ(Changes().size(), 25u);
}

TEST_F(PresenterTest, OnlyChangedCellsAreSentAsRuns) {
  Settle();
  Put(3, 10, 'a');
  Put(3, 11, 'b');
  Put(3, 14, 'c');
  Put(7, 80, 'd');
  Put(8, 1, ' ', 0x1F);  // same character, new attribute
  Put(9, 5, ' ');        // rewritten with what was there: nothing to send
  std::vector<CellRun> expected = {{2, 9, 2}, {2, 13, 1}, {6, 79, 1}, {7, 0, 1}};
  EXPECT_EQ(Changes(), expected);
  EXPECT_TRUE(Changes().empty());
}

TEST_F(PresenterTest, ModeChangeSendsTheWholeScreenOfTheNewSize) {
  Settle();
  machine().SetTextMode(50);
  std::vector<CellRun> runs = Changes();
  ASSERT_EQ(runs.size(), 50u);
  EXPECT_EQ(runs.back(), (CellRun{49, 0, 80}));
}

TEST_F(PresenterTest, PointerAppearsOnlyOnceReportedAndShown) {
  Put(3, 5, 'x', 0x1E);
  host().Mouse(3, 5, 0);
  MouseCall(1);  // shown, but the terminal has not reported yet
  EXPECT_EQ(CaptureFrame(machine()).At(2, 4), 0x1E00 | 'x');
  MouseCall(3);  // the report is sampled
  // Default masks keep the character and invert both colours.
  EXPECT_EQ(CaptureFrame(machine()).At(2, 4), 0x61 << 8 | 'x');
  EXPECT_EQ(machine().Cell(3, 5), 0x1E00 | 'x') << "the pointer never goes into video memory";
  MouseCall(2);  // hidden again
  EXPECT_EQ(CaptureFrame(machine()).At(2, 4), 0x1E00 | 'x');
}

TEST_F(PresenterTest, PointerMoveSendsTheCellItLeftAndTheCellItEnters) {
  host().Mouse(3, 5, 0);
  MouseCall(1);
  MouseCall(3);
  Settle();
  host().Mouse(4, 9, 0);
  MouseCall(3);
  std::vector<CellRun> expected = {{2, 4, 1}, {3, 8, 1}};
  EXPECT_EQ(Changes(), expected);
}

TEST_F(PresenterTest, PointerMasksFromTheDriverAreApplied) {
  Put(1, 1, 'q', 0x17);
  host().Mouse(1, 1, 0);
  MouseCall(1);
  MouseCall(3);
  Regs r;
  r.ax = 0x0A;
  r.bx = 0;
  r.cx = 0x00FF;  // keep the character, clear the attribute
  r.dx = 0x4E00;  // then yellow on red
  machine().Int33(r);
  EXPECT_EQ(CaptureFrame(machine()).At(0, 0), 0x4E00 | 'q');
}

TEST_F(PresenterTest, CursorFollowsBiosPositionVisibilityAndShape) {
  struct Case {
    const char* name;
    uint16_t position;  // row high byte, column low byte
    uint16_t shape;
    bool shown;
    bool block;
  };
  const Case cases[] = {
      {"default colour cursor is a thin line", 0x0204, 0x0607, true, false},
      {"full cell is a block", 0x0204, 0x0007, true, true},
      {"lower half counts as a block", 0x0204, 0x0407, true, true},
      {"monochrome default is thin", 0x0204, 0x0B0C, true, false},
      {"hide bit hides it", 0x0204, 0x2607, false, false},
      {"a row below the screen hides it", 0x1900, 0x0607, false, false},
      {"the last row still shows it", 0x1800, 0x0607, true, false},
  };
  for (const Case& c : cases) {
    Regs r;
    r.ax = 0x0200;
    r.dx = c.position;
    machine().Int10(r);
    r.ax = 0x0100;
    r.cx = c.shape;
    machine().Int10(r);
    Frame frame = CaptureFrame(machine());
    EXPECT_EQ(frame.cursorShown, c.shown) << c.name;
    if (c.shown) {
      EXPECT_EQ(frame.cursorRow, c.position >> 8) << c.name;
      EXPECT_EQ(frame.cursorCol, c.position & 0xFF) << c.name;
      EXPECT_EQ(frame.blockCursor, c.block) << c.name;
    }
  }
}

TEST_F(PresenterTest, FinalScreenTextIsTheRowsDownToTheCursor) {
  auto setCursor = [&](int row, int col) {
    Regs r;
    r.ax = 0x0200;
    r.dx = uint16_t((row - 1) << 8 | (col - 1));
    machine().Int10(r);
  };
  EXPECT_EQ(FinalScreenText(machine(), true), "") << "a cleared screen leaves nothing";

  Put(1, 1, 'E', 0x4F);
  Put(1, 2, 'r', 0x4F);
  Put(1, 3, 'r', 0x4F);
  Put(1, 4, '\0', 0x4F);  // trailing NULs are blanks too
  Put(3, 2, char(0xC4));
  Put(3, 3, char(0xB3));
  Put(5, 1, 'x');  // below the cursor: not printed
  setCursor(4, 1);
  EXPECT_EQ(FinalScreenText(machine(), true), "Err\n\n \u2500\u2502\n");
  EXPECT_EQ(FinalScreenText(machine(), false), "Err\n\n -|\n");

  setCursor(26, 1);  // hidden below the screen: the whole screen counts
  std::string text = FinalScreenText(machine(), true);
  EXPECT_EQ(text.substr(text.size() - 2), "x\n") << text;
}

}  // namespace
}  // namespace velmora
