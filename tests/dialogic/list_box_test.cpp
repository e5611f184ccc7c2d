// Dialog list box: paging, columns, search, marked lines, linked items, the mouse and auto-repeat.
#include <string>
#include <vector>

#include "dialogic/list_box_geometry.h"
#include "dialogic/polled_dialog.h"
#include "platform/machine.h"

namespace velmora {
namespace {

// Drives list boxes through a polled dialog on a headless machine and checks the cells, colours
// and selection they leave. A test describes its items, usually with List() as item 2, and Run()
// then adds the button, opens the dialog and enters the list. Keys and mouse events are queued on
// the host and take effect as Step() or Drain() polls, so a check belongs after the polling.
// Within a test the selection carries over from one input to the next, which makes the order of
// the inputs matter.
constexpr int kLines = 112, kMarked = 126, kBar = 7, kArea = 113, kBars = 48;
constexpr uint8_t kThumb = 219, kTrack = 176;

std::string Numbered(int n) {
  return "Line " + std::string(n < 10 ? "0" : "") + std::to_string(n);
}

// A window at (2, 5) holding a list at relative (2, 3), an OK button and, when asked, a text
// field. The list's frame starts at screen row 3, column 7; its first line cell is (4, 9).
class ListBoxTest : public PolledDialogTest {
 protected:
  // Relative positions count from 1: the list at (2, 3) in a window at (2, 5) starts at row 2 + 2
  // - 1 = 3 and column 5 + 3 - 1 = 7.
  static constexpr int kTop = 3, kLeft = 7;

