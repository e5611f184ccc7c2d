// The screen blanker: when it starts, what wakes it, and the notice box that moves on the clock.
#include "shell/blanker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/mouse.h"
#include "platform/keys.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "runwide/shell_strings.h"
#include "shell/screen_painting.h"
#include "support/headless_test.h"

namespace velmora {
namespace {

constexpr const char* kNotice = "Velmora v2.40 Screen Blanker Active.";
// Where the pointer rests when the screen is blanked.
constexpr int kPointerRow = 13;
constexpr int kPointerCol = 41;

// BlankScreen returns only after it has been woken, so a test queues its steps with Script first
// and then makes the call; the steps look at the screen and send input from inside it. The last
// step has to send something that wakes the blanker.
class BlankerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    int present = 0;
    MouseReset(present);
    MouseShow();
    // The terminal reports whole cells: put the pointer on one, as its first report would.
    host().Mouse(kPointerRow, kPointerCol, 0);
    int x, y, buttons;
    MouseState(x, y, buttons);
    // Each cell holds a letter, never a space, so no cell of the pattern looks blank. Characters
    // repeat after 26 cells and attributes after 7: cell 27 is a B with attribute 7. A screen put
    // back shifted by a cell would therefore differ from the copy.
    for (int i = 0; i < 80 * 25; ++i)
      machine().VideoWord(i) = uint16_t(('A' + i % 26) | ((i % 7 + 1) << 8));
    before.clear();
    for (int i = 0; i < 80 * 25; ++i) before.push_back(machine().VideoWord(i));
    // Needed because one test calls SetUp again for each of its cases, and the count of the notice
    // box would otherwise carry over.
    state = BlankerState{};
  }
  bool ScreenRestored() const {
    for (int i = 0; i < 80 * 25; ++i)
      if (TheMachine().VideoWord(i) != before[size_t(i)]) return false;
    return true;
  }
  // Blank means a space with attribute 7 in every cell, so a notice box anywhere makes this false.
  bool ScreenEmpty() const {
    for (int i = 0; i < 80 * 25; ++i)
      if (TheMachine().VideoWord(i) != 0x0720) return false;
    return true;
  }
  // The row the notice box shows its first line on, 0 when there is no box.
  int NoticeRow() const {
    // Rows count from 1, which leaves 0 free for no box. The frame's top line is one row above the
    // row returned.
    for (int row = 1; row <= 25; ++row)
      if (Row(row).find(kNotice) != std::string::npos) return row;
    return 0;
  }
  // Runs the steps one after the other, each the next time the blank screen waits for input.
  void Script(std::vector<std::function<void()>> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    Chain();
  }

  std::vector<uint16_t> before;
  BlankerState state;
  SaveBuffer save;

 private:
  void Chain() {
    if (next_ >= steps_.size()) return;
    // One step is registered at a time, and the next only after it has run. A step that pauses the
    // host or sends input thus lets the blanker deal with that before the following step looks at
    // the screen.
    host().WhenIdle([this] {
      steps_[next_++]();
      Chain();
    });
  }
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
};

TEST_F(BlankerTest, WakesOnAKeyAMoveAndTheLeftOrRightButton) {
  struct Case {
    const char* name;
    std::function<void(HeadlessBackend&)> wake;
  } cases[] = {
      {"key", [](HeadlessBackend& h) { h.Key(CharKey('x')); }},
      {"extended key", [](HeadlessBackend& h) { h.Key(ExtendedKey(scan::kF1)); }},
      {"move", [](HeadlessBackend& h) { h.Mouse(kPointerRow + 1, kPointerCol, 0); }},
      {"left button", [](HeadlessBackend& h) { h.Click(kPointerRow, kPointerCol); }},
      {"right button",
       [](HeadlessBackend& h) {
         // The button values are bits: 2 is the right button and 4 the middle one. The pointer
         // stays on its resting cell, so only the button can be what wakes the screen.
         h.Mouse(kPointerRow, kPointerCol, 2);
         h.Mouse(kPointerRow, kPointerCol, 0);
       }},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh screen and state. The flag is cleared after this call; with
    // it set, the notice box would be drawn at once and the screen would not count as empty.
    SetUp();
    TheSettings().BlankerFlag = 0;
    bool blank = false;
    Script({[&] {
      blank = ScreenEmpty();
      c.wake(host());
    }});
    BlankScreen(state, save);
    EXPECT_TRUE(blank) << c.name;
    EXPECT_TRUE(ScreenRestored()) << c.name;
    EXPECT_EQ(KeysWaiting(), 0) << c.name << ": the waking key is dropped";
    EXPECT_EQ(machine().Mouse().presses[0], 0)
        << c.name << ": the waking click does not reach the menus";
    // The pointer is shown again, as SetUp left it.
    EXPECT_EQ(machine().Mouse().hideCount, 0) << c.name;
  }
}

