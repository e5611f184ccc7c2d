// Screen output read back from video memory: writes, frames, save/restore, adapters, console.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/mouse.h"
#include "support/headless_test.h"

namespace velmora {
namespace {

using ScreenTest = HeadlessTest;

// Columns 79 and 80 take "ab" and the third character lands in column 1 of row 2. The BIOS cursor
// stays at its home position because WriteAt addresses cells directly.
TEST_F(ScreenTest, WriteAtWrapsToTheNextRowAndKeepsTheCursor) {
  WriteAt("abc", 1, 79, 0x1E);
  EXPECT_EQ(Text(1, 79, 2), "ab");
  EXPECT_EQ(Char(2, 1), 'c');
  EXPECT_EQ(Attr(2, 1), 0x1E);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorCol(), 1);
}

// KEEP_ATTR is a special value for WriteAt and ClearRect, which then leave the colours in place.
// PaintRect has nothing but colours to write, so it takes the value literally and paints 0xFF.
TEST_F(ScreenTest, KeepAttrChangesCharactersOnlyButPaintRectPaintsFF) {
  WriteAt("xxxx", 3, 1, 0x4F);
  WriteAt("ab", 3, 1, KEEP_ATTR);
  EXPECT_EQ(Text(3, 1, 4), "abxx");
  EXPECT_EQ(Attr(3, 1), 0x4F);
  ClearRect(3, 3, 3, 4, KEEP_ATTR, 0);
  EXPECT_EQ(Text(3, 1, 4), "ab  ");
  EXPECT_EQ(Attr(3, 4), 0x4F);
  PaintRect(3, 1, 3, 2, KEEP_ATTR);
  EXPECT_EQ(Attr(3, 1), 0xFF);
  EXPECT_EQ(Text(3, 1, 2), "ab");
  // Column 3 lies just outside the painted columns 1 to 2 and must keep its old colour.
  EXPECT_EQ(Attr(3, 3), 0x4F);
}

TEST_F(ScreenTest, EmptyTextWritesNothingAndWriteAtCursorBalancesThePointer) {
  int present;
  MouseReset(present);
  ASSERT_EQ(present, -1);
  MouseShow();
  SetCursorPos(5, 10);
  // An empty text must leave the pointer's hide count as balanced as a real write does; a hide
  // without its matching show would keep the pointer off the screen.
  WriteAtCursor("", 0x07);
  WriteAtCursor("hi", 0x70);
  EXPECT_EQ(Text(5, 10, 2), "hi");
  EXPECT_EQ(Attr(5, 10), 0x70);
  EXPECT_EQ(machine().Mouse().hideCount, 0);
  // WriteAtCursor starts at the cursor but does not move it.
  EXPECT_EQ(CursorCol(), 10);
}

// Styles 1 to 4 combine single and double lines; 219 shows that a larger number serves as the
// character for the whole frame (219 is 0xDB).
TEST_F(ScreenTest, FrameStyles) {
  struct Case {
    int style;
    const char* expected;  // top-left, horizontal, top-right, vertical, bottom-left, bottom-right
  } cases[] = {
      {1, "\xDA\xC4\xBF\xB3\xC0\xD9"},   {2, "\xC9\xCD\xBB\xBA\xC8\xBC"},
      {3, "\xD5\xCD\xB8\xB3\xD4\xBE"},   {4, "\xD6\xC4\xB7\xBA\xD3\xBD"},
      {219, "\xDB\xDB\xDB\xDB\xDB\xDB"},
  };
  for (const Case& c : cases) {
    // Blanks the screen before each style, so no character of the previous frame can satisfy a
    // check and the interior is known to be spaces.
    ClearRect0(1, 1, 25, 80, 0x07);
    DrawBox0(2, 3, 5, 8, c.style, 0x1F);
    std::string got = {char(Char(2, 3)), char(Char(2, 4)), char(Char(2, 8)),
                       char(Char(3, 3)), char(Char(5, 3)), char(Char(5, 8))};
    EXPECT_EQ(got, c.expected) << "style " << c.style;
    EXPECT_EQ(Char(3, 8), Char(3, 3)) << "style " << c.style;
    EXPECT_EQ(Text(3, 4, 4), "    ") << "interior untouched, style " << c.style;
    EXPECT_EQ(Attr(5, 8), 0x1F);
  }
  // Style 0 still draws, with character code 0: the corner held 0xDB from the last case and is
  // overwritten.
  DrawBox0(2, 3, 5, 8, 0, 0x07);
  EXPECT_EQ(Char(2, 3), 0);
}

TEST_F(ScreenTest, ShowLinesCutsAndPadsEachElement) {
  std::string lines[] = {"Hello world", "Hi", ""};
  SetCursorPos(4, 2);
  // Shows 3 elements from their 4th character on, 5 columns wide. "Hello world" gives "lo wo";
  // "Hi" ends before character 4, so its row is filled with blanks, as is the empty element's. The
  // colour covers columns 2 to 6 and stops before 7.
  ShowLines(&lines[0], 3, 4, 5, 0x2E, 0);
  EXPECT_EQ(Text(4, 2, 5), "lo wo");
  EXPECT_EQ(Text(5, 2, 5), "     ");
  EXPECT_EQ(Text(6, 2, 5), "     ");
  EXPECT_EQ(Attr(6, 6), 0x2E);
  EXPECT_EQ(Attr(6, 7), 0x07);
}

TEST_F(ScreenTest, SaveAndRestoreRoundTripEveryCell) {
  EXPECT_EQ(RectCells(1, 1, 25, 80), 2000);
  // Each row gets its own letter and colour, so a row saved or restored in the wrong place shows
  // up.
  for (int r = 1; r <= 25; ++r) WriteAt(std::string(80, char('A' + r)), r, 1, r);
  SaveBuffer saved;
  SaveRect(1, 1, 25, 80, saved);
  ASSERT_EQ(saved.size(), 2000u);
  // Cells are stored row by row with the colour in the high byte. Index 80 is the first cell of
  // row 2: colour 2 and 'C', or 0x0243.
  EXPECT_EQ(saved[80], (2 << 8) | ('A' + 2));
  ClearRect0(1, 1, 25, 80, 0x70);
  RestoreRect(1, 1, 25, 80, saved);
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(Row(r), std::string(80, char('A' + r)));
    EXPECT_EQ(Attr(r, 40), r);
  }
}

