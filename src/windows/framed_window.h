// Framed windows of the file dialog and its boxes: fixed colours, block border, opening animation.
#pragma once

namespace velmora {

// The fixed attributes of these windows; they do not follow the configured colours.
inline constexpr int kWinInterior = 0x70;   // window interior, normal text and list items
inline constexpr int kWinFrame = 0x7F;      // thin frames, button brackets, a list's choice
inline constexpr int kWinBorder = 0x74;     // thick window border
inline constexpr int kWinTitle = 0x71;      // window title
inline constexpr int kWinFocus = 0x1F;      // the element that has the focus
inline constexpr int kWinShadow = 0x08;     // shadow
inline constexpr int kWinArrows = 0x0F;     // list scroll arrows
inline constexpr int kWinPromptLine = 0x2F; // the prompt line at the bottom of the screen

// Thin double-line frame in kWinFrame; the interior is left alone.
void DrawFrame(int top, int left, int bottom, int right);
// Thick block border in kWinBorder; the interior is left alone.
void DrawBlockFrame(int top, int left, int bottom, int right);
// Grows the window open from screen column 40 (at once on a CGA), then clears the interior to
// blanks in kWinInterior and draws the block border. Windows are at least 2 rows by 4 columns.
void ExplodeWindow(int top, int left, int bottom, int right);
// The shadow right of and below a window.
void PaintWindowShadow(int top, int left, int bottom, int right);

}  // namespace velmora