TEST_F(BlankerTest, TheMiddleButtonAloneDoesNotWake) {
  TheSettings().BlankerFlag = 0;
  bool blankAfterMiddle = false;
  // The press and the release are separate steps, since the release is a mouse report too and must
  // not wake the screen either.
  Script({[&] { host().Mouse(kPointerRow, kPointerCol, 4); },
          [&] {
            // The button state shows that the press was taken in, so the empty screen is not just
            // one that has yet to see it.
            blankAfterMiddle = ScreenEmpty() && machine().Mouse().buttons == 4;
            host().Mouse(kPointerRow, kPointerCol, 0);
          },
          [&] {
            EXPECT_TRUE(ScreenEmpty()) << "released";
            host().Key(CharKey(' '));
          }});
  BlankScreen(state, save);
  EXPECT_TRUE(blankAfterMiddle);
  EXPECT_TRUE(ScreenRestored());
}

// Boxes are due at 0, 3 and 6 seconds and the looks come at 0, 3.5 and 7, so each look finds the
// next box: row 5, row 18, row 5 again.
TEST_F(BlankerTest, NoticeBoxAtOnceThenEveryThreeSecondsAtTheOtherEnd) {
  std::vector<int> rows;
  auto look = [&] { rows.push_back(NoticeRow()); };
  std::string frameTop, shadowBottom, whenLine, whenExpected;
  Script({[&] {
            look();
            // The frame covers columns 22 to 62. The shadow adds column 63 and a row below the
            // frame, where it starts two columns further right; hence 42 columns are read there.
            frameTop = Text(4, 22, 41);
            shadowBottom = Text(9, 22, 42);
            whenLine = Text(7, 24, 36);
            // Built in the same step that reads the box, while the clock still shows the time the
            // box was drawn with. The 36 columns are the length of the notice, in which the time
            // and date are centred.
            whenExpected = ClockText() + std::string(8, ' ') + DateText();
            JustifyText(whenExpected, 36, kJustifyCentre, ' ');
            EXPECT_EQ(Attr(4, 22), 30);
            EXPECT_EQ(Attr(5, 24), 31);
            EXPECT_EQ(Char(5, 63), 219);
            EXPECT_EQ(Attr(5, 63), 8);
            host().Pause(3'500'000);
          },
          [&] {
            look();
            host().Pause(3'500'000);
          },
          [&] {
            look();
            host().Key(CharKey('q'));
          }});
  BlankScreen(state, save);
  EXPECT_EQ(rows, (std::vector<int>{5, 18, 5}));
  EXPECT_EQ(frameTop, char(218) + std::string(39, char(196)) + char(191));
  EXPECT_EQ(shadowBottom, "  " + std::string(40, char(223)));
  EXPECT_EQ(whenLine, whenExpected);
  EXPECT_TRUE(ScreenRestored());
}

// Notes when the notice box shows on another row, on the virtual clock.
class NoticeRecorder : public HeadlessBackend {
 public:
  void Present(const Machine& machine) override {
    HeadlessBackend::Present(machine);
    int row = 0;
    for (int r : {5, 18})
      if (machine.RowText(r).find(kNotice) != std::string::npos) row = r;
    // Presenting the same box again adds nothing. A screen without a box sets lastRow to 0, so a
    // box that returns after one counts as a move, even on the same row.
    if (row != 0 && row != lastRow) moves.push_back(NowMicros());
    lastRow = row;
  }
  std::vector<int64_t> moves;
  int lastRow = 0;
};

