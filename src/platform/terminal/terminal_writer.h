// Terminal bytes for a frame: cursor moves, attribute changes and characters, from terminfo
// strings, sending an attribute or a move only where the terminal does not have it already.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "platform/terminal/colour_map.h"
#include "platform/terminal/presenter.h"

namespace velmora {

// The terminfo strings the writer uses (parameterised ones still in terminfo form). An empty
// string is a capability the terminal does not have.
struct TerminalCaps {
  std::string cursorAddress;                                     // cup
  std::string clearScreen;                                       // clear
  std::string resetAttributes, bold, blink, underline, reverse;  // sgr0 bold blink smul rev
  std::string foreground, background;                            // setaf setab
  std::string cursorHidden, cursorNormal, cursorVisible;         // civis cnorm cvvis
  std::string cursorStyle, cursorStyleReset;                     // Ss Se (DECSCUSR)
  std::string audibleBell;                                       // bel
  std::string acsChars;                                          // acsc
  std::string enterAcs, exitAcs, enableAcs;                      // smacs rmacs enacs
  // What shortens a frame; each may be missing, and a frame is then sent without it.
  std::string repeatChar;                         // rep
  // rep repeats a UTF-8 character too. tmux repeats only a one-byte one, and a terminal
  // behind a name it only partly is may do the same, so this is set only where no
  // multiplexer stands between us and the terminal.
  bool repeatsAnyCharacter = false;
  std::string eraseLine;                          // el
  bool backColourErase = false;                   // bce: erasing paints the current background
  std::string carriageReturn;                     // cr
  std::string cursorUp, cursorDown;               // cuu1 cud1
  std::string cursorLeft, cursorRight;            // cub1 cuf1
  std::string parmUp, parmDown, parmLeft, parmRight;  // cuu cud cub cuf
  std::string columnAddress;                      // hpa
  int colours = 0;
  // Writing the terminal's bottom-right cell scrolls the screen (auto margins that cannot be
  // turned off and no newline glitch), so that one cell is never written.
  bool bottomRightScrolls = false;
  // After the last column is written the cursor stays on that row (no auto margins, margins
  // turned off, or the newline glitch), so a carriage return reaches the row's start.
  bool lastColumnStays = false;
};

// A terminfo string with its parameters filled in and padding delays dropped.
std::string ExpandCapability(const std::string& capability, int p1 = 0, int p2 = 0);

class FrameWriter {
 public:
  FrameWriter(const TerminalCaps& caps, bool utf8);

  // The terminal's size, for the cell that must not be written and the end of a row.
  void SetTerminalSize(int rows, int cols);
  // The terminal's attributes, cursor position and cursor look are no longer known (after a
  // resume, a notice): the next frame sets each of them before it relies on it.
  void Forget();
  // The terminal has just been reset to its default attributes and cleared (sgr0, clear): its
  // cursor is home and its attributes are the defaults.
  void Cleared();

  // The bytes that draw the runs of frame and then put the cursor where the frame wants it.
  std::string Frame(const velmora::Frame& frame, const std::vector<CellRun>& runs,
                    const ColourMap& colours);

  // What a code page 437 byte is sent as. In a UTF-8 locale its character; otherwise the
  // terminal's alternate character set where that has it, the full block as a blank in
  // reverse video, and an ASCII stand-in for the rest.
  struct Glyph {
    std::string text;
    bool alternate = false;  // text is in the alternate character set
    bool reverse = false;    // drawn with foreground and background swapped
  };
  const Glyph& GlyphOf(uint8_t ch) const { return glyphs_[ch]; }

 private:
  enum class CursorLook { Unknown, Hidden, Thin, Block };
  enum class Charset { Unknown, Normal, Alternate };

  void MoveTo(std::string& out, int row, int col);
  // The moves the writer may choose from, each expanded once (for a count: once per count).
  enum Move { kUp, kDown, kLeft, kRight, kColumn, kMoves };
  const std::string& Counted(Move move, int n);
  // The shortest way to move n cells along one axis with the single step or the counted move;
  // false when the terminal has neither.
  bool Steps(std::string& out, int n, Move move);
  // How many cells from col on the row are the same as the one at col (within end).
  int SameCells(const velmora::Frame& frame, int row, int col, int end) const;
  bool Erasable(const CellStyle& style, const Glyph& glyph) const;
  // What follows a character so that it shows count times in all.
  const std::string& RepeatSuffix(int count);
  void SetStyle(std::string& out, const CellStyle& style);
  void SetCursorLook(std::string& out, CursorLook look);
  void SetCharset(std::string& out, bool alternate);
  // setaf or setab expanded for a colour, once per colour: the frame writer's hottest call.
  const std::string& ColourSequence(bool background, int colour);

  TerminalCaps caps_;
  std::array<Glyph, 256> glyphs_;
  bool usesAlternate_ = false;       // some glyph is drawn from the alternate set
  bool resetLeavesCharset_ = true;   // sgr0 does not include rmacs: the set is not known after it
  Charset charset_ = Charset::Unknown;
  int termRows_ = 0;
  int termCols_ = 0;
  int row_ = -1;  // where the terminal's cursor is, -1 when not known
  int col_ = -1;
  bool pastLastColumn_ = false;  // col_ is not known, but the cursor is on row_ (lastColumnStays)
  bool repeatUsable_ = false;    // rep writes its character, then a sequence that repeats it
  std::array<std::string, kMoves> single_;  // cuu1 cud1 cub1 cuf1, expanded
  std::string carriageReturn_, eraseLine_;
  size_t addressFloor_ = 0;  // the length of the shortest cursor address, home's
  std::array<std::array<std::string, kColumns + 1>, kMoves + 1> counted_;  // the last: rep
  std::array<std::bitset<kColumns + 1>, kMoves + 1> countedKnown_;
  bool styleKnown_ = false;
  CellStyle style_;
  CursorLook cursor_ = CursorLook::Unknown;
  std::array<std::array<std::string, 256>, 2> colourSequences_;
  std::array<std::bitset<256>, 2> colourKnown_;
};

}  // namespace velmora
