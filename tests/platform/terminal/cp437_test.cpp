// Code page 437 table: round trips, the PC symbols, look-alikes, the ASCII fallback, UTF-8.
#include "platform/terminal/cp437.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The loop starts at 1 because byte 0 shows as a space, and a space looks up as 0x20, so NUL
// cannot come back. The round trip also proves that no two bytes from 1 to 255 share a character:
// 0xFF, for one, must be U+00A0 and not a plain space.
TEST(Cp437, EveryByteButNulRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    char32_t cp = Cp437ToUnicode(uint8_t(b));
    EXPECT_EQ(UnicodeToCp437(cp), b) << "byte " << b << " U+" << std::hex << uint32_t(cp);
  }
}

// Bytes below 0x20 and 0x7F stand for their screen pictures here, not for control codes: 0x0D is a
// note, not a carriage return.
TEST(Cp437, SymbolsAndLettersAreThePcOnes) {
  struct Case {
    uint8_t byte;
    char32_t cp;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x0D, U'\u266A'}, {0x10, U'\u25BA'}, {0x1F, U'\u25BC'},
      {0x41, U'A'},      {0x7F, U'\u2302'}, {0x81, U'\u00FC'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'},
      {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.cp) << "byte " << int(c.byte);
}

// The reverse lookup takes more characters than the table gives out. Beta finds 0xE1, yet 0xE1
// reads back as U+00DF, so look-alikes do not round trip. A character with no byte gives -1, which
// is why the result has to be wider than a byte.
TEST(Cp437, ReverseLookupOfOthers) {
  EXPECT_EQ(UnicodeToCp437(U' '), 0x20);       // the blank is the space, not NUL
  EXPECT_EQ(UnicodeToCp437(U'\u03B2'), 0xE1);  // beta typed for sharp s
  EXPECT_EQ(UnicodeToCp437(U'\u03BC'), 0xE6);  // mu for the micro sign
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);    // euro sign: not in the set
  EXPECT_EQ(UnicodeToCp437(U'\u00E3'), -1);    // a with tilde
  EXPECT_EQ(UnicodeToCp437(0x1F600), -1);
  // Byte 0x01 belongs to U+263A, so U+0001 itself finds nothing.
  EXPECT_EQ(UnicodeToCp437(0x0001), -1);  // control codes have no byte
}

TEST(Cp437, AsciiFallbackIsPrintableAscii) {
  for (int b = 0; b < 256; ++b) {
    char a = Cp437ToAscii(uint8_t(b));
    // Where char is signed, a byte past 0x7F is negative and fails the first half; where it is
    // unsigned, it fails the second.
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "byte " << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(a, char(b)) << "byte " << b;
    }
  }
  struct Case {
    uint8_t byte;
    char ascii;
  } cases[] = {{0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'}, {0xCD, '-'}, {0xDA, '+'}, {0xC9, '+'},
               {0xC5, '+'}, {0xB0, '.'}, {0xB1, ':'}, {0xB2, '#'}, {0xDB, '@'}, {0xDF, '#'},
               {0x82, 'e'}, {0x18, '^'},
               {0x19, 'v'}, {0x10, '>'}, {0x11, '<'}, {0xFF, ' '}, {0x00, ' '}};
  for (const Case& c : cases) EXPECT_EQ(Cp437ToAscii(c.byte), c.ascii) << "byte " << int(c.byte);
}

TEST(Cp437, Utf8Encoding) {
  EXPECT_EQ(Cp437ToUtf8("A\x01\xC4\x82"), "A\u263A\u2500\u00E9");
  std::string out;
  // Four-byte form: 0x1F600 splits into 0, 0x1F, 0x18 and 0, which gives F0 9F 98 80.
  AppendUtf8(out, 0x1F600);
  EXPECT_EQ(out, "\xF0\x9F\x98\x80");
}

// Unlike Cp437ToUtf8, which turns byte 0x01 into its picture, this conversion must leave CR, LF,
// tab and Esc as they are, or host output would lose its line breaks and sequences.
TEST(Cp437, HostTextKeepsAsciiAndControlCodes) {
  EXPECT_EQ(Cp437TextToUtf8("echo Caf\x82 \xC4\r\n\t\x1B"), "echo Caf\u00E9 \u2500\r\n\t\x1B");
  // Every code page text comes back from UTF-8 as it was.
  std::string all;
  for (int b = 1; b < 256; ++b) all += char(b);
  EXPECT_EQ(Utf8ToCp437(Cp437TextToUtf8(all)), all);
}

TEST(Cp437, Utf8TextSurveyed) {
  constexpr size_t kValid = std::string::npos;
  struct Case {
    const char* name;
    std::string text;
    bool multiByte;
    bool pcCharacter;
    size_t firstInvalid;
  } cases[] = {
      {"ASCII", "plain text\r\n", false, false, kValid},
      {"e acute", "Caf\u00E9", true, true, kValid},
      {"four bytes", "\U0001F600!", true, false, kValid},
      {"a long ASCII run before it", std::string(37, 'x') + "\u20AC", true, false, kValid},
      {"a mark on its letter", "Cafe\u0301", true, false, kValid},
      {"code page e acute", "Caf\x82", false, false, 3},
      // Code page box pieces that pair up by chance: U+013F, and marks with no letter.
      {"single-line box", "\xDA\xC4\xC4\xBF", true, false, 0},
      {"double tee, then a line", "%\xCC\xB3 \xCC\xBA", false, false, 1},
      {"UTF-8, then a code page byte", "\u00E9 \x82", true, true, 3},
      {"a code page byte, then UTF-8", "\x82 \u00E9", true, true, 0},
      {"cut off at the end", "ok\xE2\x82", false, false, 2},
      {"overlong slash", "\xC0\xAF", false, false, 0},
      {"surrogate", "\xED\xA0\x80", false, false, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false, false, 0},
  };
  for (const Case& c : cases) {
    const Utf8Survey survey = SurveyUtf8(c.text);
    EXPECT_EQ(survey.multiByte, c.multiByte) << c.name;
    EXPECT_EQ(survey.pcCharacter, c.pcCharacter) << c.name;
    EXPECT_EQ(survey.firstInvalid, c.firstInvalid) << c.name;
  }
}

TEST(Cp437, Utf8TextOnThePcScreen) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string cp437;
  } cases[] = {
      {"letters the PC has", "Caf\u00E9 \u00C4rger \u00DF", "Caf\x82 \x8Erger \xE1"},
      {"box pieces and shades", "\u250C\u2500\u2510\u2591", "\xDA\xC4\xBF\xB0"},
      {"look-alike: Greek beta", "\u03B2", "\xE1"},
      {"no PC character: the stand-in", "\u20AC 5, \u65E5\u672C", "\xFE 5, \xFE\xFE"},
      {"emoji", "\U0001F600", "\xFE"},
      {"combining mark and byte-order mark take no cell", "\uFEFFe\u0301!", "e!"},
      {"C1 control code", "\u009B[31m", "\xFE[31m"},
      {"a broken sequence",
       "a\xE2\x82"
       "b",
       "a\xFE"
       "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.name;
}

}  // namespace
}  // namespace velmora
