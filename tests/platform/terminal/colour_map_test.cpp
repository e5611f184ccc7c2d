// PC attributes to terminal styles on colour, 8-colour, colourless and monochrome set-ups.
#include "platform/terminal/colour_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace velmora {
namespace {

// Checks row by row which CellStyle an attribute byte becomes under a given monochrome flag and
// colour count. Each row of kCases gets its own ColourMap, and both the actual and the expected
// style pass through Describe, so a mismatch prints readable fields. The last test compares the
// styles themselves, on a 16-colour map.
std::string Describe(const CellStyle& s) {
  char text[96];
  // Two ints of at most 11 characters and all five flags make 68 characters, so the text fits into
  // the 96 with its terminator.
  std::snprintf(text, sizeof text, "fg %d bg %d%s%s%s%s%s", s.fg, s.bg, s.bold ? " bold" : "",
                s.blink ? " blink" : "", s.underline ? " underline" : "",
                s.reverse ? " reverse" : "", s.invisible ? " invisible" : "");
  return text;
}

struct Case {
  const char* name;
  bool monochrome;
  int colours;
  uint8_t attribute;
  // Filled in the order fg, bg, bold, blink, underline, reverse, invisible; members left out of a
  // row keep their defaults. -1 for fg and bg is what the colourless and monochrome rows expect in
  // place of a colour number.
  CellStyle expected;
};

// Curses colour numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
const Case kCases[] = {
    {"grey on black", false, 256, 0x07, {7, 0}},
    {"PC blue is curses blue", false, 256, 0x01, {4, 0}},
    {"PC red is curses red", false, 256, 0x04, {1, 0}},
    {"PC cyan background", false, 256, 0x30, {0, 6}},
    {"PC brown background", false, 256, 0x60, {0, 3}},
    {"bright yellow on blue, 16 colours", false, 16, 0x1E, {11, 4}},
    {"bright yellow on blue, 8 colours", false, 8, 0x1E, {3, 4, true}},
    {"dark grey, 8 colours", false, 8, 0x08, {0, 0, true}},
    {"blink bit is blink, not a bright background", false, 256, 0xCF, {15, 1, false, true}},
    {"colourless: plain text", false, 0, 0x07, {-1, -1}},
    {"colourless: coloured bar is reverse", false, 0, 0x1F, {-1, -1, true, false, false, true}},
    {"colourless: black on black is blank",
     false,
     0,
     0x00,
     {-1, -1, false, false, false, false, true}},
    {"MDA normal", true, 256, 0x07, {-1, -1}},
    {"MDA intensity is bold", true, 256, 0x0F, {-1, -1, true}},
    {"MDA foreground 1 underlines", true, 256, 0x01, {-1, -1, false, false, true}},
    {"MDA bright underline", true, 256, 0x09, {-1, -1, true, false, true}},
    {"MDA 0x70 is reverse", true, 256, 0x70, {-1, -1, false, false, false, true}},
    {"MDA blinking reverse", true, 256, 0xF0, {-1, -1, false, true, false, true}},
    {"MDA black on black is blank", true, 256, 0x00, {-1, -1, false, false, false, false, true}},
    {"MDA dark grey is blank too", true, 256, 0x08, {-1, -1, false, false, false, false, true}},
    {"MDA ignores other backgrounds", true, 256, 0x17, {-1, -1}},
    {"MDA ignores terminal colours", true, 8, 0x1E, {-1, -1, true}},
};

TEST(ColourMapTest, AttributesBecomeTerminalStyles) {
  for (const Case& c : kCases) {
    ColourMap map(c.monochrome, c.colours);
    EXPECT_EQ(Describe(map.Style(c.attribute)), Describe(c.expected))
        << c.name << " (attribute 0x" << std::hex << int(c.attribute) << ")";
  }
}

TEST(ColourMapTest, EveryColourPairIsDistinctOnSixteenColours) {
  // No two of the 128 foreground/background combinations may look alike.
  ColourMap map(false, 16);
  // Starting b at a + 1 meets each pair once, 128 * 127 / 2 = 8128 comparisons. The values stop at
  // 127 because bit 7 is blink, as the 0xCF row shows, and adds no colour.
  for (int a = 0; a < 128; ++a)
    for (int b = a + 1; b < 128; ++b)
      ASSERT_NE(map.Style(uint8_t(a)), map.Style(uint8_t(b))) << a << " vs " << b;
}

}  // namespace
}  // namespace velmora