  // Adds the window as item 1 and the list as item 2, the number that Selected() and the tests
  // rely on. The caller may still change the returned item or its lines, but must do so before
  // Run() opens the dialog.
  DialogItem& List(int rows, int columns, int width, int gap, int count, int style = 0) {
    Window(2, 5, 22, 72);
    DialogItem& l = Add(ItemListBox);
    l.Row = 2, l.Col = 3, l.Height = int16_t(rows), l.Width = int16_t(columns);
    l.MaxLength = int16_t(width), l.HotColour = int16_t(gap), l.Style = int16_t(style);
    l.Extra = 1, l.LastLine = int16_t(count);
    l.Colour = kArea, l.ColourA = kLines, l.ColourB = kMarked, l.ColourC = kBar, l.ColourD = kBars;
    // Lines are numbered from 1, so count lines need count + 1 entries. SetUp() provides 60,
    // enough for 40 lines but not for the test with 100.
    if (int(lines.size()) <= count) lines.resize(count + 1);
    for (int n = 1; n <= count; ++n) lines[n] = Numbered(n);
    return l;
  }
  // The button has to be added before Open(), and it becomes item 3 behind the window and the
  // list.
  void Run() {
    Button(21, 30);
    Open();
    Step();  // the list is entered
  }
  int Selected() { return ListState(2).first + ListState(2).cursor - 1; }
  // The text of line cell (i, j) of the page, w characters.
  std::string Cell(int i, int j, int width, int pitch) {
    // The pitch is the line width plus the gap between columns. For width 8 and gap 2 it is 10,
    // and column 3 starts at screen column 7 + 2 + 2 x 10 = 29.
    return Text(kTop + i, kLeft + 2 + (j - 1) * pitch, width);
  }
  // Looks at the first cell of the line only.
  bool BarOn(int i, int j, int pitch) {
    return Attr(kTop + i, kLeft + 2 + (j - 1) * pitch) == kBar;
  }
  // Steps through a scripted mouse hold; the times of the selection's moves, from the first. A
  // move is timed at the end of its step: a repeat waits first, then acts.
  std::vector<int64_t> MoveTimes() {
    std::vector<int64_t> moves;
    int last = Selected();
    int64_t first = -1;
    // Polls until the script is used up, but at least 5 times; the limit of 400 ends the loop if
    // the script never finishes.
    for (int i = 0; i < 400 && (!host().ScriptDone() || i < 5); ++i) {
      Step();
      if (Selected() == last) continue;
      int64_t now = machine().NowMicros();
      if (first < 0) first = now;
      // Times are relative to the first move, so moves[0] is 0 and moves[1] is the wait before the
      // first repeat.
      moves.push_back(now - first);
      last = Selected();
    }
    return moves;
  }
};

// The last page of 40 lines starts at 40 - 10 + 1 = 31. Page Up moves the page by 10 lines and
// leaves the bar in slot 10, so the selection goes from 40 to 30.
TEST_F(ListBoxTest, EndAndPageUpInAOneColumnList) {
  List(10, 1, 10, 0, 40);
  Run();
  EXPECT_EQ(Cell(1, 1, 7, 10), "Line 01");
  EXPECT_TRUE(BarOn(1, 1, 10));

  Key(scan::kEnd);
  Drain();
  EXPECT_EQ(Cell(1, 1, 7, 10), "Line 31");
  EXPECT_EQ(Cell(10, 1, 7, 10), "Line 40");
  EXPECT_TRUE(BarOn(10, 1, 10));
  EXPECT_EQ(Selected(), 40);

  Key(scan::kPgUp);
  Drain();
  EXPECT_EQ(Cell(1, 1, 7, 10), "Line 21");
  EXPECT_EQ(Cell(10, 1, 7, 10), "Line 30");
  EXPECT_EQ(Selected(), 30);

  Type("\t");
  Drain();
  EXPECT_EQ(Item(2).Value, 30) << "leaving the list stores the selected line";
}

TEST_F(ListBoxTest, GeometryOfSeveralColumns) {
  struct Case {
    const char* name;
    int rows, columns, count, slots, highestFirst, step;
  } cases[] = {
      {"three columns of 5 over 32 lines", 5, 3, 32, 35, 21, 5},
      {"one column of 10 over 40 lines", 10, 1, 40, 40, 31, 1},
      {"a list shorter than its page", 10, 1, 4, 10, 1, 1},
      {"two columns, all lines on the page", 5, 2, 7, 10, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogItem l;
    l.Height = int16_t(c.rows), l.Width = int16_t(c.columns), l.MaxLength = 10;
    l.Extra = 1, l.LastLine = int16_t(c.count);
    ListGeometry g = GeometryOf(l);
    EXPECT_EQ(g.slots, c.slots);
    EXPECT_EQ(g.highestFirst, c.highestFirst);
    EXPECT_EQ(g.step, c.step);
  }
}

TEST_F(ListBoxTest, ColumnsMoveByAWholeColumn) {
  List(5, 3, 8, 2, 32);
  Run();
  Key(scan::kRight);
  Drain();
  EXPECT_EQ(Selected(), 6);
  EXPECT_TRUE(BarOn(1, 2, 10));

  Key(scan::kEnd);
  Drain();
  EXPECT_EQ(Selected(), 32);
  EXPECT_EQ(ListState(2).first, 21);
  EXPECT_EQ(Cell(1, 1, 7, 10), "Line 21");
  EXPECT_EQ(Cell(2, 3, 7, 10), "Line 32");
  EXPECT_EQ(Cell(3, 3, 7, 10), "       ") << "slots past the last line are blank";
  EXPECT_TRUE(BarOn(2, 3, 10));

  // Two lines up from 32 is 30, and one column left is 25, still on the page that starts at 21.
  Key(scan::kUp);
  Key(scan::kUp);
  Key(scan::kLeft);
  Drain();
  EXPECT_EQ(Selected(), 25);

  Key(scan::kHome);
  Key(scan::kLeft);
  Drain();
  EXPECT_EQ(Selected(), 1);
  Key(scan::kUp);
  Drain();
  EXPECT_EQ(Selected(), 1) << "nothing above the first line";
}

TEST_F(ListBoxTest, AListOfOneLineIsSkipped) {
  Window(2, 5, 22, 72);
  DialogItem& one = Add(ItemListBox);
  one.Row = 2, one.Col = 3, one.Height = 3, one.Width = 1, one.MaxLength = 10;
  one.Extra = 5, one.LastLine = 5;
  lines[5] = "Only";
  DialogItem& two = Add(ItemListBox);
  two.Row = 8, two.Col = 3, two.Height = 3, two.Width = 1, two.MaxLength = 10;
  two.Extra = 6, two.LastLine = 7;
  Button(21, 30);
  Open();
  Step();
  EXPECT_EQ(focus, 3) << "the one-line list refuses the focus";
  Type("\t\t");
  Drain();
  EXPECT_EQ(focus, 3) << "Tab comes round past it again";
}

TEST_F(ListBoxTest, MarkedLinesShowWithoutTheMark) {
  List(5, 1, 10, 0, 3);
  lines[2] = "~Marked";
  Run();
  EXPECT_EQ(Cell(2, 1, 8, 10), "Marked  ");
  EXPECT_EQ(Attr(kTop + 2, kLeft + 2), kMarked);
  EXPECT_EQ(Attr(kTop + 3, kLeft + 2), kLines);
}

TEST_F(ListBoxTest, FirstLetterSearchWrapsRound) {
  List(5, 1, 10, 0, 4);
  lines[1] = "apple";
  lines[2] = "Banana";
  lines[3] = "~cherry";
  lines[4] = "avocado";
  Run();
  struct Case {
    const char* key;
    int selected;
  } cases[] = {{"a", 4}, {"a", 1}, {"C", 3}, {"b", 2}, {"z", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Type(c.key);
    Drain();
    EXPECT_EQ(Selected(), c.selected);
  }
}

TEST_F(ListBoxTest, SearchScrollsTheFoundLineIntoView) {
  List(10, 1, 10, 0, 40);
  lines[3] = "Top";
  lines[35] = "Target";
  Run();
  Type("T");
  Drain();
  EXPECT_EQ(Selected(), 3);
  Type("T");
  Drain();
  EXPECT_EQ(Selected(), 35);
  EXPECT_EQ(Cell(9, 1, 6, 10), "Target") << "shown one line above the bottom";
  Type("L");
  Drain();
  EXPECT_EQ(Selected(), 36);
  EXPECT_EQ(Cell(10, 1, 7, 10), "Line 36") << "a line on the page does not scroll it";
  Type("T");
  Drain();
  EXPECT_EQ(Selected(), 3) << "round past the end to a line above the page";
  EXPECT_EQ(Cell(ListState(2).cursor, 1, 3, 10), "Top");
}

TEST_F(ListBoxTest, VerticalThumbFollowsTheSelection) {
  List(10, 1, 10, 0, 40, kVerticalBar);
  Run();
  // The lines take columns 9 to 18, which puts the right frame in column 19. Its ten rows hold an
  // arrow at each end and a track of eight cells, kTop + 2 to kTop + 9.
  int right = kLeft + 12;
  EXPECT_EQ(Char(kTop + 1, right), 24);
  EXPECT_EQ(Char(kTop + 10, right), 25);
  EXPECT_EQ(Char(kTop + 2, right), kThumb) << "at the top of the track";
  Key(scan::kEnd);
  Drain();
  EXPECT_EQ(Char(kTop + 2, right), kTrack);
  EXPECT_EQ(Char(kTop + 9, right), kThumb) << "at the bottom of the track";
  for (int row = kTop + 3; row < kTop + 9; ++row) EXPECT_EQ(Char(row, right), kTrack);
}

TEST_F(ListBoxTest, HorizontalBarAndThumb) {
  List(5, 3, 8, 2, 32, kHorizontalBar);
  Run();
  // Five rows of lines put the bottom frame at kTop + 6. Between the arrows at kLeft + 1 and kLeft
  // + 31 lies a track of 29 cells.
  int bottom = kTop + 6;
  EXPECT_EQ(Char(bottom, kLeft + 1), 27);
  EXPECT_EQ(Char(bottom, kLeft + 31), 26);
  EXPECT_EQ(Char(bottom, kLeft + 2), kThumb);
  Key(scan::kEnd);
  Drain();
  EXPECT_EQ(Char(bottom, kLeft + 2), kTrack);
  EXPECT_EQ(Char(bottom, kLeft + 30), kThumb) << "the last track cell";
}

// Each click is drained before the next, so the selection runs 5, 4, 5, 6, 5 and finally 7. Left
// and Right move by one line here because the list has a single column.
TEST_F(ListBoxTest, ClicksOnLinesAndFrame) {
  List(10, 1, 10, 0, 40);
  Run();
  host().Click(kTop + 5, kLeft + 4);
  Drain();
  EXPECT_EQ(Selected(), 5) << "a click on a line selects it";
  host().Click(kTop, kLeft + 6);
  Drain();
  EXPECT_EQ(Selected(), 4) << "the top frame row acts as Up";
  host().Click(kTop + 11, kLeft + 6);
  Drain();
  EXPECT_EQ(Selected(), 5) << "the bottom row without a bar acts as Down";
  host().Click(kTop + 3, kLeft + 12);
  Drain();
  EXPECT_EQ(Selected(), 6) << "the right frame beside the lines acts as Right";
  host().Click(kTop + 3, kLeft);
  Drain();
  EXPECT_EQ(Selected(), 5) << "the left frame acts as Left";
  host().Click(kTop + 11, kLeft + 6);
  host().Click(kTop + 11, kLeft + 6);
  Drain();
  EXPECT_EQ(Selected(), 7) << "a quick double click on the frame is two presses";
  // A double click on a line chooses it, but one on the frame must not end the dialog with a
  // result.
  EXPECT_EQ(result, "");
}

// The button is down for 500 ms. The first move comes at once, the second after 330 ms and more
// every 30 ms, which makes about seven moves; 12 is a loose ceiling.
TEST_F(ListBoxTest, HoldingTheDownArrowRepeats) {
  List(10, 1, 10, 0, 40, kVerticalBar);
  Run();
  host().Mouse(kTop + 10, kLeft + 12, 1);
  host().Pause(500'000);
  host().Mouse(kTop + 10, kLeft + 12, 0);
  std::vector<int64_t> moves = MoveTimes();
  // Guards moves[1] and makes sure the loop below has at least one interval to compare.
  ASSERT_GE(moves.size(), 3u);
  EXPECT_NEAR(moves[1], 330'000, 5'000) << "the next line about 0.33 s after the first";
  for (size_t k = 2; k < moves.size(); ++k) EXPECT_NEAR(moves[k] - moves[k - 1], 30'000, 5'000);
  EXPECT_LE(moves.size(), 12u) << "the release stops the repeats";
  int selected = Selected();
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(Selected(), selected);
}

// The pointer moves 40 ms after the press, well inside the first wait, so the movement counts
// against that wait of 330 ms.
TEST_F(ListBoxTest, MouseMovementShortensTheRepeatWait) {
  List(10, 1, 10, 0, 40, kVerticalBar);
  Run();
  host().Mouse(kTop + 10, kLeft + 12, 1);  // the down arrow
  host().Pause(40'000);
  host().Mouse(kTop + 11, kLeft + 12, 1);  // one row down, onto the corner: still Down
  host().Pause(500'000);
  host().Mouse(kTop + 11, kLeft + 12, 0);
  std::vector<int64_t> moves = MoveTimes();
  ASSERT_GE(moves.size(), 2u);
  // One row is 16 mickeys at the driver's default speed: 16/300 s off the first wait.
  EXPECT_NEAR(moves[1], 330'000 - 53'000, 5'000);
}

// A hold of 2 s has time for more than 50 repeats, while ten pages cover the list; without the
// stop the selection would run to the end. One of eight track cells stands for a dozen lines or
// so, hence the range for the selection.
TEST_F(ListBoxTest, PagingOnTheTrackStopsAtThePointer) {
  List(10, 1, 10, 0, 100, kVerticalBar);
  Run();
  int right = kLeft + 12;
  host().Mouse(kTop + 6, right, 1);  // track cell 5 of 8, below the thumb
  host().Pause(2'000'000);
  host().Mouse(kTop + 6, right, 0);
  Drain();
  int thumb = 0;
  for (int row = kTop + 2; row <= kTop + 9; ++row)
    if (Char(row, right) == kThumb) thumb = row;
  EXPECT_EQ(thumb, kTop + 6) << "the thumb stops under the pointer";
  EXPECT_GT(Selected(), 40);
  EXPECT_LT(Selected(), 70);
}

// One page takes the selection from 1 to 11 and the thumb from the first track cell to the fourth,
// past the pointer in the second. The remaining repeats must not page back up towards it.
TEST_F(ListBoxTest, PagingOnTheTrackDoesNotTurnBack) {
  List(10, 1, 10, 0, 25, kVerticalBar);
  Run();
  int right = kLeft + 12;
  host().Mouse(kTop + 3, right, 1);  // track cell 2, below the thumb
  host().Pause(1'000'000);
  host().Mouse(kTop + 3, right, 0);
  Drain();
  EXPECT_EQ(Selected(), 11) << "one page down; the thumb jumped past the pointer and stays";
  EXPECT_EQ(Char(kTop + 5, right), kThumb);
}

// The drag goes from the first track cell to the last with the button held, which maps to the last
// line.
TEST_F(ListBoxTest, DraggingTheThumbScrolls) {
  List(10, 1, 10, 0, 40, kVerticalBar);
  Run();
  int right = kLeft + 12;
  host().Mouse(kTop + 2, right, 1);  // on the thumb
  host().Mouse(kTop + 9, right, 1);  // to the end of the track
  host().Mouse(kTop + 9, right, 0);
  Drain();
  EXPECT_EQ(Selected(), 40);
  EXPECT_EQ(Char(kTop + 9, right), kThumb);
  EXPECT_EQ(Char(kTop + 2, right), kTrack);
}

TEST_F(ListBoxTest, DraggingTheHorizontalThumbScrollsByColumns) {
  List(5, 3, 8, 2, 32, kHorizontalBar);
  Run();
  int bottom = kTop + 6;
  host().Mouse(bottom, kLeft + 2, 1);  // on the thumb
  host().Mouse(bottom, kLeft + 16, 1);
  host().Mouse(bottom, kLeft + 16, 0);
  Drain();
  EXPECT_EQ(Selected(), 16) << "half way along the track: (16 - 2) x 32 / 28";
  EXPECT_EQ(ListState(2).first, 6) << "one column scrolled in";
  EXPECT_EQ(Char(bottom, kLeft + 16), kThumb);
  EXPECT_EQ(Char(bottom, kLeft + 2), kTrack);
}

TEST_F(ListBoxTest, DoubleClickChoosesALine) {
  DialogItem& l = List(10, 1, 10, 0, 40);
  l.Text = "L";
  Run();
  host().Click(kTop + 3, kLeft + 4);
  host().Click(kTop + 3, kLeft + 4);
  // Step() overwrites action on each call, so Drain() adds no extra steps here and the loop stops
  // as soon as a result is there.
  Drain(0);
  for (int i = 0; i < 10 && result.empty(); ++i) Step();
  EXPECT_EQ(result, "L");
  EXPECT_EQ(action, DialogStepNotable);
  EXPECT_EQ(Item(2).Value, 3);
}

// The modal call returns only when the dialog has ended, so the keys are queued beforehand and
// Run() is not used. Two Downs take the selection from 1 to 3.
TEST_F(ListBoxTest, EnterInAModalDialogKeepsTheLastSelectedLine) {
  List(10, 1, 10, 0, 40);
  Button(21, 30);
  std::string before = Row(kTop + 2);
  Key(scan::kDown);
  Key(scan::kDown);
  Type("\r");
  action = DialogRunAndClose;
  focus = 2;
  RunDialog(items, lines, action, focus, result);
  EXPECT_EQ(result, "\r");
  EXPECT_EQ(Item(2).Value, 3);
  EXPECT_EQ(Row(kTop + 2), before) << "the screen under the dialog is back";
}

// Link = 2 names the text field as the target. Moving the bar is enough to fill it: no Enter is
// needed, and the mark is left out of the text.
TEST_F(ListBoxTest, PickListFillsItsField) {
  Window(2, 5, 22, 72);
  DialogItem& field = Add(ItemTextField);
  field.Row = 2, field.Col = 3, field.Width = 21, field.MaxLength = 10;
  field.Style = 1, field.ColourA = 112, field.Colour = 113, field.ColourC = 7;
  DialogItem& l = Add(ItemListBox);
  l.Row = 6, l.Col = 3, l.Height = 5, l.Width = 1, l.MaxLength = 20, l.Link = 2;
  l.Extra = 1, l.LastLine = 3, l.Colour = kArea, l.ColourA = kLines, l.ColourC = kBar;
  lines[1] = "first";
  lines[2] = "~second choice";
  lines[3] = "third";
  Button(21, 30);
  Open(3);
  Step();
  Key(scan::kDown);
  Drain();
  EXPECT_EQ(Item(2).Text.Trimmed(), "second choice");
  EXPECT_EQ(Text(4, 8, 20), "second choice       ");
  EXPECT_EQ(Attr(4, 8), 112) << "in the field's ColourA";

  // A picked line longer than the field's maximum is kept whole; the field still edits it.
  std::string longLine = "third, and much longer than ten";
  lines[3] = longLine;
  Key(scan::kDown);
  Key(scan::kTab, kShiftBit);
  Drain();
  ASSERT_EQ(focus, 2);
  EXPECT_EQ(Item(2).Text.Trimmed(), longLine);
  // The text has 31 characters. With one blank after it the view starts at offset 32 - 20 = 12, so
  // the field shows the last 19 characters and the blank.
  EXPECT_EQ(Text(4, 8, 20), (longLine + " ").substr(longLine.size() + 1 - 20));
}

// With a negative Link the lines are comma records, and the list shows field 2. Link -2, -3 and -4
// put field 1, 2 or 3 on the details line with its tilde, while -1 puts all three there.
TEST_F(ListBoxTest, RecordListShowsFieldTwoAndADetailsLine) {
  struct Case {
    int link;
    const char* details;
  } cases[] = {{-1,
                "a b"
                "Name"
                "Long description"},
               {-2, "a~b"},
               {-3, "~Name"},
               {-4, "Long description"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // Resets the items and the count that Add() numbers from, so the list is item 2 again in each
    // case.
    SetUp();
    DialogItem& l = List(5, 1, 10, 0, 2);
    l.Link = int16_t(c.link);
    l.CaptionRow = 12, l.CaptionCol = 3, l.CaptionColour = 127;
    lines[1] = "x,Other,Some text that is long";
    lines[2] = "a~b,~Name,Long description";
    Run();
    EXPECT_EQ(Cell(1, 1, 5, 10), "Other");
    EXPECT_EQ(Cell(2, 1, 5, 10), "Name ");
    EXPECT_EQ(Attr(kTop + 2, kLeft + 2), kMarked);
    Key(scan::kDown);
    Key(scan::kUp);
    Key(scan::kDown);
    Drain();
    std::string details = c.details;
    details.resize(30, ' ');  // blanks over the longer details line of line 1
    EXPECT_EQ(Text(13, 7, 30), details);
    EXPECT_EQ(Attr(13, 7), 127);
    Type("O");
    Drain();
    EXPECT_EQ(Selected(), 1) << "the search looks at the second field";
    TearDown();
  }
}

}  // namespace
}  // namespace velmora
