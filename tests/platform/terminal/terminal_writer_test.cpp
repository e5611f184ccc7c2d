// Bytes sent for changed cells: moves, attributes and characters only where the terminal needs
// them.
#include "platform/terminal/terminal_writer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// ANSI capabilities as an xterm-like terminfo entry spells them.
TerminalCaps AnsiCaps(int colours) {
  TerminalCaps caps;
  // %i adds one to both parameters, so the writer's zero-based row 4, column 9 goes out as 5;10.
  caps.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
  caps.clearScreen = "\x1b[H\x1b[2J";
  caps.resetAttributes = "\x1b[0m";
  caps.bold = "\x1b[1m";
  caps.blink = "\x1b[5m";
  caps.underline = "\x1b[4m";
  caps.reverse = "\x1b[7m";
  // Below 8 this gives 30 plus the colour, from 8 on 90 plus the colour less 8: 7 becomes 37 and
  // 15 becomes 97.
  caps.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m";
  caps.background = "\x1b[4%p1%dm";
  caps.cursorHidden = "\x1b[?25l";
  caps.cursorNormal = "\x1b[?25h";
  caps.cursorStyle = "\x1b[%p1%d q";
  caps.colours = colours;
  return caps;
}

// Escapes shown as \e so a failure reads like the sequence.
std::string Visible(const std::string& bytes) {
  std::string out;
  for (char c : bytes) out += c == '\x1b' ? std::string("\\e") : std::string(1, c);
  return out;
}

// One writer serves all Send calls of a test and remembers position, attributes and cursor state
// between them. Each expected string therefore depends on what was sent before it, and reordering
// the calls changes the results.
class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A blank in attribute 7: the high byte of a cell is the attribute, the low byte the
    // character.
    frame.cells.fill(0x0720);
    writer.SetTerminalSize(25, 80);
  }
  void Put(int row, int col, uint8_t ch, uint8_t attr) {
    frame.cells[row * 80 + col] = uint16_t(attr << 8 | ch);
  }
  std::string Send(std::vector<CellRun> runs) {
    return Visible(writer.Frame(frame, runs, colours));
  }

  Frame frame;
  FrameWriter writer{AnsiCaps(16), true};
  ColourMap colours{false, 16};
};

TEST_F(WriterTest, ColoursShareOneSequenceOnlyWhereBothArePlainSgr) {
  // A terminal whose colours are not plain SGR sequences keeps them apart.
  TerminalCaps odd = AnsiCaps(16);
  // The second escape sequence at the end keeps this from being joined with the foreground, so 97
  // and 44 go out apart instead of as 97;44.
  odd.background = "\x1b[4%p1%d;1m\x1b[22m";
  FrameWriter apart{odd, true};
  apart.SetTerminalSize(25, 80);
  Put(0, 0, 'x', 0x1F);
  EXPECT_EQ(Visible(apart.Frame(frame, {{0, 0, 1}}, colours)), "\\e[1;1H\\e[0m\\e[97m\\e[44;1m\\e[22mx\\e[?25l");
}

TEST_F(WriterTest, OneChangedCellIsAMoveAnAttributeAndTheCell) {
  Put(4, 9, 'A', 0x1F);
  // Attribute 0x1F is foreground 15 on background 1. Blue is 1 in the adapter's order but 4 in the
  // terminal's, hence 97;44. The reset comes first because nothing has been sent yet that would
  // tell the writer which attributes are on.
  EXPECT_EQ(Send({{4, 9, 1}}), "\\e[5;10H\\e[0m\\e[97;44mA\\e[?25l");
  // Same attribute elsewhere: the terminal still has it, and the cursor is already hidden.
  Put(20, 0, 'B', 0x1F);
  EXPECT_EQ(Send({{20, 0, 1}}), "\\e[21;1HB");
  // Only the background changes: no reset.
  Put(20, 1, 'C', 0x2F);
  // No move either: writing B in column 0 left the cursor in column 1.
  EXPECT_EQ(Send({{20, 1, 1}}), "\\e[42mC");
}

