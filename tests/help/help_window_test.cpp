// The help window on screen: a topic's lines in a scrolling list under its title, closed by OK.
#include <string>
#include <vector>

#include "console/mouse.h"
#include "dialogic/dialogic.h"
#include "dialogic/engine.h"
#include "help/autohelp.h"
#include "platform/keys.h"
#include "support/boxes_test.h"
#include "support/temp_drives.h"

namespace velmora {
namespace {

// Runs ShowHelpTopic on an emulated 80 by 25 text screen and checks what the user would see. The
// call returns only when the window is closed, so each test that expects a window first queues a
// WhenIdle callback that copies the screen and then presses Enter. The checks on those copies
// follow after the call. SetUp fills the screen with a known pattern, which makes window cells
// easy to tell from the background and shows whether closing restores each cell.
class HelpWindowTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    // The high byte is the attribute 0x17, the low byte a letter; cell 27 holds 0x1762, a 'b'. As
    // 80 is not a multiple of 26, each row starts two letters further on, so cells restored to the
    // wrong row would show.
    for (int i = 0; i < 80 * 25; ++i) machine().VideoWord(i) = uint16_t(0x1700 | ('a' + i % 26));
    items = std::make_unique<DialogItems>();
  }

  void WriteHelp(const std::vector<std::string>& fileLines) {
    std::string bytes;
    for (const std::string& line : fileLines) bytes += line + "\r\n";
    drives().Write('C', "VELMORA.HLP", bytes);
  }
  // The row holding text, 0 when none does.
  int RowWith(const std::string& text) const {
    // Rows count from 1, which leaves 0 free for "none". The topmost row wins when several hold
    // the text.
    for (int row = 1; row <= 25; ++row)
      if (Row(row).find(text) != std::string::npos) return row;
    return 0;
  }
  std::string Dump() const {
    std::string out;
    // The newline keeps a search in the dump from matching text that runs from the end of one row
    // into the next.
    for (int row = 1; row <= 25; ++row) out += Row(row) + "\n";
    return out;
  }

  std::unique_ptr<DialogItems> items;
  ListLines lines = ListLines(51);
};

