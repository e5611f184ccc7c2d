// PC text attributes to terminal colours and modes: the PC/curses colour order, bright as bold
// where the terminal has fewer than 16 colours, and the monochrome adapter's rules.
#include "platform/terminal/colour_map.h"

namespace velmora {

namespace {

// PC order is black, blue, green, cyan, red, magenta, brown, white; curses swaps the red and
// blue bits.
constexpr int kPcToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr uint8_t kBright = 0x08;
constexpr uint8_t kBlink = 0x80;

// The MDA decodes only four looks from the colour bits: black on black is blank, black on
// white is reverse video, foreground 1 is underlined, anything else is normal.
CellStyle MonochromeStyle(uint8_t attribute) {
  int fg = attribute & 7;
  int bg = (attribute >> 4) & 7;
  CellStyle style;
  style.blink = (attribute & kBlink) != 0;
  if (fg == 0 && bg == 0) {
    style.invisible = true;
    return style;
  }
  if (fg == 0 && bg == 7) {
    style.reverse = true;
    return style;
  }
  style.underline = fg == 1;
  style.bold = (attribute & kBright) != 0;
  return style;
}

// A colour adapter on a terminal without colours: a coloured background stands out as reverse
// video, a bright foreground as bold.
CellStyle ColourlessStyle(uint8_t attribute) {
  int fg = attribute & 7;
  int bg = (attribute >> 4) & 7;
  CellStyle style;
  style.blink = (attribute & kBlink) != 0;
  style.bold = (attribute & kBright) != 0;
  style.reverse = bg != 0;
  style.invisible = fg == bg && !style.bold;
  return style;
}

CellStyle ColourStyle(uint8_t attribute, int colours) {
  bool bright = (attribute & kBright) != 0;
  CellStyle style;
  style.fg = kPcToCurses[attribute & 7];
  style.bg = kPcToCurses[(attribute >> 4) & 7];
  if (bright && colours >= 16) style.fg += 8;
  style.bold = bright && colours < 16;
  style.blink = (attribute & kBlink) != 0;
  return style;
}

}  // namespace

int PcToCursesColour(int pcColour) {
  return kPcToCurses[pcColour & 7];
}

ColourMap::ColourMap(bool monochrome, int colours) : monochrome_(monochrome) {
  for (int a = 0; a < 256; ++a) {
    uint8_t attribute = uint8_t(a);
    if (monochrome) {
      styles_[a] = MonochromeStyle(attribute);
    } else if (colours < 8) {
      styles_[a] = ColourlessStyle(attribute);
    } else {
      styles_[a] = ColourStyle(attribute, colours);
    }
  }
}

}  // namespace velmora
