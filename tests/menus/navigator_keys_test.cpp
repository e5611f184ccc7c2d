// The menu navigator drawn and driven from the keyboard: bar, box, highlight, keys, Alt, help and title lines.
#include <gtest/gtest.h>

#include "menus/menu_geometry.h"
#include "navigator_fixture.h"

namespace velmora {

namespace {

constexpr int kNormal = 112, kHilite = 11, kHot = 113, kHiliteHot = 15, kInactive = 120, kShadow = 8;

class NavigatorKeysTest : public NavigatorTest {
 protected:
  void SetUp() override {
    NavigatorTest::SetUp();
    // Bar: "File" at column 4, "Edit" at 10, "Help" at 16.
    model = MakeMenus({{"File", "Open", "Save", "-", "Quit"},
                       {"Edit", "Copy", "Cut", "Paste", "Clear"},
                       {"Help", "Index"}});
    SetHot(model, 2, 0, 0);
    SetHot(model, 4, 0, 0);
    SetHot(model, 3, 1, 2);  // Paste: "s"
    SetInactive(model, 4, 1);
  }
};

TEST_F(NavigatorKeysTest, DrawsTheBarTheOpenBoxAndItsShadow) {
  Draw();
  EXPECT_EQ(menuState, kMenuContinue);
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(Row(1), "   File  Edit  Help");
  EXPECT_TRUE(AttrRun(1, 3, 8, kHilite));  // the open menu's title with a blank either side
  EXPECT_TRUE(AttrRun(1, 1, 2, kNormal));
  EXPECT_TRUE(AttrRun(1, 9, 80, kNormal));
  // Frame from row 2 to row 7, columns 2 to 9; entries from column 4.
  EXPECT_EQ(Text(2, 2, 8), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(Text(3, 2, 8), "\xB3 Open \xB3");
  EXPECT_EQ(Text(5, 2, 8), "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xB4");  // the separator joins the frame
  EXPECT_EQ(Text(7, 2, 8), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  // Entry 1 highlighted with its hot letter; entry 2 plain with its hot letter.
  EXPECT_EQ(Attr(3, 3), kHilite);
  EXPECT_EQ(Attr(3, 4), kHiliteHot);
  EXPECT_TRUE(AttrRun(3, 5, 8, kHilite));
  EXPECT_EQ(Attr(4, 4), kHot);
  EXPECT_TRUE(AttrRun(4, 5, 8, kNormal));
  EXPECT_EQ(Attr(4, 3), kNormal);
  EXPECT_TRUE(AttrRun(5, 3, 8, kNormal));  // a separator has no hot letter
  // Shadow: two columns right of the frame from its second row, one row below, characters kept.
  for (int r = 3; r <= 8; ++r) {
    EXPECT_EQ(Attr(r, 10), kShadow) << "row " << r;
    EXPECT_EQ(Attr(r, 11), kShadow) << "row " << r;
    EXPECT_EQ(Char(r, 10), PatternAt(r, 10) & 0xFF);
  }
  EXPECT_TRUE(AttrRun(8, 4, 9, kShadow));
  EXPECT_EQ(TheMachine().Cell(2, 10), PatternAt(2, 10));
  EXPECT_EQ(TheMachine().Cell(8, 3), PatternAt(8, 3));
  EXPECT_EQ(TheMachine().Cell(9, 4), PatternAt(9, 4));
}

TEST_F(NavigatorKeysTest, BarTitlesTakeExtraBlanksFromTheirWordAndStopAtTheLastColumn) {
  model = MakeMenus({{"File"}, {"Edit"}, {std::string(70, 'X')}});
  model.HiWords(0, 1) = 3;  // three more blank columns before "Edit"
  DrawMenuBar(model.Titles, model.HiWords);
  EXPECT_EQ(Text(1, 1, 19), "   File     Edit  X");
  EXPECT_EQ(Char(1, 80), 'X');
  EXPECT_EQ(Char(2, 1), PatternAt(2, 1) & 0xFF);  // cut at column 80, not continued below
  Draw();
  menu = 0;
  PressExtended(scan::kRight);
  EXPECT_TRUE(AttrRun(1, 12, 17, kHilite));
  EXPECT_TRUE(AttrRun(1, 3, 11, kNormal));
}

TEST_F(NavigatorKeysTest, LeftAndRightWrapAndPutBackWhatTheBoxCovered) {
  Draw();
  const std::vector<uint16_t> first = Screen();
  PressExtended(scan::kDown);
  PressExtended(scan::kLeft);
  EXPECT_EQ(menu, 2);
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(Text(3, 16, 5), "Index");
  EXPECT_TRUE(AttrRun(1, 15, 20, kHilite));
  EXPECT_TRUE(AttrRun(1, 3, 8, kNormal));
  PressExtended(scan::kRight);
  EXPECT_EQ(menu, 0);
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(Screen(), first);
  PressExtended(scan::kRight);
  PressExtended(scan::kRight);
  PressExtended(scan::kRight);
  EXPECT_EQ(menu, 0);
  EXPECT_EQ(Screen(), first);
  EXPECT_EQ(key, std::string({'\0', char(scan::kRight)}));  // navigation keys come back as read
  EXPECT_EQ(menuState, kMenuContinue);
}

TEST_F(NavigatorKeysTest, LeftAndRightWithASingleMenuKeepTheScreen) {
  model = MakeMenus({{"File", "Open", "Save"}});
  Draw();
  PressExtended(scan::kDown);
  const std::vector<uint16_t> before = Screen();
  PressExtended(scan::kRight);
  EXPECT_EQ(entry, 2);
  EXPECT_EQ(Screen(), before);
  PressExtended(scan::kLeft);
  EXPECT_EQ(Screen(), before);
}

struct MoveCase {
  const char* name;
  std::vector<std::string> entries;
  int from;
  uint8_t scan;
  int to;
};

TEST_F(NavigatorKeysTest, UpDownHomeAndEndWrapAndStepOverSeparators) {
  const std::vector<MoveCase> cases = {
      {"down", {"A", "B", "C"}, 1, scan::kDown, 2},
      {"down wraps", {"A", "B", "C"}, 3, scan::kDown, 1},
      {"up wraps", {"A", "B", "C"}, 1, scan::kUp, 3},
      {"down over a separator", {"A", "-", "C"}, 1, scan::kDown, 3},
      {"up over a separator", {"A", "-", "C"}, 3, scan::kUp, 1},
      {"down wraps past a first separator", {"-", "B", "C"}, 3, scan::kDown, 2},
      {"up from the first entry after a first separator", {"-", "B", "C"}, 2, scan::kUp, 3},
      {"down wraps past a last separator", {"A", "B", "-"}, 2, scan::kDown, 1},
      {"up wraps past a last separator", {"A", "B", "-"}, 1, scan::kUp, 2},
      {"down over two separators", {"A", "-", "-", "D"}, 1, scan::kDown, 4},
      {"up over two separators", {"A", "-", "-", "D"}, 4, scan::kUp, 1},
      {"home", {"A", "B", "C"}, 3, scan::kHome, 1},
      {"end", {"A", "B", "C"}, 1, scan::kEnd, 3},
      {"home on a first separator", {"-", "B", "C"}, 3, scan::kHome, 2},
      {"end on a last separator", {"A", "B", "-"}, 1, scan::kEnd, 2},
  };
  for (const MoveCase& c : cases) {
    Reset(Adapter::Vga);
    std::vector<std::string> menuList = {"Menu"};
    menuList.insert(menuList.end(), c.entries.begin(), c.entries.end());
    model = MakeMenus({menuList});
    Draw();
    entry = c.from;
    Step();
    PressExtended(c.scan);
    EXPECT_EQ(entry, c.to) << c.name;
    EXPECT_EQ(menuState, kMenuContinue) << c.name;
    // The highlight moved with the entry: old row plain, new row highlighted, text untouched.
    EXPECT_EQ(Attr(2 + c.to, 3), kHilite) << c.name;
    EXPECT_EQ(Attr(2 + c.to, 4), kHiliteHot) << c.name;
    EXPECT_EQ(Attr(2 + c.to, 5), kHilite) << c.name;
    if (c.from != c.to) {
      EXPECT_EQ(Attr(2 + c.from, 3), kNormal) << c.name;
    }
    EXPECT_EQ(Text(2 + c.to, 4, 1), c.entries[size_t(c.to - 1)]) << c.name;
  }
}

TEST_F(NavigatorKeysTest, HotLettersMoveToTheNextActiveMatchAndWrap) {
  // Edit: Copy (C), Cut (C), Paste (s), Clear (C, inactive).
  Draw();
  PressExtended(scan::kRight);
  ASSERT_EQ(menu, 1);
  PressChar('c');
  EXPECT_EQ(entry, 2);
  EXPECT_EQ(key, "c");
  PressChar('C');
  EXPECT_EQ(entry, 1);  // the inactive Clear is passed over
  PressChar('s');
  EXPECT_EQ(entry, 3);
  EXPECT_EQ(Attr(5, 12), kHiliteHot);  // the hot letter at its offset, column L + 1 + 2
  EXPECT_EQ(Attr(5, 10), kHilite);
  EXPECT_EQ(Attr(3, 10), kHot);  // Copy again plain, its hot letter marked
  EXPECT_EQ(Attr(3, 11), kNormal);
  PressChar('x');
  EXPECT_EQ(entry, 3);
  EXPECT_EQ(key, "x");
  PressChar('-');
  EXPECT_EQ(entry, 3);
  EXPECT_EQ(menuState, kMenuContinue);
  // The inactive entry shows in its own colour without a hot letter.
  EXPECT_TRUE(AttrRun(6, 10, 14, kInactive));
}

TEST_F(NavigatorKeysTest, AHotLetterOffsetOutsideTheTitleMeansNoHotLetter) {
  model = MakeMenus({{"File", "Open", "Quit"}});
  SetHot(model, 2, 0, 9);  // past the end of "Quit"
  SetHot(model, 1, 0, 255);
  Draw();
  EXPECT_TRUE(AttrRun(3, 3, 8, kHilite));
  EXPECT_TRUE(AttrRun(4, 3, 8, kNormal));
  EXPECT_EQ(Attr(4, 13), PatternAt(4, 13) >> 8);  // the offset's cell is not painted
  PressChar('Q');
  EXPECT_EQ(entry, 1);
  PressExtended(scan::kDown);
  PressChar('O');
  EXPECT_EQ(entry, 2);
}

TEST_F(NavigatorKeysTest, EnterChoosesAnActiveEntryOnlyAndEscFinishes) {
  Draw();
  PressExtended(scan::kRight);
  PressExtended(scan::kEnd);
  ASSERT_EQ(entry, 4);  // Clear, inactive
  EXPECT_EQ(PressChar('\r'), kMenuContinue);
  EXPECT_EQ(key, "");
  EXPECT_EQ(Press(CharKey(27)), kMenuFinished);
  EXPECT_EQ(key, kEscKey);
  EXPECT_EQ(entry, 4);
  host().Key(ExtendedKey(scan::kHome));
  EXPECT_EQ(Step(kMenuFinished), kMenuContinue);  // a finished state on entry draws afresh
  EXPECT_EQ(Row(1), "   File  Edit  Help");
  EXPECT_EQ(PressChar('\r'), kMenuFinished);
  EXPECT_EQ(key, kEnterKey);
  EXPECT_EQ(menu, 1);
  EXPECT_EQ(entry, 1);
}

TEST_F(NavigatorKeysTest, AMenuWithoutEntriesShowsOnlyItsTitleAndChoosesWithEnter) {
  model = MakeMenus({{"File", "Open"}, {"Exit"}});
  Draw();
  PressExtended(scan::kRight);
  ASSERT_EQ(menu, 1);
  EXPECT_TRUE(AttrRun(1, 9, 14, kHilite));
  for (int r = 2; r <= 10; ++r)
    for (int c = 1; c <= 20; ++c) ASSERT_EQ(TheMachine().Cell(r, c), PatternAt(r, c)) << r << "," << c;
  const std::vector<uint16_t> before = Screen();
  for (uint8_t s : {scan::kUp, scan::kDown, scan::kHome, scan::kEnd}) {
    EXPECT_EQ(PressExtended(s), kMenuContinue);
    EXPECT_EQ(key, std::string({'\0', char(s)}));
    EXPECT_EQ(entry, 1);
  }
  PressChar('E');
  EXPECT_EQ(key, "E");
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(PressChar('\r'), kMenuFinished);
  EXPECT_EQ(key, kEnterKey);
  EXPECT_EQ(entry, 1);
}

TEST_F(NavigatorKeysTest, TheRightEdgeRuleMovesTheBoxLeftWithoutARightShadow) {
  model = MakeMenus({{"File", "Open"}, {"Tools", std::string(70, 'w'), "Short"}});
  Draw();
  PressExtended(scan::kRight);
  // Title at column 10: L would be 9, but 9 + 70 + 2 > 80, so L = 8 and the frame ends in 80.
  EXPECT_EQ(Char(2, 7), 0xDA);
  EXPECT_EQ(Char(2, 80), 0xBF);
  EXPECT_EQ(Char(3, 80), 0xB3);
  EXPECT_EQ(Text(3, 9, 70), std::string(70, 'w'));
  EXPECT_EQ(Attr(3, 8), kHilite);
  EXPECT_TRUE(AttrRun(3, 10, 79, kHilite));
  EXPECT_TRUE(AttrRun(1, 9, 15, kHilite));  // the bar title stays where it is
  // No right shadow, and nothing spilling over into the next rows' first columns.
  for (int r = 3; r <= 5; ++r) EXPECT_EQ(Attr(r, 80), kNormal) << r;
  for (int r = 3; r <= 7; ++r) {
    EXPECT_EQ(TheMachine().Cell(r, 1), PatternAt(r, 1)) << r;
    EXPECT_EQ(TheMachine().Cell(r, 2), PatternAt(r, 2)) << r;
  }
  EXPECT_TRUE(AttrRun(6, 9, 80, kShadow));  // the bottom shadow is still drawn
  // Going back restores every cell the wide box and its shadow covered.
  PressExtended(scan::kLeft);
  for (int c = 11; c <= 80; ++c) EXPECT_EQ(TheMachine().Cell(6, c), PatternAt(6, c)) << c;
}

TEST_F(NavigatorKeysTest, AltLetterMovesThenChoosesWhenAltIsReleased) {
  Draw();
  const int64_t pressed = TheMachine().NowMicros();
  Press(AltKey('q'));
  EXPECT_EQ(entry, 4);
  EXPECT_EQ(menuState, kMenuContinue);  // Alt still held: nothing chosen yet
  int calls = 0;
  while (Step() != kMenuFinished && calls < 100) ++calls;
  EXPECT_EQ(menuState, kMenuFinished);
  EXPECT_EQ(key, kEnterKey);
  EXPECT_EQ(entry, 4);
  EXPECT_GE(TheMachine().NowMicros() - pressed, 50'000);  // once the Alt bit has dropped
  // Only once: the next calls report nothing.
  EXPECT_EQ(Step(kMenuContinue), kMenuContinue);
  EXPECT_EQ(key, "");
}

TEST_F(NavigatorKeysTest, AltWithoutAMatchChoosesNothingAndAltDigitsUseTheirKeys) {
  model = MakeMenus({{"File", "1 Open", "2 Save"}});
  Draw();
  Press(AltKey('z'));
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(key, std::string({'\0', char(44)}));  // returned as read
  for (int i = 0; i < 30; ++i) ASSERT_EQ(Step(), kMenuContinue);
  EXPECT_EQ(entry, 1);
  Press(AltKey('2'));
  EXPECT_EQ(entry, 2);
  int calls = 0;
  while (Step() != kMenuFinished && calls < 100) ++calls;
  EXPECT_EQ(key, kEnterKey);
  EXPECT_EQ(entry, 2);
}

TEST_F(NavigatorKeysTest, AltOnAnInactiveEntryIsPassedOver) {
  Draw();
  PressExtended(scan::kRight);
  Press(AltKey('c'));
  EXPECT_EQ(entry, 2);
  Press(AltKey('c'));
  EXPECT_EQ(entry, 1);  // Clear is inactive: back to Copy
  int calls = 0;
  while (Step() != kMenuFinished && calls < 100) ++calls;
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(key, kEnterKey);
}

TEST_F(NavigatorKeysTest, OtherKeysComeBackUnchanged) {
  Draw();
  EXPECT_EQ(Press(CtrlKey('z')), kMenuContinue);
  EXPECT_EQ(key, kOutsideKey);
  PressExtended(scan::kF1);
  EXPECT_EQ(key, std::string({'\0', char(scan::kF1)}));
  PressExtended(scan::kF9);  // F9
  EXPECT_EQ(key, std::string({'\0', char(scan::kF9)}));
  PressChar('\t');
  EXPECT_EQ(key, "\t");
  EXPECT_EQ(Step(), kMenuContinue);
  EXPECT_EQ(key, "");
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(menu, 0);
}

TEST_F(NavigatorKeysTest, TheCallerMayMoveTheHighlightBetweenCalls) {
  Draw();
  entry = 4;
  Step();
  EXPECT_EQ(Attr(6, 4), kHiliteHot);
  EXPECT_EQ(Attr(6, 5), kHilite);
  EXPECT_EQ(Attr(3, 5), kNormal);
  entry = 9;  // beyond the entries (a resume from an older file): back to the first
  Step();
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(Attr(3, 5), kHilite);
  EXPECT_EQ(Attr(6, 5), kNormal);
  for (int r = 9; r <= 12; ++r) EXPECT_EQ(TheMachine().Cell(r, 5), PatternAt(r, 5));
  menu = 2;
  entry = 2;
  Step();
  EXPECT_EQ(Text(3, 16, 5), "Index");
  EXPECT_EQ(entry, 1);  // another menu opens on its first entry
  EXPECT_EQ(Attr(3, 15), kHilite);
  EXPECT_EQ(Attr(3, 16), kHiliteHot);
  for (int r = 4; r <= 8; ++r) EXPECT_EQ(TheMachine().Cell(r, 5), PatternAt(r, 5)) << r;
  menu = 7;  // no such menu
  Step();
  EXPECT_EQ(menu, 0);
}

TEST_F(NavigatorKeysTest, HelpLineShowsTheEntrysTextOrTheDefault) {
  settings().HelpLines = -1;
  model.HelpTexts(2, 0) = std::string(10, ' ') + "Save the file" + std::string(56, ' ') + "|";  // 80
  model.HelpTexts(4, 0) = std::string(33, ' ') + "Leave" + std::string(41, ' ');             // 79
  Draw();
  const std::string fallback =
      std::string(16, ' ') + "Press [ENTER] or Click with Mouse to Select" + std::string(21, ' ');
  EXPECT_EQ(Text(25, 1, 80), fallback);
  EXPECT_TRUE(AttrRun(25, 1, 80, kHilite));  // ColourHelpLine
  PressExtended(scan::kDown);
  EXPECT_EQ(Text(25, 1, 80), model.HelpTexts(2, 0));
  PressExtended(scan::kDown);
  EXPECT_EQ(Text(25, 1, 80), model.HelpTexts(4, 0) + " ");  // no stale "|" in column 80
  PressChar('s');
  EXPECT_EQ(Text(25, 1, 80), model.HelpTexts(2, 0));
  PressExtended(scan::kRight);
  EXPECT_EQ(Text(25, 1, 80), fallback);
}

TEST_F(NavigatorKeysTest, NoHelpLineWhenTheyAreOff) {
  Draw();
  PressExtended(scan::kDown);
  EXPECT_EQ(TheMachine().Cell(25, 20), PatternAt(25, 20));
}

TEST_F(NavigatorKeysTest, TitleLineTakesRowOneAndTheBannerWhenBlank) {
  settings().TitleBar = -1;
  titleLine = "   ";
  Draw();
  ASSERT_EQ(titleLine.size(), 80u);
  EXPECT_NE(titleLine.find("Velmora v2.40"), std::string::npos);
  const size_t first = titleLine.find_first_not_of(' ');
  const size_t length = titleLine.find_last_not_of(' ') + 1 - first;
  EXPECT_EQ(first, (80 - length) / 2);  // centred, the odd blank on the right
  EXPECT_EQ(Text(1, 1, 80), titleLine);
  EXPECT_TRUE(AttrRun(1, 1, 80, 15));  // ColourTitleLine
  // The bar moves to row 2 and the box below it.
  EXPECT_EQ(Row(2), "   File  Edit  Help");
  EXPECT_TRUE(AttrRun(2, 3, 8, kHilite));
  EXPECT_EQ(Text(4, 2, 8), "\xB3 Open \xB3");
  EXPECT_EQ(Attr(4, 4), kHiliteHot);
  EXPECT_EQ(Attr(9, 10), kShadow);

  titleLine = "Highlight Option, Press [ENTER] or Click with Mouse to Select";
  Draw();
  EXPECT_EQ(titleLine.size(), 61u);  // kept as given
  EXPECT_EQ(Text(1, 1, 80), titleLine + std::string(19, ' '));
}

TEST(MenuGeometry, KeyLetterTableAndMouseDivisor) {
  EXPECT_EQ(KeyLetter(16), 'Q');
  EXPECT_EQ(KeyLetter(30), 'A');
  EXPECT_EQ(KeyLetter(44), 'Z');
  EXPECT_EQ(KeyLetter(50), 'M');
  EXPECT_EQ(KeyLetter(1), '1');
  EXPECT_EQ(KeyLetter(10), '0');
  EXPECT_EQ(KeyLetter(12), ' ');
  EXPECT_EQ(KeyLetter(51), -1);
  EXPECT_EQ(KeyLetter(0), -1);
  struct {
    int rows, dos, divisor;
  } cases[] = {{25, 622, 8}, {50, 622, 8}, {43, 1000, 8}, {50, 999, 8}, {50, 1000, 7}, {44, 2000, 7}};
  for (auto c : cases) EXPECT_EQ(MouseRowDivisor(c.rows, c.dos), c.divisor) << c.rows << " rows, DOS " << c.dos;
}

}  // namespace

}  // namespace velmora
