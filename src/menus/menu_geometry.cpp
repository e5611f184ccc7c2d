// Where the menu bar titles and the drop-down box lie, what a hot letter is, and the mouse's row size.
#include "menus/menu_geometry.h"

#include <algorithm>
#include <string_view>

namespace velmora {

namespace {

// Position p (1-based) holds the key whose scan code is p; the digits sit where Alt+1 (120) to
// Alt+0 (129) land after subtracting 119.
constexpr std::string_view kKeyLetterTable = "1234567890     QWERTYUIOP    ASDFGHJKL     ZXCVBNM";

constexpr int kTallScreenRows = 43;
constexpr int kNarrowRowsDosVersion = 1000;

int TitleLength(const MenuTable<std::string>& titles, int menu) {
  return int(titles(0, menu).size());
}

}  // namespace

int BarRow(int titleBar) {
  return titleBar != 0 ? 2 : 1;
}

int HiWordHigh(int16_t word) {
  return (uint16_t(word) >> 8) & 0xFF;
}

int HiWordLow(int16_t word) {
  return uint16_t(word) & 0xFF;
}

int BarTitleColumn(const MenuTable<std::string>& titles, const MenuTable<int16_t>& hiWords, int menu) {
  int column = kBarFirstColumn;
  for (int i = 0; i < menu; ++i) column += TitleLength(titles, i) + kBarGap + HiWordLow(hiWords(0, i + 1));
  return column;
}

int BarTitleAt(const MenuTable<std::string>& titles, const MenuTable<int16_t>& hiWords, int col) {
  int column = kBarFirstColumn;
  for (int i = 0; i <= titles.LastMenu(); ++i) {
    if (i > 0) column += TitleLength(titles, i - 1) + kBarGap + HiWordLow(hiWords(0, i));
    if (col >= column - 1 && col <= column + TitleLength(titles, i)) return i;
  }
  return -1;
}

int BoxLeft(int titleColumn, int widest) {
  int left = titleColumn - 1;
  if (left + widest + 2 > kMenuColumns) left = kMenuColumns - 2 - widest;
  return std::max(left, 2);  // the frame needs column left - 1
}

int HotLetterOffset(const std::string& title, int16_t hiWord) {
  int offset = HiWordHigh(hiWord);
  if (IsSeparator(title) || offset >= int(title.size())) return -1;
  return offset;
}

bool IsSeparator(const std::string& title) {
  return title == kSeparatorTitle;
}

bool IsInactive(int16_t hiWord) {
  return HiWordLow(hiWord) != 0;
}

int HotLetter(const std::string& title, int16_t hiWord) {
  int offset = HotLetterOffset(title, hiWord);
  if (offset < 0) return -1;
  int c = uint8_t(title[size_t(offset)]);
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

int MouseRowDivisor(int rows, int dosVersion) {
  return rows > kTallScreenRows && dosVersion >= kNarrowRowsDosVersion ? 7 : 8;
}

int KeyLetter(int position) {
  if (position < 1 || position > int(kKeyLetterTable.size())) return -1;
  return uint8_t(kKeyLetterTable[size_t(position - 1)]);
}

}  // namespace velmora
