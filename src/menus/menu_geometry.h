// Where the menu bar titles and the drop-down box lie, what a hot letter is, and the mouse's row size.
#pragma once

#include <cstdint>
#include <string>

#include "menus/menu_model.h"

namespace velmora {

inline constexpr int kBarFirstColumn = 4;  // where the first bar title starts
inline constexpr int kBarGap = 2;          // blank columns between two bar titles
inline constexpr int kMenuColumns = 80;

// Row 1 holds the title line when the title bar is on, and the menu bar moves to row 2.
int BarRow(int titleBar);

// The two bytes of a HiWords word.
int HiWordHigh(int16_t word);
int HiWordLow(int16_t word);

// Column of menu's bar title text: the first at kBarFirstColumn, each next one after the gap and
// the extra blanks its own bar word asks for.
int BarTitleColumn(const MenuTable<std::string>& titles, const MenuTable<int16_t>& hiWords, int menu);
// The menu whose bar title area (one blank either side of the text) holds col; -1 when none.
int BarTitleAt(const MenuTable<std::string>& titles, const MenuTable<int16_t>& hiWords, int col);
// First interior column of a box widest columns wide under a bar title at titleColumn: one to the
// left of the title, moved left so that the frame ends in the last column when it would pass it.
int BoxLeft(int titleColumn, int widest);

// 0-based offset of the title's hot letter, or -1 when its offset lies outside the title (a bad
// "HI=" value) or the title is a separator: such entries have no hot letter.
int HotLetterOffset(const std::string& title, int16_t hiWord);
bool IsSeparator(const std::string& title);
bool IsInactive(int16_t hiWord);
// The hot letter as keys are compared with it: a to z folded to upper case, -1 when none.
int HotLetter(const std::string& title, int16_t hiWord);

// Mouse driver units per text row: 7 on screens of more than 43 rows under DOS 10.00 or later.
int MouseRowDivisor(int rows, int dosVersion);

// The letter or digit on the key an Alt combination reports: the letters by their scan code,
// the digits by their Alt scan code minus 119. -1 for any other position.
int KeyLetter(int position);

}  // namespace velmora
