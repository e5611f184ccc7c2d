// Text utilities: wildcard searches, safe slices, number conversions, scrambling, text arrays.
#include "console/text_utils.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

namespace velmora {

namespace {

constexpr char kWildcard = '?';
// Added to a key byte each time it is used, so the key changes with every pass through it.
// Scrambled files depend on this value: changing it makes existing ones unreadable.
constexpr uint8_t kScrambleStep = 0x35;

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Whether pattern matches text at 0-based index at (the caller checked that it fits).
bool MatchesAt(const std::string& text, size_t at, const std::string& pattern, bool noCase) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char p = pattern[i];
    if (p == kWildcard) continue;
    const char t = text[at + i];
    if (noCase ? Upper(t) != Upper(p) : t != p) return false;
  }
  return true;
}

int SearchForward(int start, const std::string& text, const std::string& pattern, bool noCase) {
  if (text.empty() || start < 1 || start > int(text.size())) return 0;
  if (pattern.empty()) return start;
  for (size_t at = size_t(start - 1); at + pattern.size() <= text.size(); ++at)
    if (MatchesAt(text, at, pattern, noCase)) return int(at) + 1;
  return 0;
}

}  // namespace

int InstrWild(int start, const std::string& text, const std::string& pattern) {
  return SearchForward(start, text, pattern, false);
}

int InstrWildNoCase(int start, const std::string& text, const std::string& pattern) {
  return SearchForward(start, text, pattern, true);
}

int InstrRevWild(int start, const std::string& text, const std::string& pattern) {
  const int length = int(text.size());
  const int width = int(pattern.size());
  if (width == 0 || width > length) return 0;
  // The last candidate ends where a match beginning at start would end, but within the text.
  int end = length;
  if (start != -1 && start + width - 1 <= length) end = start + width - 1;
  for (; end >= width; --end)
    if (MatchesAt(text, size_t(end - width), pattern, false)) return end - width + 1;
  return 0;
}

std::string LeftSafe(const std::string& text, int n) {
  if (n < 0 || n >= int(text.size())) return text;
  return text.substr(0, size_t(n));
}

int StrLen(const std::string& text) {
  return int(text.size());
}

int AscOrNone(const std::string& text) {
  return text.empty() ? -1 : uint8_t(text[0]);
}

std::string TrimText(std::string_view text, std::string_view blanks) {
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

void UpperInPlace(std::string& text) {
  for (char& c : text) c = Upper(c);
}

void ReplaceChar(std::string& text, const std::string& from, const std::string& to) {
  if (text.empty() || from.empty() || to.empty()) return;
  std::replace(text.begin(), text.end(), from[0], to[0]);
}

std::string IntToText(int n) {
  return std::to_string(n);
}

int32_t TextToLong(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate the magnitude with room for the negative limit, which is one larger. Blanks are
  // skipped between digits only: the number starts right after the sign.
  const int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
  int64_t value = 0;
  for (bool digits = false; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' && digits) continue;
    if (c < '0' || c > '9') break;
    digits = true;
    value = std::min(value * 10 + (c - '0'), limit);
  }
  return int32_t(negative ? -value : value);
}

int RoundHalfEven(double value) {
  constexpr double kLimit = 2147483647.0;
  if (!(value > -kLimit)) return -2147483647;  // NaN too
  if (value > kLimit) return 2147483647;
  int64_t whole = int64_t(value);  // towards zero
  if (double(whole) > value) --whole;  // the floor
  const double fraction = value - double(whole);
  if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0)) ++whole;
  return int(whole);
}

int MaxInt(int a, int b) {
  return std::max(a, b);
}

int MinInt(int a, int b) {
  return std::min(a, b);
}

void ScrambleText(std::string& text, const std::string& key) {
  if (text.empty() || key.empty() || key.size() > size_t(kMaxScrambleKey)) return;
  std::string work = key;  // each call starts again from the key as given
  for (size_t i = 0; i < text.size(); ++i) {
    char& k = work[i % work.size()];
    k = char(uint8_t(k) + kScrambleStep);
    text[i] = char(text[i] ^ k);
  }
}

void SortStrings(std::string* first, int count, bool descending) {
  if (count < 2) return;
  // std::string compares bytes as unsigned character codes, the order the menus expect.
  if (descending) {
    std::sort(first, first + count, std::greater<>());
  } else {
    std::sort(first, first + count);
  }
}

int UsedLines(const std::string* first, int count) {
  while (count > 0 && first[count - 1].empty()) --count;
  return std::max(count, 0);
}

int32_t LinesByteCount(const std::string* first, int count) {
  int32_t bytes = 0;
  for (int i = 0; i < count; ++i) bytes += int32_t(first[i].size()) + 2;
  return bytes;
}

}  // namespace velmora
