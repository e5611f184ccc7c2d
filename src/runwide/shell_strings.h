// Small shell helpers: a text justified in a field, and whether the display is monochrome.
#pragma once

#include <string>

namespace velmora {

inline constexpr int kJustifyLeft = 0;
inline constexpr int kJustifyRight = 1;
inline constexpr int kJustifyCentre = 2;

// Trims blanks at both ends, then cuts the text to width or pads it with the fill character:
// behind it (mode 0), in front (1), or half in front and the rest behind (2). Any other mode
// leaves the trimmed text as it is.
void JustifyText(std::string& text, int width, int mode, int fill);

// True on a monochrome adapter (MDA or Hercules).
bool IsMono();

}  // namespace velmora