TEST(BlankerTimingTest, TheBoxMovesOnTimeThroughLongIdleWaits) {
  auto backend = std::make_unique<NoticeRecorder>();
  // The machine takes ownership of the backend below, so this reference is valid only until
  // InstallMachine(nullptr) at the end.
  NoticeRecorder& host = *backend;
  InstallMachine(std::make_unique<Machine>(std::move(backend), Adapter::Vga));
  // Long without input, the machine waits a second per poll; half the count is used up, so the
  // first box falls between two such waits.
  host.Advance(20'000'000);
  host.Pause(10'000'000);
  host.Key(CharKey('x'));
  BlankerState state;
  // Leaves 1.5 seconds of the count, so boxes are due 1.5, 4.5 and 7.5 seconds after the start,
  // and the key ends the blanking after 10.
  state.flagMicros = kBlankerFlagMicros - 1'500'000;
  SaveBuffer save;
  const int64_t start = TheMachine().NowMicros();
  BlankScreen(state, save);
  ASSERT_GE(host.moves.size(), 3u);
  for (size_t k = 0; k < host.moves.size(); ++k) {
    const int64_t expected = start + 1'500'000 + int64_t(k) * kBlankerFlagMicros;
    // The tolerance of 20 ms is far below the one-second wait. A box drawn only at the next poll,
    // at 2 seconds instead of 1.5, would fail.
    EXPECT_NEAR(double(host.moves[k]), double(expected), 20'000.0) << "move " << k;
  }
  InstallMachine(nullptr);
}

TEST_F(BlankerTest, ASecondBlankGoesOnWithTheCount) {
  Script({[&] { host().Pause(1'000'000); }, [&] { host().Key(CharKey('a')); }});
  BlankScreen(state, save);
  // The first blank drew its box on row 5 at once; the position now stands for the next one, on
  // row 18.
  EXPECT_EQ(state.flagPosition, 2);

  int rowAtOnce = -1, rowLater = -1;
  Script({[&] {
            rowAtOnce = NoticeRow();
            // One of the three seconds went by in the first blank, so 2.5 more are enough. Had the
            // count started again, no box would show yet.
            host().Pause(2'500'000);
          },
          [&] {
            rowLater = NoticeRow();
            host().Key(CharKey('b'));
          }});
  BlankScreen(state, save);
  EXPECT_EQ(rowAtOnce, 0) << "the box is two seconds away";
  EXPECT_EQ(rowLater, 18);
}

TEST_F(BlankerTest, WithoutTheFlagTheScreenStaysEmpty) {
  TheSettings().BlankerFlag = 0;
  bool empty = false;
  // Ten seconds would be time for several boxes if the flag were set.
  Script({[&] { host().Pause(10'000'000); },
          [&] {
            empty = ScreenEmpty();
            host().Key(CharKey('z'));
          }});
  BlankScreen(state, save);
  EXPECT_TRUE(empty);
}

TEST_F(BlankerTest, BlanksOnlyAfterTheDelayWithoutAChange) {
  TheSettings().BlankerFlag = 0;
  const int delay = 180;
  EXPECT_FALSE(IdleCheck(state, 0, 1, delay, save)) << "the first poll only remembers";
  host().Advance(int64_t(delay) * 1'000'000);
  EXPECT_FALSE(IdleCheck(state, 0, 1, delay, save)) << "not more than the delay yet";
  // Now 350 seconds have passed since the first poll, well over the delay, so only the changed
  // entry can keep the screen on.
  host().Advance(170'000'000);
  EXPECT_FALSE(IdleCheck(state, 0, 2, delay, save)) << "another entry starts the wait again";
  // One microsecond more than the delay, counted from the poll that saw the new entry; exactly the
  // delay was not enough above.
  host().Advance(int64_t(delay) * 1'000'000 + 1);
  bool blank = false;
  // Queued only now, because this IdleCheck is the one that blanks, and it does not return until
  // the key has woken the screen.
  Script({[&] {
    blank = ScreenEmpty();
    host().Key(CharKey('x'));
  }});
  EXPECT_TRUE(IdleCheck(state, 0, 2, delay, save));
  EXPECT_TRUE(blank);
  EXPECT_TRUE(ScreenRestored());
  EXPECT_EQ(state.startMicros, machine().NowMicros()) << "the wait starts again after waking";
  EXPECT_FALSE(IdleCheck(state, 0, 2, delay, save));
}

}  // namespace
}  // namespace velmora
