// The pop-up charts of the set-up screen: the 256 characters and the 128 colour attributes.
#pragma once

namespace velmora {

inline constexpr int kChartDrawOnly = 0xFF;  // flag in: only draw, the pointer left hidden
inline constexpr int kChartChosen = 0;       // flag out: the value was chosen
inline constexpr int kChartCancelled = 2;    // flag out: Esc, or a click off the chart

// Both are drawn with their top-left corner at the cursor and stay on the screen afterwards.
void CharChart(int& ch, int normalAttr, int hiliteAttr, int& flag);
void ColourChart(int& attr, int frameAttr, int& flag);

}  // namespace velmora
