// Text field editor: entering, scrolling, word moves, limits, Shift and mouse selection.
#include <string>

#include "console/screen.h"
#include "dialogic/polled_dialog.h"

namespace velmora {
namespace {

// Drives a one-line text editor through the dialog engine with queued keys and mouse events, then
// checks three views of the result: the item's stored text, the characters and colours on the
// screen, and the editor's own scroll and cursor. Field builds and opens the dialog; the checks
// come after a Drain, or after the Step that enters the field. Scroll and cursor both count from
// 1, so the cursor's position in the text is scroll + cursor - 1. The expected numbers in the
// scrolling tests rest on that relation.
constexpr int kText = 113, kSelected = 7;

// A window at (5, 5) holding one text field at relative (2, 3) and an OK button. The field's
// text row is screen row 7, its first cell column 8.
class TextFieldTest : public PolledDialogTest {
 protected:
  static constexpr int kRow = 7, kCol = 8;

  // FieldText and the focus checks take the field as item 2 and the button as item 3, so the items
  // must be added in this order. Width is one more than the number of cells that show text: a
  // window of 20 needs Width 21. On return the field has the focus, any text in it is selected and
  // the cursor stands after the last character.
  void Field(const std::string& text, int window, int maxLength) {
    Window(5, 5, 8, 72);
    DialogItem& f = Add(ItemTextField);
    f.Row = 2, f.Col = 3, f.Width = int16_t(window + 1), f.MaxLength = int16_t(maxLength);
    f.Style = 1, f.ColourA = 112, f.Colour = kText, f.ColourC = kSelected;
    f.Text = text;
    Button(7, 30);
    Open();
    Step();  // the field is entered
  }
  std::string FieldText() { return Item(2).Text.Trimmed(); }
  // Turns the screen column into a cell of the window counted from 1: column 8 is cell 1, column
  // 11 is cell 4.
  int CursorCell() { return CursorCol() - kCol + 1; }
  // The cells of the window in the selection colour, as a string of 'x' and '.'.
  std::string Highlight(int cells) {
    std::string marks;
    // Cells past the text count too, so asking for one more than the text holds shows where the
    // selection stops: "abc" gives "xxx.".
    for (int i = 0; i < cells; ++i) marks += Attr(kRow, kCol + i) == kSelected ? 'x' : '.';
    return marks;
  }
  static std::string Digits(int n) {
    std::string text;
    // Position p holds the last digit of p, so Digits(12) is "123456789012" and a character seen
    // on the screen tells which position it came from, to the nearest ten.
    for (int i = 1; i <= n; ++i) text += char('0' + i % 10);
    return text;
  }
};

TEST_F(TextFieldTest, EnteringSelectsAllAndTypingReplacesIt) {
  Field("abc", 20, 40);
  EXPECT_EQ(Text(kRow, kCol, 4), "abc ");
  EXPECT_EQ(Highlight(4), "xxx.");
  EXPECT_EQ(CursorCell(), 4);

  Type("x");
  Drain();
  EXPECT_EQ(FieldText(), "x");
  EXPECT_EQ(Item(2).Extra, 1);
  EXPECT_EQ(Text(kRow, kCol, 4), "x   ");
  EXPECT_EQ(Highlight(4), "....");
  EXPECT_EQ(CursorCell(), 2);
}

TEST_F(TextFieldTest, EndPlacesTheWindowByTheEndRule) {
  // The cursor goes to the place after the last character: 48 + 24 - 1 = 71 for a text of 70. The
  // view goes no further than the place after the maximum length, which caps scroll at maxLength -
  // window + 2. With 80 and 56 that is 26, so the third case stops there and its cursor stands
  // further right, in cell 46.
  struct Case {
    const char* name;
    int window, maxLength, length, scroll, cursor;
  } cases[] = {
      {"short text: from the start", 56, 128, 10, 1, 11},
      {"room left: the end 40 % in", 56, 128, 70, 48, 24},
      {"near the maximum: last place at the edge", 56, 80, 70, 26, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest has already run SetUp for this test and runs TearDown again after it, so both have to
    // bear repeated calls.
    SetUp();
    std::string text = Digits(c.length);
    Field(text, c.window, c.maxLength);
    // Entering has already shown the end; Home takes the view back to the start so that End has to
    // place it anew.
    Key(scan::kHome);
    Key(scan::kEnd);
    Drain();
    EXPECT_EQ(Editor().scroll, c.scroll);
    EXPECT_EQ(Editor().cursor, c.cursor);
    EXPECT_EQ(CursorCell(), c.cursor);
    EXPECT_EQ(Text(kRow, kCol, 5), (text + "     ").substr(c.scroll - 1, 5));
    TearDown();
  }
}

TEST_F(TextFieldTest, TypingStopsAtTheMaximumLength) {
  Field("", 20, 10);
  Type("abcdefghijk");
  Drain();
  EXPECT_EQ(FieldText(), "abcdefghij") << "insert mode refuses the eleventh character";
  Key(scan::kHome);
  Type("X");
  Drain();
  EXPECT_EQ(FieldText(), "abcdefghij") << "nor does it push one out of a full field";

  Key(scan::kIns);  // overtype
  Key(scan::kHome);
  Type("XY");
  // "XY" leaves the cursor on position 3, and seven steps right bring it to 10.
  for (int i = 0; i < 7; ++i) Key(scan::kRight);
  Type("Q");  // position 10, the last allowed
  Type("Z");  // position 11: refused
  Drain();
  EXPECT_EQ(FieldText(), "XYcdefghiQ");
  EXPECT_FALSE(TheDialogEngine().insertMode);
  EXPECT_EQ(CursorCell(), 11) << "the cursor may stand one place past the last character";
}

TEST_F(TextFieldTest, CtrlArrowsMoveOverWords) {
  // The words start at positions 1 and 5, and the place after the text is 8.
  Field("one two", 20, 40);
  Key(scan::kHome);
  Key(scan::kRight);
  Drain();
  EXPECT_EQ(CursorCell(), 2);
  Key(scan::kCtrlRight);
  Drain();
  EXPECT_EQ(CursorCell(), 5) << "the first letter of the second word";
  Key(scan::kCtrlLeft);
  Drain();
  EXPECT_EQ(CursorCell(), 1) << "back to the first letter of the first word";
  Key(scan::kCtrlRight);
  Key(scan::kCtrlRight);
  Drain();
  EXPECT_EQ(CursorCell(), 8) << "from the last word to the end of the text";
}

TEST_F(TextFieldTest, CtrlRightPastTheRightEdgeScrolls) {
  // The target is position 11 in both cases. With room left it lands in cell 4, so scroll is 11 -
  // 4 + 1 = 8. With a maximum of 19 the view goes to its last place, 19 - 10 + 2 = 11, and the
  // target is in cell 1.
  struct Case {
    const char* name;
    int maxLength, scroll, cursor;
  } cases[] = {
      {"the next word 40 % into the window", 60, 8, 4},
      {"near the maximum: its last place at the edge", 19, 11, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Field("aaaa bbbb cccc dddd eeee", 10, c.maxLength);
    Key(scan::kHome);
    Key(scan::kCtrlRight);
    Key(scan::kCtrlRight);  // to the "c" at position 11, past the window of 10
    Drain();
    EXPECT_EQ(Editor().scroll, c.scroll);
    EXPECT_EQ(CursorCell(), c.cursor);
    EXPECT_EQ(Editor().scroll + Editor().cursor - 1, 11);
    TearDown();
  }
}

TEST_F(TextFieldTest, TypingOverASelectionFarRightShowsItSixtyPercentIn) {
  Field(Digits(30), 10, 60);
  Key(scan::kHome);
  for (int i = 0; i < 14; ++i) Key(scan::kRight);
  // The plain moves must be read before Shift goes down, or they could select as well.
  Drain();
  for (int i = 0; i < 3; ++i) Key(scan::kRight, kShiftBit);
  Type("x");
  Drain();
  // Positions 15 to 17 give way to the "x", so the text goes on from index 17. The "x" at position
  // 15 stands in cell 6 of 10, which makes scroll 15 - 6 + 1 = 10, and the cursor follows in cell
  // 7.
  EXPECT_EQ(FieldText(), Digits(14) + "x" + Digits(30).substr(17));
  EXPECT_EQ(Editor().scroll, 10);
  EXPECT_EQ(CursorCell(), 7);
}

TEST_F(TextFieldTest, BackspaceAtAScrolledLeftEdgeScrollsFirst) {
  Field(Digits(30), 10, 40);  // entering shows the end: s 26, c 6
  ASSERT_EQ(Editor().scroll, 26);
  // From position 31 in cell 6, five steps left reach position 26 in cell 1 without scrolling.
  for (int i = 0; i < 5; ++i) Key(scan::kLeft);
  Drain();
  ASSERT_EQ(Editor().scroll, 26);
  ASSERT_EQ(CursorCell(), 1);

  Type("\b");
  Drain();
  EXPECT_EQ(FieldText(), Digits(30)) << "the first Backspace only scrolls";
  // 25 + 2 - 1 is still 26: the view moved, the cursor kept its place in the text, and the
  // character about to go came into sight.
  EXPECT_EQ(Editor().scroll, 25);
  EXPECT_EQ(CursorCell(), 2);
  Type("\b");
  Drain();
  EXPECT_EQ(FieldText(), Digits(24) + Digits(30).substr(25)) << "the second removes character 25";
  EXPECT_EQ(CursorCell(), 1);
  Key(scan::kLeft);
  Drain();
  EXPECT_EQ(Editor().scroll, 24) << "Left at the edge scrolls too";
  EXPECT_EQ(CursorCell(), 1);
}

TEST_F(TextFieldTest, ShiftArrowsSelectAndPlainArrowsDeselect) {
  Field("abcdef", 20, 40);
  // A key waiting behind another shows its Shift already, as on the PC: let each group be read.
  Key(scan::kHome);
  Drain();
  for (int i = 0; i < 3; ++i) Key(scan::kRight, kShiftBit);
  Drain();
  EXPECT_EQ(Highlight(7), "xxx....");
  Key(scan::kLeft);
  Drain();
  EXPECT_EQ(Highlight(7), ".......");

  Key(scan::kEnd);
  Drain();
  Key(scan::kLeft, kShiftBit);
  Key(scan::kLeft, kShiftBit);
  Type("Z");
  Drain();
  EXPECT_EQ(FieldText(), "abcdZ") << "typing replaces a selection made leftwards";
}

TEST_F(TextFieldTest, CtrlPageKeysMoveByAWindow) {
  Field(Digits(60), 10, 80);
  Key(scan::kHome);
  Key(scan::kCtrlPgDn);
  Drain();
  EXPECT_EQ(Editor().scroll, 11);
  Key(scan::kCtrlPgDn);
  // The second page down reaches 21, and this page up returns to 11.
  Key(scan::kCtrlPgUp);
  Drain();
  EXPECT_EQ(Editor().scroll, 11);
  Key(scan::kCtrlPgUp);
  Drain();
  EXPECT_EQ(Editor().scroll, 1);
  EXPECT_EQ(CursorCell(), 1);
}

TEST_F(TextFieldTest, DraggingTheMouseSelects) {
  Field("abcdef", 20, 40);
  host().Mouse(kRow, kCol + 1, 1);  // on "b"
  host().Mouse(kRow, kCol + 4, 1);  // drag to "e"
  host().Mouse(kRow, kCol + 4, 0);
  Drain();
  // The cell under the pointer stays out: pressing on cell 2 and dragging to cell 5 selects cells
  // 2 to 4.
  EXPECT_EQ(Highlight(7), ".xxx...");
  EXPECT_EQ(CursorCell(), 5);
  Type("Z");
  Drain();
  EXPECT_EQ(FieldText(), "aZef");
}

TEST_F(TextFieldTest, ClickingIntoTheFieldPlacesTheCursorWithoutSelecting) {
  Field("abcdef", 20, 40);
  Type("\t");
  Drain();
  ASSERT_EQ(focus, 3);
  host().Mouse(kRow, kCol + 2, 1);  // on "c": this press brings the focus
  host().Mouse(kRow, kCol + 5, 1);
  host().Mouse(kRow, kCol + 5, 0);
  Drain();
  EXPECT_EQ(focus, 2);
  // Had the drag counted, "cde" would be selected and the cursor would stand in cell 6.
  EXPECT_EQ(Highlight(7), ".......") << "the press that entered the field selects nothing";
  EXPECT_EQ(CursorCell(), 3);
  Type("Z");
  Drain();
  EXPECT_EQ(FieldText(), "abZcdef");
}

TEST_F(TextFieldTest, DoubleClickSelectsAWord) {
  Field("one two three", 20, 40);
  host().Click(kRow, kCol + 5);  // inside "two"
  host().Click(kRow, kCol + 5);
  Drain();
  EXPECT_EQ(Highlight(14), "....xxx.......");
  EXPECT_EQ(CursorCell(), 8) << "just after the word";
  Type("2");
  Drain();
  EXPECT_EQ(FieldText(), "one 2 three");
}

TEST_F(TextFieldTest, DraggingPastTheRightEdgeScrolls) {
  Field(Digits(40), 10, 60);
  Key(scan::kHome);
  Drain();
  host().Mouse(kRow, kCol + 2, 1);
  host().Mouse(kRow, kCol + 30, 1);  // beyond the field's right border, held there
  host().Pause(200'000);
  host().Mouse(kRow, kCol + 30, 0);
  Drain();
  // Scroll has only a lower bound, while the selection end is tied to it exactly, so the test does
  // not depend on how many steps the view made during the pause.
  EXPECT_GT(Editor().scroll, 5) << "the view followed the pointer";
  EXPECT_EQ(Editor().end, Editor().scroll + 1) << "the selection end moved with the view";
}

TEST_F(TextFieldTest, LeavingRepaintsTheLineWithoutSelection) {
  Field("abc", 20, 40);
  ASSERT_EQ(Highlight(3), "xxx");
  Type("\t");
  Drain();
  EXPECT_EQ(focus, 3);
  EXPECT_EQ(Highlight(3), "...");
  EXPECT_EQ(Attr(kRow, kCol), kText);
}

TEST_F(TextFieldTest, AControlCharacterNeverReplacesTheSelection) {
  // Ctrl+A, Ctrl+C, LF (Ctrl+Enter in terminals with extended keys), Ctrl+Z and 31: each would
  // break a batch line if it became the answer.
  Field("preset", 20, 40);
  // Each round needs a full selection to start from, which the ASSERT checks; without one, a
  // replacement could not show.
  for (char ch : {'\x01', '\x03', '\n', '\x1a', '\x1f'}) {
    ASSERT_EQ(Highlight(6), "xxxxxx") << int(ch);
    Type(std::string(1, ch));
    Drain();
    EXPECT_EQ(FieldText(), "preset") << int(ch);
    EXPECT_EQ(Text(kRow, kCol, 7), "preset ") << int(ch);
    EXPECT_EQ(focus, 2) << int(ch);
    // Out to the button and back: entering selects the whole text again.
    Type("\t");
    Key(scan::kTab);
    Drain();
  }
}

TEST_F(TextFieldTest, TextInItsOwnBackgroundColourIsDrawnAsBlanks) {
  // The low four bits are the character's colour and the next three the background's; the top bit
  // does not count. So 0xB3 is 3 on 3 and hides its text, while 0x3B is 11 on 3 and shows it.
  struct Case {
    int colour;
    bool hidden;
  } cases[] = {{0x33, true}, {0x44, true}, {0x00, true}, {0xB3, true}, {0x3B, false}};
  for (const Case& c : cases) {
    SetUp();
    // Built by hand because Field fixes the colours. Selected and plain text share one colour
    // here, so both states are covered.
    Window(5, 5, 8, 72);
    DialogItem& f = Add(ItemTextField);
    f.Row = 2, f.Col = 3, f.Width = 21, f.MaxLength = 40;
    f.Style = 1, f.ColourA = 112, f.Colour = int16_t(c.colour), f.ColourC = int16_t(c.colour);
    f.Text = "kept";
    Button(7, 30);
    Open();
    Step();
    EXPECT_EQ(Text(kRow, kCol, 5), c.hidden ? "     " : "kept ") << c.colour;
    // End drops the selection made on entering, so "ab" is added after "kept" instead of replacing
    // it.
    Key(scan::kEnd);
    Type("ab");
    Drain();
    EXPECT_EQ(FieldText(), "keptab") << c.colour;
    EXPECT_EQ(Text(kRow, kCol, 7), c.hidden ? "       " : "keptab ") << c.colour;
    EXPECT_EQ(Attr(kRow, kCol), c.colour) << c.colour;
    EXPECT_EQ(CursorCell(), 7) << c.colour;  // the cursor moves as with visible text
    TearDown();
  }
}

}  // namespace
}  // namespace velmora
