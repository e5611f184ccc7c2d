// The menu navigator driven by the mouse: press, drag and release on entries, on the bar and outside.
#include <gtest/gtest.h>

#include "console/screen.h"
#include "navigator_fixture.h"

namespace velmora {

namespace {

constexpr int kNormal = 112, kHilite = 11, kHot = 113;
// One bit for each button, so a combined press is an OR: kLeft | kRight is 3.
constexpr uint8_t kLeft = 1, kRight = 2, kMiddle = 4;

// Starts every test with the File box open and its first entry highlighted. Entry n of an open box
// lies on screen row 2 + n, which is how the tests turn a clicked row into an expected entry.
class NavigatorMouseTest : public NavigatorTest {
 protected:
  // WhatAReleaseMeans also calls this once per table row, so it has to put back whatever an
  // earlier case changed.
  void SetUp() override {
    NavigatorTest::SetUp();
    // File's box: interior columns 3 to 8, entries on rows 3 to 6; Edit at 10, Help at 16.
    model = MakeMenus({{"File", "Open", "Save", "-", "Quit"},
                       {"Edit", "Copy", "Cut", "Paste"},
                       {"Help", "Index"},
                       {"Exit"}});
    SetInactive(model, 2, 1);  // Cut
    // The fixture's members outlive a repeated SetUp, so both are cleared before drawing. Entry 0
    // is no real entry; Draw brings it back as 1.
    menu = 0;
    entry = 0;
    Draw();
  }
};

TEST_F(NavigatorMouseTest, PressDragAndReleaseChooseTheEntryUnderTheRelease) {
  // Row 4 is 2 + 2, hence entry 2. While the button is held the highlight follows the pointer, but
  // the key stays empty and the state stays kMenuContinue.
  EXPECT_EQ(Mouse(4, 5, kLeft), kMenuContinue);
  EXPECT_EQ(entry, 2);
  EXPECT_EQ(key, "");
  EXPECT_EQ(Attr(4, 3), kHilite);
  EXPECT_EQ(Attr(3, 3), kNormal);
  EXPECT_EQ(Mouse(6, 8, kLeft), kMenuContinue);  // the highlight bar's last column still counts
  EXPECT_EQ(entry, 4);
  EXPECT_EQ(Attr(6, 3), kHilite);
  EXPECT_EQ(Attr(4, 3), kNormal);
  EXPECT_EQ(Mouse(6, 6, 0), kMenuFinished);
  EXPECT_EQ(key, kEnterKey);
  EXPECT_EQ(entry, 4);
  EXPECT_EQ(mouseRow, 6);
  EXPECT_EQ(mouseCol, 6);
}

TEST_F(NavigatorMouseTest, AReleaseOnAnotherEntryWithoutADragReportChoosesThatEntry) {
  // The press selects entry 1. The release arrives four rows' worth of pointer travel later in
  // effect, on row 6, and that position decides.
  Mouse(3, 5, kLeft);
  EXPECT_EQ(Mouse(6, 5, 0), kMenuFinished);
  EXPECT_EQ(entry, 4);
  EXPECT_EQ(key, kEnterKey);
}

// The state, key and entry are those expected after the release. The entry can differ from the one
// under the release, since a release off the entries leaves the highlight where the press put it.
struct ReleaseCase {
  const char* name;
  int pressRow, pressCol, releaseRow, releaseCol;
  int state;
  std::string key;
  int entry;
};

TEST_F(NavigatorMouseTest, WhatAReleaseMeans) {
  // An empty key means the release was swallowed; kOutsideKey tells the caller it fell outside,
  // with the menu still running. A press at 20, 40 or on the separator selects nothing, so entry 1
  // from SetUp remains.
  const std::vector<ReleaseCase> cases = {
      {"on the entry pressed", 4, 4, 4, 7, kMenuFinished, kEnterKey, 2},
      {"outside the box and the bar", 4, 5, 20, 40, kMenuContinue, kOutsideKey, 2},
      {"on the key line", 20, 40, 25, 3, kMenuContinue, kOutsideKey, 1},
      {"on the box margin", 4, 5, 4, 3, kMenuContinue, kOutsideKey, 2},
      {"on the frame", 4, 5, 7, 5, kMenuContinue, kOutsideKey, 2},
      {"on the separator", 4, 5, 5, 5, kMenuContinue, "", 2},
      {"press on the separator", 5, 5, 5, 5, kMenuContinue, "", 1},
      {"press on the separator, release on an entry", 5, 5, 6, 5, kMenuContinue, "", 1},
      {"on the bar of a menu with entries", 4, 5, 1, 5, kMenuContinue, "", 2},
      {"on a blank part of the bar", 4, 5, 1, 50, kMenuContinue, "", 2},
  };
  for (const ReleaseCase& c : cases) {
    SetUp();
    Mouse(c.pressRow, c.pressCol, kLeft);
    EXPECT_EQ(Mouse(c.releaseRow, c.releaseCol, 0), c.state) << c.name;
    EXPECT_EQ(key, c.key) << c.name;
    EXPECT_EQ(entry, c.entry) << c.name;
    EXPECT_EQ(menu, 0) << c.name;
    EXPECT_EQ(mouseRow, c.releaseRow) << c.name;
    EXPECT_EQ(mouseCol, c.releaseCol) << c.name;
    // For entry 2 this is row 4, and column 3 is the blank before the text, which belongs to the
    // highlight bar.
    EXPECT_EQ(Attr(2 + c.entry, 3), kHilite) << c.name;
    // Nothing more happens until the next press.
    EXPECT_EQ(Step(), kMenuContinue) << c.name;
    EXPECT_EQ(key, "") << c.name;
  }
}

TEST_F(NavigatorMouseTest, AReleaseOnAnInactiveEntryChoosesNothing) {
  // Changing the menu between calls makes the next Step open Edit on its first entry.
  menu = 1;
  Step();
  Mouse(3, 11, kLeft);
  EXPECT_EQ(Mouse(4, 11, 0), kMenuContinue);
  EXPECT_EQ(key, "");
  // The highlight does move to Cut, although it cannot be chosen.
  EXPECT_EQ(entry, 2);
}

TEST_F(NavigatorMouseTest, DraggingAlongTheBarOpensEachMenuItCrosses) {
  Mouse(1, 5, kLeft);
  EXPECT_EQ(menu, 0);
  Mouse(1, 9, kLeft);  // the blank just before "Edit" belongs to its title area
  EXPECT_EQ(menu, 1);
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(Text(3, 10, 4), "Copy");
  EXPECT_EQ(Attr(3, 9), kNormal);  // no highlight while the button is held
  EXPECT_EQ(Attr(3, 10), kHot);
  EXPECT_EQ(Attr(1, 9), kHilite);
  // Column 20 is the last of Help's title area, 15 to 20; Exit's begins at 21.
  Mouse(1, 20, kLeft);
  EXPECT_EQ(menu, 2);
  EXPECT_EQ(Text(3, 16, 5), "Index");
  EXPECT_TRUE(AttrRun(1, 3, 14, kNormal));
  EXPECT_EQ(Mouse(1, 18, 0), kMenuContinue);  // released on a bar title: the highlight returns
  EXPECT_EQ(key, "");
  EXPECT_EQ(Attr(3, 15), kHilite);
  // Everything the File and Edit boxes covered is back.
  for (int r = 2; r <= 8; ++r)
    for (int c = 1; c <= 13; ++c) ASSERT_EQ(TheMachine().Cell(r, c), PatternAt(r, c)) << r << "," << c;
}

TEST_F(NavigatorMouseTest, DraggingFromTheBarIntoTheBoxHighlightsAnEntry) {
  // Column 11 lies in Edit's title area, 9 to 14, so the press opens that menu. Row 5 is then its
  // entry 3, Paste.
  Mouse(1, 11, kLeft);
  Mouse(5, 12, kLeft);
  EXPECT_EQ(menu, 1);
  EXPECT_EQ(entry, 3);
  EXPECT_EQ(Mouse(5, 12, 0), kMenuFinished);
  EXPECT_EQ(entry, 3);
}

TEST_F(NavigatorMouseTest, AReleaseOnTheTitleOfAMenuWithoutEntriesChoosesIt) {
  // Exit's title area runs from column 21 to 26. With no entries to click, the title itself is the
  // choice, reported as entry 1.
  Mouse(1, 23, kLeft);
  EXPECT_EQ(menu, 3);
  EXPECT_EQ(Mouse(1, 24, 0), kMenuFinished);
  EXPECT_EQ(key, kEnterKey);
  EXPECT_EQ(entry, 1);
  // Beside the title on the bar, the same release chooses nothing.
  Step(kMenuDrawAfresh);
  // Exit is still the current menu, so this shows that the release must lie on the title and not
  // just on the bar row.
  Mouse(1, 60, kLeft);
  EXPECT_EQ(Mouse(1, 60, 0), kMenuContinue);
  EXPECT_EQ(key, "");
}

TEST_F(NavigatorMouseTest, OnlyTheLeftButtonActsAndNeverTogetherWithAnother) {
  // Row 6 holds Quit, which a left press would have made entry 4.
  Mouse(6, 5, kRight);
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(Mouse(6, 5, 0), kMenuContinue);
  EXPECT_EQ(key, "");
  Mouse(6, 5, kMiddle);
  Mouse(6, 5, 0);
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(key, "");
  Mouse(6, 5, kLeft | kRight);
  EXPECT_EQ(entry, 1);
  // Left alone would open Edit here.
  Mouse(1, 11, kLeft | kRight);
  EXPECT_EQ(menu, 0);
  EXPECT_EQ(Mouse(1, 11, 0), kMenuContinue);
  EXPECT_EQ(key, "");
  EXPECT_EQ(Attr(3, 3), kHilite);
}

TEST_F(NavigatorMouseTest, ThePointerCellComesBackOnEveryCall) {
  Mouse(12, 30, 0);
  EXPECT_EQ(mouseRow, 12);
  EXPECT_EQ(mouseCol, 30);
  EXPECT_EQ(key, "");
  // No mouse event is queued for this call, so the last position has to stand.
  Step();
  EXPECT_EQ(mouseRow, 12);
  EXPECT_EQ(mouseCol, 30);
}

TEST_F(NavigatorMouseTest, OnFiftyRowsTheMouseIsConfinedToThemAndRowsAreEightUnitsHigh) {
  SetTextMode(50);
  // The navigator gets its row count from this member, so it has to match the text mode set above
  // before the menu is drawn.
  screenRows = 50;
  std::vector<std::string> entries = {"Long"};
  for (int k = 1; k <= 44; ++k) entries.push_back("Entry " + std::to_string(k));
  // MakeMenus allows 19 entries by default, too few for this list of 44.
  model = MakeMenus({entries}, 44);
  Step(kMenuDrawAfresh);
  // DOS 6.22: y / 8 + 1, so row 45 is entry 43.
  Mouse(45, 6, kLeft);
  EXPECT_EQ(entry, 43);
  EXPECT_EQ(Attr(45, 3), kHilite);
  // The 44 entries end on row 46 and the frame on row 47, so row 50 is outside the box.
  EXPECT_EQ(Mouse(50, 70, 0), kMenuContinue);
  EXPECT_EQ(key, kOutsideKey);
  EXPECT_EQ(mouseRow, 50);
  EXPECT_EQ(mouseCol, 70);
}

TEST_F(NavigatorMouseTest, WithoutAMouseClicksDoNothing) {
  Reset(Adapter::Vga);  // a fresh machine whose mouse was never reset: no driver in use
  Step(kMenuDrawAfresh);
  // Row 4 is Save, so entry would become 2 if the click were noticed. Several steps follow to give
  // both press and release time to show up.
  host().Click(4, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Step(), kMenuContinue);
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(key, "");
  EXPECT_EQ(mouseRow, 1);
  EXPECT_EQ(mouseCol, 1);
}

}  // namespace

}  // namespace velmora
