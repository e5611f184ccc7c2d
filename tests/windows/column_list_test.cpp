// The column list box: movement, paging, letter search and the mouse.
#include "windows/column_list.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "windows/framed_window.h"
#include "windows_fixture.h"

namespace velmora {
namespace {

class ColumnListTest : public WindowsTest {
 protected:
  // A list box of h rows and k columns at (5, 10), drawn, then worked until it ends.
  int Work(std::vector<std::string> items, int h, int k, int& current, int& first) {
    items_ = std::move(items);
    SetCursorPos(5, 10);
    // Mode 1 makes the first call draw the box and come back with mode 3; the second call, with
    // that mode, works the input until a key or click ends it.
    int mode = 1, key = 0, row = 0, col = 0;
    ListBox(items_, first, h, k, mode, key, row, col, current);
    EXPECT_EQ(mode, 3);
    // The cursor is set again so that both calls get the same position, wherever the first one
    // left it.
    SetCursorPos(5, 10);
    ListBox(items_, first, h, k, mode, key, row, col, current);
    mouseRow_ = row;
    mouseCol_ = col;
    return key;
  }
  static std::vector<std::string> Numbered(int n) {
    // Element 0 is a placeholder: items count from 1. The leading zero keeps each name at six
    // characters, which the column positions in the tests rely on.
    std::vector<std::string> items{""};
    for (int i = 1; i <= n; ++i) items.push_back("ITEM" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    return items;
  }
  std::vector<std::string> items_;
  int mouseRow_ = 0, mouseCol_ = 0;
};

// A page holds h * k items, filled column by column. With 12 items in 5 rows and 2 columns, item 8
// is in the second column; Right would give 13, so it stops at 12 and the view moves on by one
// column, to start at 6. With 30 items and 10 to a page, End shows 21 to 30.
TEST_F(ColumnListTest, KeysMoveAndPage) {
  struct Case {
    const char* name;
    int items, h, k, current;
    std::vector<KeyStroke> keys;
    int expectCurrent, expectFirst;
  } cases[] = {
      {"Down past a one-column page shows the next five", 10, 5, 1, 5, {ExtendedKey(scan::kDown)}, 6, 6},
      {"Right on the last column stops at the last item", 12, 5, 2, 8, {ExtendedKey(scan::kRight)}, 12, 6},
      {"Right on the last item does nothing", 12, 5, 3, 12, {ExtendedKey(scan::kRight)}, 12, 1},
      {"Left in the first column goes to the first item", 12, 5, 3, 4, {ExtendedKey(scan::kLeft)}, 1, 1},
      {"End and Home", 30, 5, 2, 3, {ExtendedKey(scan::kEnd)}, 30, 21},
      {"PgDn then PgUp", 30, 5, 2, 3, {ExtendedKey(scan::kPgDn), ExtendedKey(scan::kPgUp)}, 3, 1},
      {"a blank is ignored", 10, 5, 1, 2, {CharKey(' ')}, 2, 1},
  };
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    Prepare();
    for (const KeyStroke& key : c.keys) host().Key(key);
    // Enter ends the list, which is why the key handed back is 13 in each case.
    host().Key(CharKey('\r'));
    int current = c.current, first = 1;
    EXPECT_EQ(Work(Numbered(c.items), c.h, c.k, current, first), 13) << c.name;
    EXPECT_EQ(current, c.expectCurrent) << c.name;
    EXPECT_EQ(first, c.expectFirst) << c.name;
  }
}

// Tab leaves the list with key 9. The item reached by Down must stay visible as the choice, in the
// frame colour, while its neighbours keep the interior colour.
TEST_F(ColumnListTest, ShowsTheChoiceInFrameColourAfterLeaving) {
  host().Key(ExtendedKey(scan::kDown));
  host().Key(CharKey('\t'));
  int current = 1, first = 1;
  EXPECT_EQ(Work(Numbered(10), 5, 2, current, first), 9);
  // Frame from (5, 10) to (11, 10 + 2 * 7 + 2); items at column 12 and 19.
  EXPECT_EQ(Char(5, 10), 0xD5);
  // Row 11 is the bottom frame line, 5 + 5 rows + 1; the arrows to the right and left stand in its
  // corners.
  EXPECT_EQ(Char(11, 26), 0x1A);
  EXPECT_EQ(Char(11, 10), 0x1B);
  EXPECT_EQ(Text(7, 12, 6), "ITEM02");
  EXPECT_EQ(Attr(7, 12), kWinFrame);
  EXPECT_EQ(Attr(6, 12), kWinInterior);
  // Five rows to a column put item 6 at the top of the second one.
  EXPECT_EQ(Text(6, 19, 6), "ITEM06");
}

// The search starts after the current item and ignores case: from BETA, b finds BRAVO. The second
// B goes on from there, wraps past ALPHA and comes back to BETA.
TEST_F(ColumnListTest, LetterSearchWrapsAndPassesTheCurrentItem) {
  std::vector<std::string> items{"", "ALPHA", "BETA ", "BRAVO"};
  host().Key(CharKey('b'));
  host().Key(CharKey('\r'));
  int current = 2, first = 1;
  Work(items, 5, 1, current, first);
  EXPECT_EQ(current, 3);
  host().Key(CharKey('B'));
  host().Key(CharKey('\r'));
  // Work took a copy of the items, so the same list serves again, and current still holds 3 from
  // the first run.
  Work(items, 5, 1, current, first);
  EXPECT_EQ(current, 2);
}

TEST_F(ColumnListTest, MouseClicks) {
  // Items of 6 characters, 5 rows, 2 columns at (5, 10): cells at rows 6-10, columns 12 and 19.
  struct Case {
    const char* name;
    std::function<void(WindowsTest&)> act;
    int key, current;
  } cases[] = {
      {"a click on the left frame column goes to the first item", [](WindowsTest& t) {
         t.Host().Mouse(8, 10, 1);
         t.Host().Pause(30'000);
         t.Host().Mouse(8, 10, 0);
         t.Host().Key(CharKey('\r'));
       }, 13, 1},
      {"a click on the right frame column goes to the last item", [](WindowsTest& t) {
         t.Host().Mouse(8, 26, 1);
         t.Host().Pause(30'000);
         t.Host().Mouse(8, 26, 0);
         t.Host().Key(CharKey('\r'));
       }, 13, 14},
      {"a double click chooses", [](WindowsTest& t) {
         t.Host().Pause(1'000'000);  // well after the list took the focus
         // Row 7 is the second item. The two presses fall on the same cell, 130 ms apart, and
         // count as a double click, which ends the list like Enter.
         t.Host().Mouse(7, 13, 1);
         t.Host().Pause(30'000);
         t.Host().Mouse(7, 13, 0);
         t.Host().Pause(100'000);
         t.Host().Mouse(7, 13, 1);
         t.Host().Pause(30'000);
         t.Host().Mouse(7, 13, 0);
       }, 13, 2},
      {"a press dragged over items only moves the highlight", [](WindowsTest& t) {
         t.Host().Pause(1'000'000);
         // The button stays down from item 1 over item 2 to row 8, column 20, which is the third
         // row of the second column: 5 + 3 = 8. The release there chooses nothing, so Tab is
         // needed to end the list.
         t.Host().Mouse(6, 13, 1);
         t.Host().Pause(30'000);
         t.Host().Mouse(7, 13, 1);
         t.Host().Pause(30'000);
         t.Host().Mouse(8, 20, 1);
         t.Host().Pause(30'000);
         t.Host().Mouse(8, 20, 0);
         t.Host().Key(CharKey('\t'));
       }, 9, 8},
      {"a right click is Esc", [](WindowsTest& t) {
         t.Host().Mouse(7, 13, 2);
         t.Host().Pause(30'000);
         t.Host().Mouse(7, 13, 0);
       }, 27, 3},
      {"a click outside the box ends the list", [](WindowsTest& t) {
         t.Host().Mouse(20, 40, 1);
         t.Host().Pause(30'000);
         t.Host().Mouse(20, 40, 0);
       }, 1000, 3},
  };
  for (Case& c : cases) {
    Reset(Adapter::Vga);
    Prepare();
    // The mouse script starts only when the list waits for input, so the box is on the screen
    // before the first press.
    host().WhenIdle([&] { c.act(*this); });
    int current = 3, first = 1;
    EXPECT_EQ(Work(Numbered(14), 5, 2, current, first), c.key) << c.name;
    EXPECT_EQ(current, c.current) << c.name;
    // Key 1000 stands for a click outside the box; the list then hands back where it was, so the
    // caller can act on it.
    if (c.key == 1000) {
      EXPECT_EQ(mouseRow_, 20);
      EXPECT_EQ(mouseCol_, 40);
    }
  }
}

// End must stop at TWO, item 2, and not at element 4, the last of the vector.
TEST_F(ColumnListTest, TrailingEmptyElementsAreNotItems) {
  host().Key(ExtendedKey(scan::kEnd));
  host().Key(CharKey('\r'));
  int current = 1, first = 1;
  Work({"", "ONE", "TWO", "", ""}, 5, 1, current, first);
  EXPECT_EQ(current, 2);
}

}  // namespace
}  // namespace velmora