TEST_F(HelpWindowTest, ShowsSixteenOfTwentyLinesAndScrollsToTheRest) {
  std::vector<std::string> file = {"%Printing"};
  for (int n = 1; n <= 20; ++n) file.push_back("Printing line " + std::to_string(n));
  file.push_back("###");
  WriteHelp(file);
  std::vector<uint16_t> before;
  for (int i = 0; i < 80 * 25; ++i) before.push_back(machine().VideoWord(i));

  std::string firstPage, lastPage;
  // Queued before the call because ShowHelpTopic does not return while the window is open. The
  // second callback is queued inside the first, after the End key, so its look at the screen comes
  // after the scrolling.
  host().WhenIdle([&] {
    firstPage = Dump();
    host().Key(ExtendedKey(scan::kEnd));
    host().Pause(100'000);  // the list redraws before the next look
    host().WhenIdle([&] {
      lastPage = Dump();
      host().Key(CharKey('\r'));
    });
  });
  EXPECT_EQ(ShowHelpTopic("VELMORA.HLP", "%Printing", *items, lines), HelpFound);

  // First page: the title, lines 1 to 16, the OK button below them.
  EXPECT_NE(firstPage.find("Printing"), std::string::npos);
  for (int n = 1; n <= 16; ++n)
    EXPECT_NE(firstPage.find("Printing line " + std::to_string(n) + " "), std::string::npos)
        << "line " << n << "\n"
        << firstPage;
  EXPECT_EQ(firstPage.find("Printing line 17"), std::string::npos) << firstPage;
  EXPECT_NE(firstPage.find("OK"), std::string::npos) << firstPage;
  // After scrolling to the end, line 20 shows and line 1 has gone.
  EXPECT_NE(lastPage.find("Printing line 20"), std::string::npos) << lastPage;
  EXPECT_EQ(lastPage.find("Printing line 1 "), std::string::npos) << lastPage;

  // Closing restores the screen under the window.
  for (int i = 0; i < 80 * 25; ++i) ASSERT_EQ(machine().VideoWord(i), before[size_t(i)]) << i;
}

TEST_F(HelpWindowTest, TheWindowsColoursAndWidth) {
  WriteHelp({"%Tip", "Hi", "###"});
  std::string screen;
  int titleRow = 0, textRow = 0;
  uint8_t textAttr = 0, titleAttr = 0;
  int left = 0, right = 0;
  host().WhenIdle([&] {
    screen = Dump();
    // The background holds only lower-case letters and no blanks, so neither text can be found
    // outside the window.
    textRow = RowWith("Hi ");
    titleRow = RowWith("Tip");
    if (textRow) {
      // find counts from 0 and columns from 1. From this column the loops walk outwards while the
      // background colour is 7; the filled screen around the window has background 1 and stops
      // them.
      const int col = int(Row(textRow).find("Hi")) + 1;
      textAttr = Attr(textRow, col);
      // The window frame around the text row: its left and right edge cells.
      left = col;
      while (left > 1 && Attr(textRow, left - 1) >> 4 == 7) --left;
      right = col;
      while (right < 80 && Attr(textRow, right + 1) >> 4 == 7) ++right;
    }
    if (titleRow) titleAttr = Attr(titleRow, int(Row(titleRow).find("Tip")) + 1);
    // Sent even when a row was not found, since the window would otherwise stay open and the
    // ASSERT_NE checks below would not be reached.
    host().Key(CharKey('\r'));
  });
  EXPECT_EQ(ShowHelpTopic("VELMORA.HLP", "%Tip", *items, lines), HelpFound);
  ASSERT_NE(textRow, 0) << screen;
  ASSERT_NE(titleRow, 0) << screen;
  EXPECT_LT(titleRow, textRow);
  // Only the three background bits are compared here, while the title below must match its whole
  // attribute: 113 is 0x71.
  EXPECT_EQ(textAttr & 0x70, 0x70) << "black on white text";
  EXPECT_EQ(titleAttr, 113) << screen;
  // 21 columns: a text width of 14 plus 7.
  EXPECT_EQ(right - left + 1, 21) << screen;
}

TEST_F(HelpWindowTest, AMissingTopicShowsNothing) {
  WriteHelp({"%Other", "text"});
  std::vector<uint16_t> before;
  for (int i = 0; i < 80 * 25; ++i) before.push_back(machine().VideoWord(i));
  // No key is queued for these two calls: they must return by themselves, without opening a
  // window.
  EXPECT_EQ(ShowHelpTopic("VELMORA.HLP", "%Missing", *items, lines), HelpNotFound);
  EXPECT_EQ(ShowHelpTopic("NOHELP.HLP", "%Other", *items, lines), HelpNoFile);
  for (int i = 0; i < 80 * 25; ++i) ASSERT_EQ(machine().VideoWord(i), before[size_t(i)]) << i;
}

TEST_F(HelpWindowTest, AnEmptyTopicGetsAWholeListFrame) {
  // The end mark follows the topic line at once, so the list has no lines. The text of the next
  // topic must not be taken instead.
  WriteHelp({"%Empty", "###", "%Next", "text"});
  std::string screen;
  int top = 0, left = 0;
  uint8_t listTop = 0, listInside = 0, listBottom = 0, separatorEdge = 0, separatorLine = 0;
  host().WhenIdle([&] {
    screen = Dump();
    top = RowWith(" Empty ");
    if (top) {
      left = int(Row(top).find('\xDA')) + 1;  // the window's top left corner
      // Going down from the title row: the list's top edge, one blank row, its bottom edge, then
      // the separator. The list's frame stands two columns right of the window's left edge, and
      // its inside starts at the third.
      listTop = Char(top + 1, left + 2);
      listInside = Char(top + 2, left + 3);
      listBottom = Char(top + 3, left + 2);
      separatorEdge = Char(top + 4, left);
      separatorLine = Char(top + 4, left + 2);
    }
    host().Key(CharKey('\r'));
  });
  EXPECT_EQ(ShowHelpTopic("VELMORA.HLP", "%Empty", *items, lines), HelpFound);
  ASSERT_GT(top, 0) << screen;
  EXPECT_EQ(listTop, 0xDA) << screen;
  EXPECT_EQ(listInside, ' ') << screen;
  EXPECT_EQ(listBottom, 0xC0) << "one blank row, then the list's bottom edge\n" << screen;
  // The button's separator comes below the list, not through its bottom edge.
  EXPECT_EQ(separatorEdge, 0xC3) << screen;
  EXPECT_EQ(separatorLine, 0xC4) << screen;
}

TEST_F(HelpWindowTest, NoWindowCanOpenOverTwoOpenDialogs) {
  WriteHelp({"%Topic", "text", "###"});
  // Opens two small dialogs and leaves them open; no key is needed because RunDialog returns after
  // DialogOpen. Their rows are 8 and 14 with a height of 5, so they do not overlap.
  for (int level = 1; level <= 2; ++level) {
    DialogItem& w = (*items)[level][1];
    w.Kind = ItemWindow;
    w.Row = int16_t(2 + 6 * level);
    w.Col = 10;
    w.Height = 5;
    w.Width = 30;
    w.Style = 1;
    w.Colour = w.ColourA = w.ColourB = 112;
    DialogItem& b = (*items)[level][2];
    b.Kind = ItemButton;
    b.Row = 3;
    b.Col = 10;
    b.Caption = "OK";
    b.Text = "OK";
    b.Colour = 112;
    int action = DialogOpen, focus = 2;
    std::string result;
    RunDialog(*items, lines, action, focus, result);
  }
  // Without both levels open the refusals below would prove nothing.
  ASSERT_EQ(DialogLevelOpen(), 2);
  // The topic exists in the file, so this status speaks of the window and not of the search.
  EXPECT_EQ(ShowHelpTopic("VELMORA.HLP", "%Topic", *items, lines), HelpNotShown);
  int action = DialogOpen, focus = 1;
  std::string result;
  // A direct attempt at a third dialog. result starts empty, so the Escape character must have
  // been put there by RunDialog, and the two open dialogs stay open.
  RunDialog(*items, lines, action, focus, result);
  EXPECT_EQ(result, "\x1b") << "a dialog that cannot open reads as cancelled";
  EXPECT_EQ(DialogLevelOpen(), 2);
}

}  // namespace
}  // namespace velmora
