// PC text attributes to terminal colours and modes: the PC/curses colour order, bright as bold
// where the terminal has fewer than 16 colours, and the monochrome adapter's rules.
#pragma once

#include <array>
#include <cstdint>

namespace velmora {

// How one attribute looks on the terminal. Colours are curses colour numbers; -1 is the
// terminal's own default colour.
struct CellStyle {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
  bool invisible = false;  // the character is drawn as a blank
  bool operator==(const CellStyle&) const = default;
};

// PC colour number (0-7) to curses colour number: blue and red, cyan and brown trade places.
int PcToCursesColour(int pcColour);

class ColourMap {
 public:
  // monochrome: the machine has a monochrome adapter, so the MDA rules apply.
  // colours: what the terminal has (0 when none, 8, 16, 256, ...).
  ColourMap(bool monochrome, int colours);

  const CellStyle& Style(uint8_t attribute) const { return styles_[attribute]; }
  bool Monochrome() const { return monochrome_; }

 private:
  bool monochrome_;
  std::array<CellStyle, 256> styles_;
};

}  // namespace velmora
