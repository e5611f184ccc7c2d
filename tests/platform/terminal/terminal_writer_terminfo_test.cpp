// The frame writer outside a UTF-8 locale on real terminfo entries: line drawing and the other
// characters the alternate character set has come from it, the rest as ASCII stand-ins, and a
// scroll bar's track and thumb stay apart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/terminal/cp437.h"
#include "platform/terminal/tty.h"

// Last: term.h defines capability names as macros.
#include <curses.h>
#include <term.h>

namespace velmora {
namespace {

constexpr uint8_t kTrack = 0xB0, kThumb = 0xDB;

// What a code page 437 byte shows as, in words for a failure message.
std::string Show(const FrameWriter::Glyph& g) {
  return (g.alternate ? "alternate '" : "'") + g.text + "'" + (g.reverse ? " reversed" : "");
}

// The terminfo entry's own translation of a VT100 name, 0 when it has none.
char AcsOf(const TerminalCaps& caps, char name) {
  for (size_t i = 0; i + 1 < caps.acsChars.size(); i += 2)
    if (caps.acsChars[i] == name) return caps.acsChars[i + 1];
  return 0;
}

struct Entry {
  const char* name;
  // Bytes this entry must draw from the alternate set, and the stand-ins it must use instead.
  std::string alternate;
  std::string standIns;
};

const Entry kEntries[] = {
    // xterm has the lines, the checker board and the symbols, but no board of squares, block
    // or arrows.
    {"xterm", "\xC4\xB3\xDA\xBF\xC0\xD9\xC3\xB4\xC1\xC2\xC5\xCD\xBA\xC9\xBC\xB1\x04\xF8\xF1\xF3\xF2\xE3\xFA",
     "\xB0\xB2\x18\x19"},
    {"linux", "\xC4\xB3\xDA\xC9\xC5\xB0\xB1\xDB\x18\x19\x1A\x1B\xF8", "\xB2\xDC"},
    {"screen", "\xC4\xB3\xDA\xC9\xC5\xB0\xB1\xDB\x18\x19\x1A\x1B\xF8", "\xB2\xDC"},
    {"vt100", "\xC4\xB3\xDA\xBF\xC0\xD9\xC5\xCD\xB1\xF8", "\xB0\xB2\x18"},
};

TEST(TerminalWriterTerminfo, AlternateCharacterSetWhereTheEntryHasItStandInsElsewhere) {
  for (const Entry& entry : kEntries) {
    int error = 0;
    if (setupterm(entry.name, STDOUT_FILENO, &error) != OK) {
      ADD_FAILURE() << "terminfo entry " << entry.name << " is not installed";
      continue;
    }
    TerminalCaps caps = ReadTerminalCaps();
    del_curterm(cur_term);
    FrameWriter writer(caps, false);

    for (int b = 0; b < 256; ++b) {
      const FrameWriter::Glyph& g = writer.GlyphOf(uint8_t(b));
      ASSERT_EQ(g.text.size(), 1u) << entry.name << " byte " << b;
      // Outside UTF-8 only the alternate set may need a byte past ASCII (some entries'
      // acsc name the console font's own bytes).
      if (!g.alternate) {
        EXPECT_LT(uint8_t(g.text[0]), 0x80) << entry.name << " byte " << b;
      }
      // Every character the entry's set can show is drawn from it.
      char name = Cp437ToAcsName(uint8_t(b));
      char acs = name != 0 ? AcsOf(caps, name) : 0;
      EXPECT_EQ(g.alternate, acs != 0) << entry.name << " byte " << b << ": " << Show(g);
      if (g.alternate) {
        EXPECT_EQ(g.text[0], acs) << entry.name << " byte " << b;
      }
    }
    for (unsigned char b : entry.alternate)
      EXPECT_TRUE(writer.GlyphOf(b).alternate)
          << entry.name << " byte 0x" << std::hex << int(b) << ": " << Show(writer.GlyphOf(b));
    for (unsigned char b : entry.standIns)
      EXPECT_FALSE(writer.GlyphOf(b).alternate)
          << entry.name << " byte 0x" << std::hex << int(b) << ": " << Show(writer.GlyphOf(b));

    // The three shades and the full block all look different, so a thumb shows on its track.
    const uint8_t shades[] = {0xB0, 0xB1, 0xB2, kThumb};
    for (uint8_t a : shades)
      for (uint8_t b : shades) {
        if (a >= b) continue;
        const FrameWriter::Glyph& ga = writer.GlyphOf(a);
        const FrameWriter::Glyph& gb = writer.GlyphOf(b);
        EXPECT_FALSE(ga.text == gb.text && ga.alternate == gb.alternate &&
                     ga.reverse == gb.reverse)
            << entry.name << ": 0x" << std::hex << int(a) << " and 0x" << int(b) << " both "
            << Show(ga);
      }
  }
}

TEST(TerminalWriterTerminfo, TheSetIsEnteredAndLeftAroundItsCharacters) {
  for (const char* name : {"xterm", "vt100"}) {
    int error = 0;
    ASSERT_EQ(setupterm(name, STDOUT_FILENO, &error), OK) << name;
    TerminalCaps caps = ReadTerminalCaps();
    del_curterm(cur_term);
    FrameWriter writer(caps, false);
    writer.SetTerminalSize(25, 80);
    Frame frame;
    frame.cells.fill(0x0720);
    const std::string row = std::string("A\xC4\xC4") + char(kTrack) + char(kThumb) + "B";
    for (size_t i = 0; i < row.size(); ++i) frame.cells[i] = uint16_t(0x0700 | uint8_t(row[i]));
    ColourMap colours(false, caps.colours);
    std::string out = writer.Frame(frame, {{0, 0, int(row.size())}}, colours);
    std::string smacs = ExpandCapability(caps.enterAcs);
    std::string rmacs = ExpandCapability(caps.exitAcs);
    // The line pieces in the set; the track's stand-in and the reversed blank of the thumb out
    // of it; the set left before the next letter.
    std::string drawn = smacs + "qq" + rmacs + ".";
    EXPECT_NE(out.find(drawn), std::string::npos) << name << ": " << out;
    EXPECT_NE(out.find(ExpandCapability(caps.reverse)), std::string::npos) << name << ": " << out;
    EXPECT_EQ(out.find(smacs + "B"), std::string::npos) << name << ": " << out;
    // A frame after a reset does not take the set for granted.
    writer.Forget();
    out = writer.Frame(frame, {{0, 1, 1}}, colours);
    EXPECT_NE(out.find(smacs + "q"), std::string::npos) << name << ": " << out;
  }
}

}  // namespace
}  // namespace velmora