// The monochrome cards use segment 0xB000, the colour cards 0xB800. Code 3 alone gets a retrace
// port; for the other codes it stays 0.
TEST_F(ScreenTest, AdapterDetectionFollowsTheInstalledCard) {
  struct Case {
    Adapter adapter;
    int code;
    int segment;
  } cases[] = {
      {Adapter::Mda, 1, 0xB000},     {Adapter::Hercules, 2, 0xB000}, {Adapter::Cga, 3, 0xB800},
      {Adapter::EgaMono, 4, 0xB000}, {Adapter::Ega, 5, 0xB800},      {Adapter::VgaMono, 6, 0xB000},
      {Adapter::Vga, 7, 0xB800},     {Adapter::Mcga, 9, 0xB800},
  };
  for (const Case& c : cases) {
    Reset(c.adapter);
    EXPECT_EQ(DetectAdapter(), c.code) << "adapter " << int(c.adapter);
    EXPECT_EQ(machine().console.videoSegment, c.segment) << "adapter " << int(c.adapter);
    EXPECT_EQ(machine().console.retracePort, c.code == 3 ? 0x3DA : 0);
  }
}

TEST_F(ScreenTest, TheFirstScreenOperationDetectsTheAdapter) {
  // Four cells match the 2 by 2 rectangles used below, so the restore calls have a full buffer to
  // read.
  SaveBuffer buffer(4, 0x0741);
  const std::string line = "x";
  int mode, page, bytes, rows, cols;
  const struct {
    const char* name;
    std::function<void()> operation;
  } cases[] = {
      {"WriteAt", [] { WriteAt("x", 1, 1, 7); }},
      {"WriteAtCursor", [] { WriteAtCursor("x", 7); }},
      {"ShowLines", [&] { ShowLines(&line, 1, 1, 5, 7, 0); }},
      {"PaintRect", [] { PaintRect(1, 1, 2, 2, 7); }},
      {"ClearRect0", [] { ClearRect0(1, 1, 2, 2, 7); }},
      {"ClearRect", [] { ClearRect(1, 1, 2, 2, 7, 0); }},
      {"DrawBox0", [] { DrawBox0(1, 1, 3, 3, 1, 7); }},
      {"DrawBox", [] { DrawBox(1, 1, 3, 3, 1, 7, 0); }},
      {"SaveRect", [&] { SaveRect(1, 1, 2, 2, buffer); }},
      {"RestoreRect", [&] { RestoreRect(1, 1, 2, 2, buffer); }},
      {"SaveRect0", [&] { SaveRect0(1, 1, 2, 2, buffer); }},
      {"RestoreRect0", [&] { RestoreRect0(1, 1, 2, 2, buffer); }},
      {"VideoState", [&] { VideoState(mode, page, bytes, rows, cols); }},
      {"ClearScreen", [] { ClearScreen(); }},
      {"PrintText", [] { PrintText("x", false); }},
      {"ReadScreenChar", [] { ReadScreenChar(1, 1); }},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh machine, because one detected adapter would hide an operation that
    // fails to detect. Segment 0 marks the undetected state.
    Reset(Adapter::Hercules);
    ASSERT_EQ(machine().console.videoSegment, 0);
    c.operation();
    EXPECT_EQ(machine().console.adapterCode, 2) << c.name;
    EXPECT_EQ(machine().console.videoSegment, 0xB000) << c.name;
  }
  // RectCells only counts: it touches no screen and detects nothing.
  Reset(Adapter::Cga);
  EXPECT_EQ(RectCells(1, 1, 25, 80), 2000);
  EXPECT_EQ(machine().console.videoSegment, 0);
}

