// Code page 437 table: round trips, the PC symbols, look-alikes, the ASCII fallback, UTF-8.
#include "platform/terminal/cp437.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Cp437, EveryByteButNulRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    char32_t cp = Cp437ToUnicode(uint8_t(b));
    EXPECT_EQ(UnicodeToCp437(cp), b) << "byte " << b << " U+" << std::hex << uint32_t(cp);
  }
}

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

TEST(Cp437, ReverseLookupOfOthers) {
  EXPECT_EQ(UnicodeToCp437(U' '), 0x20);       // the blank is the space, not NUL
  EXPECT_EQ(UnicodeToCp437(U'\u03B2'), 0xE1);  // beta typed for sharp s
  EXPECT_EQ(UnicodeToCp437(U'\u03BC'), 0xE6);  // mu for the micro sign
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);    // euro sign: not in the set
  EXPECT_EQ(UnicodeToCp437(U'\u00E3'), -1);    // a with tilde
  EXPECT_EQ(UnicodeToCp437(0x1F600), -1);
  EXPECT_EQ(UnicodeToCp437(0x0001), -1);  // control codes have no byte
}

TEST(Cp437, AsciiFallbackIsPrintableAscii) {
  for (int b = 0; b < 256; ++b) {
    char a = Cp437ToAscii(uint8_t(b));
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
  AppendUtf8(out, 0x1F600);
  EXPECT_EQ(out, "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace velmora
