// Opening and closing dialogs: window geometry, shadow, separator, elements, hot letters, restore.
#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace velmora {
namespace {

class DialogDrawingTest : public DialogTest {};

TEST_F(DialogDrawingTest, CentredWindowWithShadowSeparatorAndTitle) {
  DialogItem& w = AddWindow(1, 0, 0, 9, 33);
  w.Extra = 25;
  w.ColourA = -112;
  w.Colour = -113;
  w.ColourB = 116;
  w.Caption = "Title";
  w.CaptionColour = 126;
  AddButton(2, 8, 14, "~OK", "");
  std::vector<uint16_t> before = Screen();
  Open(2);

  // Row 0 centres 9 rows in 25: offset 8; Col 0 centres 33 columns in 80: offset 23.
  EXPECT_EQ(At(1).Row, 9);
  EXPECT_EQ(At(1).Col, 24);
  EXPECT_EQ(Char(9, 24), 0xDA);
  EXPECT_EQ(Char(17, 56), 0xD9);
  EXPECT_EQ(Attr(9, 24), 112);
  EXPECT_EQ(Attr(12, 30), 113);  // interior
  EXPECT_EQ(Text(9, 37, 7), " Title ");
  EXPECT_EQ(Attr(9, 38), 126);

  // The separator two rows above the bottom border, junctions in the frame colour.
  EXPECT_EQ(Text(15, 24, 33), "\xC3" + std::string(31, '\xC4') + "\xB4");
  EXPECT_EQ(Attr(15, 24), 112);
  EXPECT_EQ(Attr(15, 40), 116);
  EXPECT_EQ(Attr(15, 56), 112);

  // Shadow: two columns on the right from one row down, one row at the bottom from two columns
  // in; only the attribute changes.
  for (int row = 10; row <= 18; ++row) {
    for (int col = 57; col <= 58; ++col) {
      EXPECT_EQ(Attr(row, col), 8) << row << "," << col;
      EXPECT_EQ(Char(row, col), before[(row - 1) * 80 + col - 1] & 0xFF);
    }
  }
  for (int col = 26; col <= 57; ++col) EXPECT_EQ(Attr(18, col), 8) << col;
  EXPECT_NE(Attr(18, 25), 8);
  EXPECT_NE(Attr(9, 57), 8);
  EXPECT_NE(Attr(19, 58), 8);

  Close();
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(DialogLevelOpen(), 0);
}

TEST_F(DialogDrawingTest, SeparatorPiecesFollowTheFrameStyle) {
  struct Case {
    int style;
    std::string row;
  } cases[] = {
      {1, "\xC3\xC4\xC4\xC4\xB4"},
      {2, "\xCC\xCD\xCD\xCD\xB9"},
      {3, "\xC6\xCD\xCD\xCD\xB5"},
      {4, "\xC7\xC4\xC4\xC4\xB6"},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    *items = DialogItems();
    DialogItem& w = AddWindow(1, 5, 10, 6, 5);
    w.Style = int16_t(c.style);
    w.Colour = -112;
    AddButton(2, 2, 2, "X", "");
    Open(2);
    EXPECT_EQ(Text(8, 10, 5), c.row) << "style " << c.style;
    Close();
  }
}

TEST_F(DialogDrawingTest, GrowingWindowEndsWithTheSameFrameAsAPlainOne) {
  // Even and odd widths and heights: the animation must finish every edge.
  for (int width : {33, 60}) {
    for (int height : {8, 9}) {
      ResetDialogEngine();
      *items = DialogItems();
      AddWindow(1, 3, 5, height, width);
      AddButton(2, 2, 2, "X", "");
      Open(2);
      std::vector<uint16_t> plain = Screen();
      Close();
      ResetDialogEngine();
      *items = DialogItems();
      AddWindow(1, 3, 5, height, width).Style = -1;
      AddButton(2, 2, 2, "X", "");
      Open(2);
      EXPECT_EQ(Screen(), plain) << width << "x" << height;
      Close();
    }
  }
}

TEST_F(DialogDrawingTest, ShadowOfAFullWidthWindowStopsAtTheScreenEdge) {
  DialogItem& w = AddWindow(1, 0, 0, 9, 80);
  w.ColourA = -112;
  AddButton(2, 8, 10, "~OK", "");
  std::vector<uint16_t> before = Screen();
  Open(2);
  EXPECT_EQ(At(1).Col, 1);
  EXPECT_EQ(Attr(18, 80), 8);
  // Nothing wraps round into the first columns of the rows below the window.
  for (int index : {17 * 80, 17 * 80 + 1, 18 * 80, 18 * 80 + 1})
    EXPECT_EQ(machine().VideoWord(index), before[index]) << index;
  Close();
  EXPECT_EQ(Screen(), before);
}

TEST_F(DialogDrawingTest, ClosingAUsedFormWithEveryKindRestoresEveryCell) {
  DialogItem& w = AddWindow(1, 0, 0, 20, 70);
  w.Style = -2;
  w.ColourA = -112;
  w.Colour = -112;
  w.Caption = "Form";
  AddTextField(2, 2, 12, 30, "text");
  DialogItem& list = At(3);
  list.Kind = ItemListBox;
  list.Row = 2;
  list.Col = 46;
  list.Height = 6;
  list.Width = 1;
  list.MaxLength = 18;
  list.Extra = 0;
  list.LastLine = 19;
  list.Value = 1;
  list.Style = 3;
  list.Colour = 112;
  list.ColourA = 112;
  list.ColourB = 116;
  list.ColourC = 31;
  list.ColourD = 112;
  for (int i = 0; i < 20; ++i) lines[i] = (i % 3 ? "item " : "~marked ") + std::to_string(i);
  DialogItem& box = At(4);
  box.Kind = ItemGroupBox;
  box.Row = 9;
  box.Col = 3;
  box.Height = 4;
  box.Width = 40;
  box.Style = 1;
  box.Caption = "Group";
  AddCheckBox(5, 10, 5, "~Check");
  AddOptionGroup(6, 2, "10,25,11,25");
  AddLabel(7, 10, 29, "~One", 6, 1);
  AddLabel(8, 11, 29, "~Two", 6, 2);
  AddButton(9, 18, 20, "~OK", "", true);
  AddButton(10, 18, 40, "~Cancel", "cancel");
  std::vector<uint16_t> before = Screen();

  Type("typed\t");
  Press(scan::kDown);
  Press(scan::kDown);
  Type("\t ");
  host().WhenIdle([&] {
    host().Key(AltKey('t'));
    host().Pause(100000);  // a click follows a key by more than a poll or two
    host().Click(15, 45);  // inside the window, on no element
    host().WhenIdle([&] { Type(kEsc); });
  });
  EXPECT_EQ(RunModal(1), kEsc);
  EXPECT_EQ(At(2).Text.Trimmed(), "typed");
  EXPECT_EQ(At(5).Value, -1);
  EXPECT_EQ(At(6).Value, 2);
  EXPECT_EQ(Screen(), before);
}

TEST_F(DialogDrawingTest, ButtonLayoutMarkersAndDefault) {
  AddWindow(1, 3, 11, 8, 50);
  AddButton(2, 6, 5, "~OK", "");
  AddButton(3, 6, 20, "  ~Go", "G");
  Open(3);
  // "<" at c, the caption from c + 2, ">" at c + 5 (absolute c = 15).
  EXPECT_EQ(Text(8, 15, 6), "< OK >");
  // Leading blanks widen the button: L = 3, W = 7, ">" at c + 2L + W - 2.
  EXPECT_EQ(Char(8, 30), '<');
  EXPECT_EQ(Text(8, 34, 2), "Go");
  EXPECT_EQ(Char(8, 41), '>');
  // No button was marked: the last one is the default and shows highlighted.
  EXPECT_EQ(At(3).Value, -1);
  EXPECT_EQ(At(2).Value, 0);
  EXPECT_EQ(Attr(8, 30), 127);
  EXPECT_EQ(Attr(8, 15), 116);
  // Hot letters stay in the caption colour until Alt is held.
  EXPECT_EQ(Attr(8, 17), 112);
  EXPECT_EQ(TheDialogEngine().Current().accelerators.ButtonFor('G'), 3);
  Close();
}

TEST_F(DialogDrawingTest, ElementsGetAbsolutePositionsAndTheirMarks) {
  AddWindow(1, 5, 21, 12, 40);
  AddCheckBox(2, 3, 3, "~Sound").Value = -1;
  AddCheckBox(3, 4, 3, "");
  AddOptionGroup(4, 3, "6,3,7,3,8,3");
  AddLabel(5, 6, 7, "~Slow", 4, 1);
  DialogItem& box = At(6);
  box.Kind = ItemGroupBox;
  box.Row = 5;
  box.Col = 2;
  box.Height = 4;
  box.Width = 20;
  box.Style = 1;
  box.ColourB = 113;
  box.Caption = "Speed";
  box.CaptionColour = 126;
  AddButton(7, 11, 30, "~OK", "");
  Open(7);

  EXPECT_EQ(Text(7, 23, 3), "[X]");
  EXPECT_EQ(Attr(7, 24), 113);
  EXPECT_EQ(At(2).CaptionCol, 27);
  EXPECT_EQ(Text(7, 27, 5), "Sound");
  EXPECT_EQ(Text(8, 23, 3), "[ ]");
  // Positions become absolute, Value 0 becomes 1, the first mark is selected.
  EXPECT_EQ(At(4).Text.Trimmed(), "10,23,11,23,12,23");
  EXPECT_EQ(At(4).Value, 1);
  EXPECT_EQ(Text(10, 23, 3), "(\x07)");
  EXPECT_EQ(Text(11, 23, 3), "( )");
  // The group box frame and its centred title.
  EXPECT_EQ(Char(9, 22), 0xDA);
  EXPECT_EQ(Char(13, 42), 0xD9);
  EXPECT_EQ(Text(9, 29, 7), " Speed ");
  EXPECT_EQ(Attr(9, 30), 126);
  // Two captions with S: the slot counts both, in drawing order.
  EXPECT_EQ(TheDialogEngine().Current().hotLetters.Slot(19), "2,2,5");
  Close();
}

TEST_F(DialogDrawingTest, GroupBoxTitleOnlyWhenItFits) {
  AddWindow(1, 2, 2, 10, 30);
  DialogItem& box = At(2);
  box.Kind = ItemGroupBox;
  box.Row = 2;
  box.Col = 2;
  box.Height = 3;
  box.Width = 6;
  box.Style = 1;
  box.Caption = "Long";  // needs a width above 6
  AddButton(3, 8, 3, "~OK", "");
  Open(3);
  EXPECT_EQ(Text(3, 3, 7), "\xDA\xC4\xC4\xC4\xC4\xC4\xBF");
  Close();
}

TEST_F(DialogDrawingTest, AltHeldShowsTheHotLetters) {
  AddWindow(1, 3, 11, 8, 50);
  AddCheckBox(2, 3, 3, "~Sound");
  AddButton(3, 6, 5, "~OK", "");
  AddButton(4, 6, 20, "~Cancel", kEsc);
  host().Key(AltKey('z'));  // no item carries Z: only the repaint happens
  host().Keys(kEsc);
  EXPECT_EQ(RunModal(3, DialogRunOpen), kEsc);
  EXPECT_EQ(Attr(5, 17), 126);  // the S of Sound
  EXPECT_EQ(Attr(5, 18), 112);
  EXPECT_EQ(Attr(8, 17), 126);  // the O of OK
  EXPECT_EQ(Attr(8, 32), 126);  // the C of Cancel
  Close();
}

}  // namespace
}  // namespace velmora