// The row count follows SetTextMode on the default machine only; VgaMono and Cga report 25 even
// after 50 or 43 was asked for. Modes 3 and 7 are colour and monochrome text.
TEST_F(ScreenTest, VideoStateReportsRowsOnlyWhereTheBiosKnowsThem) {
  int mode, page, bytes, rows, cols;
  SetTextMode(50);
  VideoState(mode, page, bytes, rows, cols);
  EXPECT_EQ(rows, 50);
  EXPECT_EQ(cols, 80);
  EXPECT_EQ(mode, 3);
  Reset(Adapter::VgaMono);
  SetTextMode(50);
  VideoState(mode, page, bytes, rows, cols);
  EXPECT_EQ(rows, 25);
  EXPECT_EQ(mode, 7);
  Reset(Adapter::Cga);
  SetTextMode(43);
  VideoState(mode, page, bytes, rows, cols);
  EXPECT_EQ(rows, 25);
}

TEST_F(ScreenTest, PrintTextAdvancesWrapsAndScrolls) {
  // Foreground 15 on background 1 makes the attribute 1 * 16 + 15 = 0x1F, which ClearScreen then
  // gives to the cells.
  SetColours(15, 1);
  ClearScreen();
  EXPECT_EQ(Attr(10, 10), 0x1F);
  PrintText("Please Wait.", true);
  // The flag chooses whether the cursor goes to a new row afterwards. Without it the cursor rests
  // behind the text: four characters leave it in column 5.
  PrintText("next", false);
  EXPECT_EQ(Row(1), "Please Wait.");
  EXPECT_EQ(Row(2), "next");
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(CursorCol(), 5);
  // A new row after row 25 scrolls the screen up by one: "bottom" moves to row 24, "next" from row
  // 2 to row 1, and "Please Wait." is lost.
  SetCursorPos(25, 1);
  PrintText("bottom", true);
  EXPECT_EQ(Row(24), "bottom");
  EXPECT_EQ(Row(1), "next");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(ReadScreenChar(24, 1), 'b');
}

TEST_F(ScreenTest, CursorVisibilityKeepsTheShape) {
  SetCursorShape(0, 7);
  SetCursorVisible(false);
  EXPECT_TRUE(machine().CursorHidden());
  SetCursorVisible(true);
  EXPECT_FALSE(machine().CursorHidden());
  // The BIOS shape word holds the start line in the high byte and the end line in the low byte.
  // Hiding must not overwrite it, or showing the cursor again would have no shape to return to.
  EXPECT_EQ(machine().Peek16(bda::kCursorShape), 0x0007);
}

}  // namespace
}  // namespace velmora