TEST_F(WriterTest, ARunNeedsOneMoveAndAttributesOnlyWhereTheyChange) {
  Put(0, 0, 'a', 0x07);
  Put(0, 1, 'b', 0x07);
  Put(0, 2, 'c', 0x0F);
  Put(0, 10, 'd', 0x0F);
  EXPECT_EQ(Send({{0, 0, 3}, {0, 10, 1}}),
            "\\e[1;1H\\e[0m\\e[37;40mab\\e[97mc\\e[1;11Hd\\e[?25l");
}

TEST_F(WriterTest, CharactersGoOutInUtf8OrAsciiStandIns) {
  Put(0, 0, 0xC4, 0x07);  // single horizontal line
  Put(0, 1, 0x01, 0x07);  // smiley
  Put(0, 2, 0x00, 0x07);  // NUL shows blank
  std::string bytes = writer.Frame(frame, {{0, 0, 3}}, colours);
  EXPECT_NE(bytes.find("\xE2\x94\x80\xE2\x98\xBA "), std::string::npos) << Visible(bytes);

  FrameWriter ascii(AnsiCaps(16), false);
  ascii.SetTerminalSize(25, 80);
  bytes = ascii.Frame(frame, {{0, 0, 3}}, colours);
  // Escape sequences are included in this check, since they are ASCII as well.
  for (unsigned char c : bytes) EXPECT_LT(c, 0x80) << Visible(bytes);
  EXPECT_NE(bytes.find("-"), std::string::npos) << Visible(bytes);
}

TEST_F(WriterTest, ModesAndDefaultColoursComeBackOnlyThroughAReset) {
  ColourMap eight(false, 8);
  Put(0, 0, 'x', 0x0E);  // bright: bold on 8 colours
  Put(0, 1, 'y', 0x06);  // not bright: bold must go
  // Both cells use colour 33, but the reset that ends bold also drops the colours, so 33;40 must
  // be sent again for y.
  EXPECT_EQ(Visible(writer.Frame(frame, {{0, 0, 2}}, eight)),
            "\\e[1;1H\\e[0m\\e[1m\\e[33;40mx\\e[0m\\e[33;40my\\e[?25l");

  ColourMap mono(true, 16);
  Put(1, 0, 'u', 0x01);  // underline
  Put(1, 1, 'r', 0x70);  // reverse
  Put(1, 2, 'h', 0x00);  // blank
  // The h itself never goes out: attribute 0x00 shows nothing, so a space takes its place. The
  // cursor was already hidden by the frame before.
  EXPECT_EQ(Visible(writer.Frame(frame, {{1, 0, 3}}, mono)),
            "\\e[2;1H\\e[0m\\e[4mu\\e[0m\\e[7mr\\e[0m ");
}

TEST_F(WriterTest, CursorLookIsSentWhenItChanges) {
  frame.cursorShown = true;
  frame.cursorRow = 2;
  frame.cursorCol = 3;
  EXPECT_EQ(Send({}), "\\e[3;4H\\e[?25h\\e[3 q");
  EXPECT_EQ(Send({}), "");
  Put(0, 0, 'z', 0x07);
  // Drawing z takes the cursor away from its place, so it is moved back to 3;4 afterwards, without
  // repeating visibility or shape.
  EXPECT_EQ(Send({{0, 0, 1}}), "\\e[1;1H\\e[0m\\e[37;40mz\\e[3;4H");
  frame.blockCursor = true;
  EXPECT_EQ(Send({}), "\\e[1 q");
  frame.cursorShown = false;
  EXPECT_EQ(Send({}), "\\e[?25l");
  // The cursor is already hidden, yet the sequence is sent again because the writer no longer
  // relies on what it sent earlier.
  writer.Forget();
  EXPECT_EQ(Send({}), "\\e[?25l");
}

