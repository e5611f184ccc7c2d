// Text utilities: wildcard searches, safe slices, number conversions, scrambling, text arrays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// In the search patterns "?" matches any one character. Positions are 1-based, 0 means none.

// First match at or after start; 0 when the text is empty or start lies outside it; start itself
// for an empty pattern.
int InstrWild(int start, const std::string& text, const std::string& pattern);
// As InstrWild, with a-z compared as A-Z.
int InstrWildNoCase(int start, const std::string& text, const std::string& pattern);
// Last match beginning at or before start (-1: anywhere); 0 when none, when the pattern is empty
// or longer than the text.
int InstrRevWild(int start, const std::string& text, const std::string& pattern);

// The first n characters; the whole text when n is negative or beyond its length.
std::string LeftSafe(const std::string& text, int n);
int StrLen(const std::string& text);
// Code of the first character, -1 for the empty text.
int AscOrNone(const std::string& text);
void UpperInPlace(std::string& text);  // a-z only
// The text without the given characters (blanks unless told) at either end.
std::string TrimText(std::string_view text, std::string_view blanks = " ");
// Replaces every from[0] by to[0]; nothing when any of the three is empty.
void ReplaceChar(std::string& text, const std::string& from, const std::string& to);

// Decimal text without the leading blank of a positive number.
std::string IntToText(int n);
// Leading blanks, an optional sign, then digits with blanks between them skipped; stops at any
// other character; 0 when no digit comes. Values beyond 32 bits stop at the nearest limit.
int32_t TextToLong(const std::string& text);
// The nearest whole number, halves to the even one, as BASIC's conversions round (kept to
// integer arithmetic: the shell links no maths library for it).
int RoundHalfEven(double value);
int MaxInt(int a, int b);
int MinInt(int a, int b);

// Scrambles text in place; a second call with the same key restores it. Nothing happens when
// text or key is empty or the key is longer than kMaxScrambleKey characters.
inline constexpr int kMaxScrambleKey = 109;
void ScrambleText(std::string& text, const std::string& key);

// Text arrays: a pointer to the first element and the number of elements.

// Sorts by character code (upper case before lower case, a prefix before the longer text).
void SortStrings(std::string* first, int count, bool descending);
// count minus the empty elements at the end of the array.
int UsedLines(const std::string* first, int count);
// Bytes the elements take as CR LF lines: the sum of their lengths plus 2 each.
int32_t LinesByteCount(const std::string* first, int count);

}  // namespace velmora
