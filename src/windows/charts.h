// The character and colour charts: pick a fill character or a colour attribute from a grid.
#pragma once

namespace velmora {

// flag values in and out.
inline constexpr int kChartDrawOnly = 0xFF;  // in: draw and return at once, pointer left hidden
inline constexpr int kChartChosen = 0;       // out: the value was chosen
inline constexpr int kChartCancelled = 2;    // out: Esc, or a click that cancels

// Both charts draw on page 0 with their top-left corner at the cursor and stay on the screen
// when they end: the caller saves and restores the area. The pointer is shown while they run.

// All 256 characters in a 16 x 16 grid, 35 columns by 18 rows, the highlighted one's code in
// decimal and hexadecimal on the bottom row. ch is the character to start on and, when chosen,
// the result.
void CharChart(int& ch, int normalAttr, int hiliteAttr, int& flag);

// The attributes 0 to 127 as coloured numbers in an 8 x 16 grid (columns are the background
// colours, rows the foregrounds), 34 columns by 18 rows. attr is taken modulo 128.
void ColourChart(int& attr, int frameAttr, int& flag);

}  // namespace velmora