TEST_F(WriterTest, RowEndsAndTheTerminalEdgeNeverRelyOnWrapping) {
  Put(0, 79, 'e', 0x07);
  Put(1, 0, 'f', 0x07);
  // Column 80 is followed directly by the next row, but terminals differ in when they wrap after
  // the last column, so f gets its own move.
  EXPECT_EQ(Send({{0, 79, 1}, {1, 0, 1}}), "\\e[1;80H\\e[0m\\e[37;40me\\e[2;1Hf\\e[?25l");

  TerminalCaps caps = AnsiCaps(16);
  caps.bottomRightScrolls = true;
  FrameWriter edge(caps, true);
  edge.SetTerminalSize(25, 80);
  Put(24, 78, 'g', 0x07);
  Put(24, 79, 'h', 0x07);
  std::string bytes = Visible(edge.Frame(frame, {{24, 78, 2}}, colours));
  // The h for the bottom right corner is left out, as writing it would scroll such a terminal.
  EXPECT_EQ(bytes, "\\e[25;79H\\e[0m\\e[37;40mg\\e[?25l");
}

TEST_F(WriterTest, BlanksToTheRowsEndAreErasedOnlyWhereTheErasePaintsTheirBackground) {
  struct Case {
    bool bce;
    uint8_t attr;
    bool erased;
  } cases[] = {
      {true, 0x17, true},    // the terminal erases with the current background
      {false, 0x17, false},  // it erases with the default one: blank cells are written
      {true, 0x70, true},
  };
  for (const Case& c : cases) {
    TerminalCaps caps = AnsiCaps(16);
    caps.eraseLine = "\x1b[K";
    caps.repeatChar = "%p1%c\x1b[%p2%{1}%-%db";
    caps.backColourErase = c.bce;
    FrameWriter shorter(caps, true);
    shorter.SetTerminalSize(25, 80);
    for (int col = 40; col < 80; ++col) Put(3, col, ' ', c.attr);
    std::string bytes = Visible(shorter.Frame(frame, {{3, 40, 40}}, colours));
    EXPECT_EQ(bytes.find("\\e[K") != std::string::npos, c.erased) << bytes;
    // Where they are written, one blank and a repeat stand for the forty.
    if (!c.erased) {
      EXPECT_NE(bytes.find(" \\e[39b"), std::string::npos) << bytes;
    }
  }
  // A terminal without rep and el gets every blank.
  std::string bytes = writer.Frame(frame, {{3, 40, 40}}, colours);
  EXPECT_NE(bytes.find(std::string(40, ' ')), std::string::npos) << Visible(bytes);
}

TEST_F(WriterTest, AUtf8CharacterIsRepeatedOnlyWhereTheTerminalRepeatsAnyCharacter) {
  // tmux ignores rep after a UTF-8 character: there a run of the shade must go out whole.
  const std::string shade = "\xE2\x96\x91";
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += shade;
  for (bool anyCharacter : {false, true}) {
    TerminalCaps caps = AnsiCaps(16);
    caps.repeatChar = "%p1%c\x1b[%p2%{1}%-%db";
    caps.repeatsAnyCharacter = anyCharacter;
    FrameWriter utf8(caps, true);
    utf8.SetTerminalSize(25, 80);
    for (int col = 0; col < 20; ++col) Put(5, col, 0xB0, 0x07);  // light shade
    for (int col = 20; col < 40; ++col) Put(5, col, 'x', 0x07);
    std::string bytes = Visible(utf8.Frame(frame, {{5, 0, 40}}, colours));
    const std::string shades = anyCharacter ? shade + "\\e[19b" : twenty;
    EXPECT_NE(bytes.find(shades + "x\\e[19b"), std::string::npos) << anyCharacter << ": " << bytes;
  }
}

TEST(ExpandCapabilityTest, ParametersFilledAndPaddingDropped) {
  // %i turns 9 and 19 into 10 and 20. The $<5> is a delay for old terminals and must not reach the
  // screen as text.
  EXPECT_EQ(ExpandCapability("\x1b[%i%p1%d;%p2%dH$<5>", 9, 19), "\x1b[10;20H");
  EXPECT_EQ(ExpandCapability("\x1b[2J$<50*/>"), "\x1b[2J");
  EXPECT_EQ(ExpandCapability(""), "");
}

}  // namespace
}  // namespace velmora
