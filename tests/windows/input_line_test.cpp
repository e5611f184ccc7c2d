// The input line: editing on the screen cells, the name field's prompt and first-key rule.
#include "windows/input_line.h"

#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "console/screen.h"
#include "windows/framed_window.h"
#include "windows_fixture.h"

namespace velmora {
namespace {

// Feeds keys and clicks to the input line and checks the text, the key that ended editing and the
// screen cells. EditField works on a field of fixed width, so results keep their trailing blanks,
// and it reports through its reference arguments. FileNameEntry adds a prompt on row 25 and lets
// the first typed character replace the old text. Its input comes from idle hooks, because the
// prompt can only be seen while it waits.
class InputLineTest : public WindowsTest {};

TEST_F(InputLineTest, EditFieldKeys) {
  struct Case {
    const char* name;
    std::string text;
    // Added to column 10, where the field starts. With offset 2 in "ABCD", Backspace removes the B
    // and pulls the rest left, giving "ACD " with a blank filling the end.
    int cursor;  // column offset where editing starts
    std::vector<KeyStroke> keys;
    int numeric;
    std::string expectText;
    int expectKey;
  } cases[] = {
      {"typing in the last cell ends editing with that character", "ABC", 2, {CharKey('x')}, 0, "ABx", 'x'},
      {"Backspace in the first column ends with 8 and changes nothing", "ABC", 0, {CharKey(8)}, 0, "ABC", 8},
      {"Backspace elsewhere deletes to the left", "ABCD", 2, {CharKey(8), CharKey('\r')}, 0, "ACD ", 13},
      {"Alt+C blanks the field", "ABC ", 1, {AltKey('c'), CharKey('z'), CharKey('\r')}, 0, "z   ", 13},
      {"Alt+R brings back the text as passed in", "ABC ", 0,
       {CharKey('x'), CharKey('y'), AltKey('r'), CharKey('\r')}, 0, "ABC ", 13},
      {"numeric only ignores letters but E", "    ", 0, {CharKey('a'), CharKey('1'), CharKey('E'), CharKey('\r')}, 1,
       "1E  ", 13},
      {"Del pulls the rest left", "ABCD", 1, {ExtendedKey(scan::kDel), CharKey('\r')}, 0, "ACD ", 13},
      {"Left in the first column ends with -75", "AB", 0, {ExtendedKey(scan::kLeft)}, 0, "AB", -75},
      {"an extended key ends with minus its scan code", "AB", 0, {ExtendedKey(scan::kUp)}, 0, "AB", -72},
      {"End then type appends", "AB  ", 0, {ExtendedKey(scan::kEnd), CharKey('c'), CharKey('\r')}, 0, "ABc ", 13},
  };
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    Prepare();
    for (const KeyStroke& key : c.keys) host().Key(key);
    // EditField takes its mode from the cursor's height on entry, so the shape must be set before
    // each call.
    SetCursorShape(6, 7);  // overwrite mode
    std::string text = c.text;
    // These are declared afresh for each case because EditField writes to them. A click, for one,
    // replaces row and col.
    int length = 0, key = 0, row = 5, col = 10, cursor = 10 + c.cursor;
    EditField(text, length, key, c.numeric, 0, 0x70, 0x1F, row, col, cursor);
    EXPECT_EQ(text, c.expectText) << c.name;
    EXPECT_EQ(key, c.expectKey) << c.name;
    EXPECT_EQ(Text(5, 10, int(text.size())), c.expectText) << c.name;
    EXPECT_EQ(Attr(5, 10), 0x70) << c.name;
  }
}

TEST_F(InputLineTest, InsertModeComesFromATallCursorAndDropsTheLastCharacter) {
  SetCursorShape(3, 7);
  host().Key(CharKey('X'));
  host().Key(CharKey('\r'));
  std::string text = "ABCD";
  int length = 0, key = 0, row = 5, col = 10, cursor = 10;
  EditField(text, length, key, 0, 0, 0x70, 0x70, row, col, cursor);
  // The X pushes ABC one cell right and the D falls off the end, so the length stays 4.
  EXPECT_EQ(text, "XABC");
  EXPECT_EQ(length, 4);
  int first, last;
  CursorShape(first, last);
  EXPECT_EQ(first & 0x1F, 3);  // the shape found on entry is back
  EXPECT_EQ(last, 7);
}

TEST_F(InputLineTest, AClickOutsideTheFieldEndsWithItsCell) {
  host().WhenIdle([&] {
    host().Mouse(12, 30, 1);
    host().Pause(30'000);
    host().Mouse(12, 30, 0);
  });
  std::string text = "ABC";
  int length = 0, key = 0, row = 5, col = 10, cursor = 10;
  EditField(text, length, key, 0, 0, 0x70, 0x70, row, col, cursor);
  // A click has no key code, so 1000 stands for it and row and col carry the clicked cell.
  EXPECT_EQ(key, 1000);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(col, 30);
}

TEST_F(InputLineTest, FileNameEntryFirstKeyReplacesAndThePromptShows) {
  std::string seenPrompt;
  host().WhenIdle([&] {
    seenPrompt = Row(25);
    EXPECT_EQ(Attr(25, 1), kWinPromptLine);
    EXPECT_EQ(Attr(5, 19), kWinFocus);  // the old text highlighted
    host().Keys("new\r");
  });
  const std::vector<uint16_t> before = Screen();
  // The row passed in is 0, so the field's row comes from the cursor, which must be placed first.
  SetCursorPos(5, 19);
  std::string text = "*.TXT";
  int firstCol = 19, key = 0, row = 0, mouseCol = 0;
  FileNameEntry(text, firstCol, 73, 0, key, row, mouseCol);
  EXPECT_EQ(text, "new");
  EXPECT_EQ(key, 13);
  EXPECT_EQ(seenPrompt, "  Enter New Path to Search, a New File Name, or ALT+N to Load NO File at All...");
  // The prompt must give row 25 back. Only the low byte of each saved word, the character, is
  // compared here.
  EXPECT_EQ(Text(25, 1, 80), [&] {
    std::string row25;
    for (int i = 24 * 80; i < 25 * 80; ++i) row25 += char(before[size_t(i)] & 0xFF);
    return row25;
  }());
}

TEST_F(InputLineTest, FileNameEntryEndThenTypeAppendsAndAltNStaysWaiting) {
  host().WhenIdle([&] {
    host().Key(ExtendedKey(scan::kEnd));
    host().Keys("X\r");
  });
  // End counts as the first key, so the X that follows is added to the old text instead of
  // replacing it.
  SetCursorPos(5, 19);
  std::string text = "AB";
  int firstCol = 19, key = 0, row = 0, mouseCol = 0;
  FileNameEntry(text, firstCol, 73, 0, key, row, mouseCol);
  EXPECT_EQ(text, "ABX");

  host().WhenIdle([&] { host().Key(AltKey('n')); });
  SetCursorPos(5, 19);
  FileNameEntry(text, firstCol, 73, 0, key, row, mouseCol);
  EXPECT_EQ(key, -49);
  // Alt+N ends the entry with minus its scan code, yet the key stays queued so that the caller can
  // still act on it.
  EXPECT_EQ(PeekKey(), -49);
}

}  // namespace
}  // namespace velmora
