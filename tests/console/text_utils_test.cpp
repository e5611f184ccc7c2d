// Wildcard searches, safe slices, number conversions, scrambling and text-array helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/text_utils.h"

namespace velmora {
namespace {

// One search with its result, shared by the forward and backward tests. Positions count from 1 and
// an expected 0 means not found; in the backward cases a start of -1 sets no limit.
struct SearchCase {
  const char* name;
  int start;
  std::string text;
  std::string pattern;
  int expected;
};

// A '?' in the pattern stands for exactly one character. "?.M" in "READ.ME" matches "D.M", so the
// result is 4, where the wildcard sits, not the dot at 5. An empty pattern returns start, but only
// while start lies within the text.
TEST(InstrWildTest, FindsFirstMatchAtOrAfterStart) {
  const SearchCase cases[] = {
      {"wildcard matches the dot's neighbour", 1, "READ.ME", "?.M", 4},
      {"no match begins at or after start", 5, "READ.ME", "?.M", 0},
      {"match at start itself", 4, "READ.ME", "D.", 4},
      {"pattern fills the text", 1, "ABC", "A?C", 1},
      {"pattern longer than the rest", 2, "ABC", "BCD", 0},
      {"case matters", 1, "read.me", "READ", 0},
      {"question mark in the text is no wildcard", 1, "?B", "AB", 0},
      {"empty pattern gives start", 3, "ABC", "", 3},
      {"empty text", 1, "", "", 0},
      {"start below 1", 0, "ABC", "A", 0},
      {"start beyond the text", 4, "ABC", "", 0},
      {"high bytes compare as themselves", 1, "x\xC4\xC4y", "\xC4y", 3},
  };
  for (const SearchCase& c : cases)
    EXPECT_EQ(InstrWild(c.start, c.text, c.pattern), c.expected) << c.name;
}

// Both text and pattern are folded, so either may be in lower case. Start works as in InstrWild:
// from 2, "abcabc" skips the match at 1 and gives 4.
TEST(InstrWildTest, NoCaseFoldsOnlyAsciiLetters) {
  EXPECT_EQ(InstrWildNoCase(1, "menu.def", "?.DEF"), 4);
  EXPECT_EQ(InstrWildNoCase(1, "MAXDEFS=3", "maxdefs="), 1);
  EXPECT_EQ(InstrWildNoCase(1, "\x84", "\x8E"), 0);  // a-umlaut is not raised to A-umlaut
  EXPECT_EQ(InstrWildNoCase(0, "abc", "A"), 0);
  EXPECT_EQ(InstrWildNoCase(2, "abcabc", "A?C"), 4);
}

// Start limits where a match may begin, not where it ends. The backslashes stand at 3 and 7, so
// start 6 gives 3 and start 7 gives 7. Unlike the forward search, an empty pattern gives 0.
TEST(InstrRevWildTest, FindsLastMatchBeginningAtOrBeforeStart) {
  const SearchCase cases[] = {
      {"anywhere: the last backslash", -1, "A:\\DOS\\X.BAT", "\\", 7},
      {"before start: the first backslash", 6, "A:\\DOS\\X.BAT", "\\", 3},
      {"match beginning exactly at start", 7, "A:\\DOS\\X.BAT", "\\", 7},
      {"start beyond the text searches from its end", 40, "A:\\DOS\\X.BAT", "\\", 7},
      {"wildcard", -1, "A.B.C", ".?", 4},
      {"wildcard before start", 3, "A.B.C", ".?", 2},
      {"pattern ending at the text's end", -1, "XYZ", "YZ", 2},
      {"no match", -1, "ABC", "D", 0},
      {"pattern longer than the text", -1, "AB", "ABC", 0},
      {"empty pattern", -1, "AB", "", 0},
      {"empty text", -1, "", "A", 0},
      {"start 0 is before every match", 0, "ABC", "A", 0},
  };
  for (const SearchCase& c : cases)
    EXPECT_EQ(InstrRevWild(c.start, c.text, c.pattern), c.expected) << c.name;
}

TEST(TextTest, LeftSafeNeverCutsBeyondTheText) {
  EXPECT_EQ(LeftSafe("ABC", 5), "ABC");
  EXPECT_EQ(LeftSafe("ABC", 0), "");
  EXPECT_EQ(LeftSafe("ABC", 2), "AB");
  EXPECT_EQ(LeftSafe("ABC", 3), "ABC");
  // A negative count returns the whole text, while 0 returns none of it.
  EXPECT_EQ(LeftSafe("ABC", -1), "ABC");
  EXPECT_EQ(LeftSafe("", 3), "");
}

TEST(TextTest, CharacterHelpers) {
  // The explicit length keeps the zero byte inside the string; StrLen counts it instead of
  // stopping there.
  EXPECT_EQ(StrLen(std::string("A\0B", 3)), 3);
  EXPECT_EQ(AscOrNone(""), -1);
  EXPECT_EQ(AscOrNone("\xDB"), 0xDB);  // codes above 127 are not negative

  // The literal is split because a hex escape takes in every hex digit that follows: "\x81ber"
  // would read 'b' and 'e' as part of the number.
  std::string text =
      "Menu \x81"
      "ber z";
  UpperInPlace(text);
  EXPECT_EQ(text,
            "MENU \x81"
            "BER Z");

  std::string path = "C:/DOS/X";
  ReplaceChar(path, "/", "\\x");  // only the first character of each counts
  EXPECT_EQ(path, "C:\\DOS\\X");
  // With either argument empty there is no character to find or to put in, so the path stays
  // unchanged.
  ReplaceChar(path, "", "/");
  ReplaceChar(path, "\\", "");
  EXPECT_EQ(path, "C:\\DOS\\X");
}

// Only blanks are trimmed unless a second argument lists the characters, so tabs survive by
// default. Blanks between words stay.
TEST(TextTest, TrimTextTakesOnlyTheGivenCharactersAtTheEnds) {
  EXPECT_EQ(TrimText("  a b  "), "a b");
  EXPECT_EQ(TrimText("   "), "");
  EXPECT_EQ(TrimText(""), "");
  EXPECT_EQ(TrimText("\tx\t"), "\tx\t");
  EXPECT_EQ(TrimText(" \tx \t", " \t"), "x");
}

TEST(NumberTest, IntToTextHasNoLeadingBlank) {
  EXPECT_EQ(IntToText(-12), "-12");
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(32767), "32767");
  EXPECT_EQ(IntToText(-32768), "-32768");
}

// Skips leading blanks, takes an optional sign, then collects digits and ignores blanks between
// them, stopping at any other character: " -1 2x" gives -12 and "1-2" gives 1. Text without a
// usable digit gives 0, and values beyond 32 bits stop at the nearest limit.
TEST(NumberTest, TextToLongReadsDigitsAcrossBlanksBetweenThem) {
  const struct {
    std::string text;
    int32_t expected;
  } cases[] = {
      {" -1 2x", -12},
      {"42", 42},
      {"+7", 7},
      {"   ", 0},
      {"", 0},
      {"x12", 0},
      {"-", 0},
      {"1-2", 1},
      {"0 5", 5},
      {"1 2 3 x", 123},
      {"- 5", 0},  // blanks count only between digits, not after the sign
      {" + 7", 0},
      {"+ 7", 0},
      {"-  ", 0},
      {"12.9", 12},
      {"100000", 100000},  // beyond 16 bits
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToLong(c.text), c.expected) << '"' << c.text << '"';
}

// Compared as unsigned numbers, -1 would be larger than 1 and both results would swap.
TEST(NumberTest, MaxIntAndMinIntAreSigned) {
  EXPECT_EQ(MaxInt(-1, 1), 1);
  EXPECT_EQ(MinInt(-1, 1), -1);
  EXPECT_EQ(MaxInt(-5, -9), -5);
  EXPECT_EQ(MinInt(3, 3), 3);
}

TEST(ScrambleTest, SecondPassWithTheSameKeyRestoresTheText) {
  std::string original(256, '\0');
  // 256 bytes take the 11-character key through 23 full passes and 3 characters more, so the round
  // trip also covers the key's changes between passes.
  for (int i = 0; i < 256; ++i) original[i] = char(i);  // longer than the key, every byte value
  const std::string key = "Velmora key";
  std::string text = original;
  ScrambleText(text, key);
  EXPECT_NE(text, original);
  ScrambleText(text, key);
  EXPECT_EQ(text, original);
}

TEST(ScrambleTest, KeyChangesWithEveryPassThroughIt) {
  // With a one-byte key a plain XOR would scramble equal bytes alike.
  std::string text(4, 'A');
  // Every character completes a pass through a one-byte key, so equal neighbours must already
  // differ.
  ScrambleText(text, "k");
  EXPECT_NE(text[0], text[1]);
  EXPECT_NE(text[1], text[2]);
  // A different key gives a different result; chained keys undo in reverse order.
  std::string a = "configuration record", b = a;
  ScrambleText(a, "first");
  ScrambleText(b, "other");
  EXPECT_NE(a, b);
  ScrambleText(a, "second");
  // The second "second" cancels the one before it and leaves the text as "first" made it, which
  // the last call then undoes.
  ScrambleText(a, "second");
  ScrambleText(a, "first");
  EXPECT_EQ(a, "configuration record");
}

TEST(ScrambleTest, EmptyOrOverlongKeyLeavesTheTextAlone) {
  std::string text = "unchanged";
  ScrambleText(text, "");
  // Key lengths from 1 to 109 are accepted; 110 is the first length that is ignored.
  ScrambleText(text, std::string(110, 'k'));
  EXPECT_EQ(text, "unchanged");
  ScrambleText(text, std::string(109, 'k'));  // the longest key still works
  EXPECT_NE(text, "unchanged");
  std::string empty;
  ScrambleText(empty, "key");
  EXPECT_EQ(empty, "");
}

// Bytes compare as unsigned codes, so "\x80" comes after "a"; as signed characters it would sort
// before the letters. A shorter text precedes a longer one that begins with it, and the last
// argument reverses the order.
TEST(TextArrayTest, SortStringsByCharacterCode) {
  std::vector<std::string> names = {"a", "ABC", "Z", "AB", "", "\x80", "B"};
  SortStrings(names.data(), int(names.size()), false);
  EXPECT_EQ(names, (std::vector<std::string>{"", "AB", "ABC", "B", "Z", "a", "\x80"}));
  SortStrings(names.data(), int(names.size()), true);
  EXPECT_EQ(names, (std::vector<std::string>{"\x80", "a", "Z", "B", "ABC", "AB", ""}));
}

TEST(TextArrayTest, SortStringsTouchesOnlyTheCountedElements) {
  std::vector<std::string> names = {"Q", "D", "C", "B", "A"};
  // Sorts only "D", "C", "B" in the middle; "Q" and "A" on either side must stay. Counts of 1 and
  // 0 change nothing.
  SortStrings(&names[1], 3, false);
  EXPECT_EQ(names, (std::vector<std::string>{"Q", "B", "C", "D", "A"}));
  SortStrings(&names[0], 1, false);
  SortStrings(&names[0], 0, true);
  EXPECT_EQ(names, (std::vector<std::string>{"Q", "B", "C", "D", "A"}));
}

// The result is the position of the last non-empty element, counted from 1. Among the first 4
// elements the fourth is empty, which leaves 3.
TEST(TextArrayTest, UsedLinesIgnoresEmptyTail) {
  std::vector<std::string> lines(10);
  for (int i = 0; i < 7; ++i) lines[i] = "item";
  lines[3] = "";  // an empty element inside still counts
  EXPECT_EQ(UsedLines(lines.data(), 10), 7);
  EXPECT_EQ(UsedLines(lines.data(), 4), 3);
  EXPECT_EQ(UsedLines(std::vector<std::string>(5).data(), 5), 0);
  EXPECT_EQ(UsedLines(lines.data(), 0), 0);
}

TEST(TextArrayTest, LinesByteCountAddsTheLineEnds) {
  const std::vector<std::string> lines = {"ABC", "", "DE"};
  // Each element counts its length plus 2 for CR LF: 5 + 2 + 4 = 11, the number of bytes
  // LinesToBuffer writes for the same lines.
  EXPECT_EQ(LinesByteCount(lines.data(), 3), 3 + 2 + 0 + 2 + 2 + 2);
  EXPECT_EQ(LinesByteCount(lines.data(), 0), 0);
}

// Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. Values too large for an
// int are held at 2147483647 or -2147483647, which is one above the smallest int.
TEST(TextUtilsTest, RoundHalfEvenRoundsHalvesToTheEvenNumber) {
  const struct {
    double value;
    int rounded;
  } cases[] = {{2.5, 2}, {3.5, 4}, {7.6, 8}, {7.4, 7}, {-2.5, -2}, {-3.5, -4}, {-0.4, 0}, {0.0, 0},
               {1e12, 2147483647}, {-1e12, -2147483647}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

}  // namespace
}  // namespace velmora
