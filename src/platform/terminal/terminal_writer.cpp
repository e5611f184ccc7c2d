// Terminal bytes for a frame: cursor moves, attribute changes and characters, from terminfo
// strings, sending an attribute or a move only where the terminal does not have it already.
#include "platform/terminal/terminal_writer.h"

#include <algorithm>
#include <cctype>

#include <term.h>

#include "platform/terminal/cp437.h"

namespace velmora {

namespace {

constexpr uint8_t kFullBlock = 0xDB;
constexpr int kRepeatProbe = 'X';
constexpr int kMostSingleSteps = 8;  // longer runs of one-cell moves are never the shortest

// DECSCUSR styles: the PC cursor blinks.
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

// terminfo padding ("$<5>", "$<2*/>") is a delay for tputs; written raw it would show.
std::string DropPadding(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p + 2;
      while (*end && *end != '>') ++end;
      if (*end == '>') {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// "ESC [ digits-and-semicolons m": a plain SGR sequence that may be merged with another.
bool IsSgr(const std::string& sequence) {
  if (sequence.size() < 4 || sequence[0] != '\x1b' || sequence[1] != '[' || sequence.back() != 'm') return false;
  for (size_t i = 2; i + 1 < sequence.size(); ++i)
    if (!(std::isdigit(uint8_t(sequence[i])) || sequence[i] == ';')) return false;
  return true;
}

}  // namespace

std::string ExpandCapability(const std::string& capability, int p1, int p2) {
  if (capability.empty()) return {};
  const char* expanded = tiparm(capability.c_str(), p1, p2);
  return expanded ? DropPadding(expanded) : std::string();
}

FrameWriter::FrameWriter(const TerminalCaps& caps, bool utf8) : caps_(caps) {
  // acsc pairs each VT100 name with the byte that draws it once the set is entered.
  std::array<char, 128> alternate{};
  if (!caps.enterAcs.empty() && !caps.exitAcs.empty()) {
    for (size_t i = 0; i + 1 < caps.acsChars.size(); i += 2) {
      uint8_t name = uint8_t(caps.acsChars[i]);
      if (name < 128) alternate[name] = caps.acsChars[i + 1];
    }
  }
  for (int b = 0; b < 256; ++b) {
    uint8_t ch = uint8_t(b);
    Glyph& glyph = glyphs_[b];
    if (utf8) {
      AppendUtf8(glyph.text, Cp437ToUnicode(ch));
    } else if (char name = Cp437ToAcsName(ch); name != 0 && alternate[uint8_t(name)] != 0) {
      glyph.text = std::string(1, alternate[uint8_t(name)]);
      glyph.alternate = true;
      usesAlternate_ = true;
    } else if (ch == kFullBlock && !caps.reverse.empty()) {
      glyph.text.assign(1, ' ');
      glyph.reverse = true;
    } else {
      glyph.text = std::string(1, Cp437ToAscii(ch));
    }
  }
  std::string reset = ExpandCapability(caps.resetAttributes);
  std::string exit = ExpandCapability(caps.exitAcs);
  resetLeavesCharset_ = exit.empty() || reset.find(exit) == std::string::npos;
  // rep is used only where it is the character followed by a sequence of its own, so that the
  // glyph can go before that sequence.
  std::string probe = ExpandCapability(caps.repeatChar, kRepeatProbe, 5);
  repeatUsable_ = probe.size() > 1 && probe[0] == char(kRepeatProbe) &&
                  probe.find(char(kRepeatProbe), 1) == std::string::npos;
  single_[kUp] = ExpandCapability(caps.cursorUp);
  single_[kDown] = ExpandCapability(caps.cursorDown);
  // A line feed on the bottom row scrolls, and on a terminal whose size is not what it reports
  // the bottom row may come early; the counted move stops at the margin instead.
  if (single_[kDown] == "\n") single_[kDown].clear();
  single_[kLeft] = ExpandCapability(caps.cursorLeft);
  single_[kRight] = ExpandCapability(caps.cursorRight);
  carriageReturn_ = ExpandCapability(caps.carriageReturn);
  addressFloor_ = ExpandCapability(caps.cursorAddress, 0, 0).size();
  eraseLine_ = ExpandCapability(caps.eraseLine);
}

const std::string& FrameWriter::Counted(Move move, int n) {
  const size_t which = size_t(move), i = size_t(std::clamp(n, 0, kColumns));
  if (!countedKnown_[which][i]) {
    const std::string& cap = move == kUp      ? caps_.parmUp
                             : move == kDown  ? caps_.parmDown
                             : move == kLeft  ? caps_.parmLeft
                             : move == kRight ? caps_.parmRight
                                              : caps_.columnAddress;
    counted_[which][i] = ExpandCapability(cap, int(i));
    countedKnown_[which][i] = true;
  }
  return counted_[which][i];
}

const std::string& FrameWriter::RepeatSuffix(int count) {
  const size_t i = size_t(std::clamp(count, 0, kColumns));
  if (!countedKnown_[kMoves][i]) {
    counted_[kMoves][i] = ExpandCapability(caps_.repeatChar, kRepeatProbe, int(i)).substr(1);
    countedKnown_[kMoves][i] = true;
  }
  return counted_[kMoves][i];
}

void FrameWriter::SetTerminalSize(int rows, int cols) {
  termRows_ = rows;
  termCols_ = cols;
  row_ = col_ = -1;
}

void FrameWriter::Forget() {
  row_ = col_ = -1;
  pastLastColumn_ = false;
  styleKnown_ = false;
  cursor_ = CursorLook::Unknown;
  charset_ = Charset::Unknown;
}

void FrameWriter::Cleared() {
  Forget();
  row_ = col_ = 0;
  style_ = CellStyle{};
  styleKnown_ = true;
  charset_ = resetLeavesCharset_ ? Charset::Unknown : Charset::Normal;
}

void FrameWriter::SetCharset(std::string& out, bool alternate) {
  Charset wanted = alternate ? Charset::Alternate : Charset::Normal;
  if (charset_ == wanted) return;
  out += ExpandCapability(alternate ? caps_.enterAcs : caps_.exitAcs);
  charset_ = wanted;
}

bool FrameWriter::Steps(std::string& out, int n, Move move) {
  // Counts beyond a row's width come only from a counted move.
  const std::string& counted = n <= kColumns ? Counted(move, n) : std::string();
  const std::string& one = single_[move];
  const bool singles = !one.empty() && n <= kMostSingleSteps;
  if (counted.empty() && !singles) return false;
  if (!singles || (!counted.empty() && counted.size() <= one.size() * size_t(n))) {
    out += counted;
  } else {
    for (int i = 0; i < n; ++i) out += one;
  }
  return true;
}

void FrameWriter::MoveTo(std::string& out, int row, int col) {
  if (row == row_ && col == col_ && !pastLastColumn_) return;
  // From where the cursor is, the shortest of: up or down, then right or left; a carriage
  // return, up or down, then right; up or down, then the column; the cursor address.
  std::string best;
  bool found = false;
  auto consider = [&](const std::string& candidate, bool possible) {
    if (possible && (!found || candidate.size() < best.size())) {
      best = candidate;
      found = true;
    }
  };
  if (row_ >= 0) {
    std::string vertical;
    const bool verticalOk = row == row_ || (row > row_ ? Steps(vertical, row - row_, kDown)
                                                        : Steps(vertical, row_ - row, kUp));
    if (verticalOk && !carriageReturn_.empty()) {
      std::string fromStart = carriageReturn_ + vertical;
      consider(fromStart, col == 0 || Steps(fromStart, col, kRight));
    }
    if (verticalOk && col_ >= 0 && !pastLastColumn_) {
      std::string along = vertical;
      consider(along, col == col_ || (col > col_ ? Steps(along, col - col_, kRight)
                                                 : Steps(along, col_ - col, kLeft)));
      const std::string& column = Counted(kColumn, col);
      consider(vertical + column, !column.empty());
    }
  }
  // The cursor address is expanded only when it may be shorter: no address is shorter than home's.
  if (!found || best.size() > addressFloor_) {
    std::string address = ExpandCapability(caps_.cursorAddress, row, col);
    if (!found || address.size() <= best.size()) best = address;
  }
  out += best;
  row_ = row;
  col_ = col;
  pastLastColumn_ = false;
}

void FrameWriter::SetStyle(std::string& out, const CellStyle& style) {
  if (styleKnown_ && style == style_) return;
  bool modesChange = !styleKnown_ || style.bold != style_.bold || style.blink != style_.blink ||
                     style.underline != style_.underline || style.reverse != style_.reverse;
  // Only a reset brings back the terminal's default colours or turns a mode off.
  bool reset = modesChange || (style.fg < 0 && style_.fg >= 0) || (style.bg < 0 && style_.bg >= 0);
  if (reset) {
    out += ExpandCapability(caps_.resetAttributes);
    if (style.bold) out += ExpandCapability(caps_.bold);
    if (style.blink) out += ExpandCapability(caps_.blink);
    if (style.underline) out += ExpandCapability(caps_.underline);
    if (style.reverse) out += ExpandCapability(caps_.reverse);
    charset_ = resetLeavesCharset_ ? Charset::Unknown : Charset::Normal;
  }
  const std::string* fg = style.fg >= 0 && (reset || style.fg != style_.fg) ? &ColourSequence(false, style.fg) : nullptr;
  const std::string* bg = style.bg >= 0 && (reset || style.bg != style_.bg) ? &ColourSequence(true, style.bg) : nullptr;
  if (fg && bg && IsSgr(*fg) && IsSgr(*bg)) {
    // Both colours in one SGR sequence: "ESC [ 30 ; 47 m" instead of two.
    out.append(*fg, 0, fg->size() - 1);
    out += ';';
    out.append(*bg, 2, std::string::npos);
  } else {
    if (fg) out += *fg;
    if (bg) out += *bg;
  }
  style_ = style;
  styleKnown_ = true;
}

const std::string& FrameWriter::ColourSequence(bool background, int colour) {
  const size_t which = background ? 1 : 0, n = size_t(colour & 0xFF);
  if (!colourKnown_[which][n]) {
    colourSequences_[which][n] = ExpandCapability(background ? caps_.background : caps_.foreground, colour);
    colourKnown_[which][n] = true;
  }
  return colourSequences_[which][n];
}

void FrameWriter::SetCursorLook(std::string& out, CursorLook look) {
  if (look == cursor_) return;
  if (look == CursorLook::Hidden) {
    out += ExpandCapability(caps_.cursorHidden);
  } else if (!caps_.cursorStyle.empty()) {
    if (cursor_ == CursorLook::Hidden || cursor_ == CursorLook::Unknown)
      out += ExpandCapability(caps_.cursorNormal);
    out += ExpandCapability(caps_.cursorStyle,
                            look == CursorLook::Block ? kBlinkingBlock : kBlinkingUnderline);
  } else if (look == CursorLook::Block && !caps_.cursorVisible.empty()) {
    // Without DECSCUSR the "very visible" cursor is the block one (the Linux console).
    out += ExpandCapability(caps_.cursorVisible);
  } else {
    out += ExpandCapability(caps_.cursorNormal);
  }
  cursor_ = look;
}

int FrameWriter::SameCells(const velmora::Frame& frame, int row, int col, int end) const {
  int count = 1;
  while (col + count < end && frame.At(row, col + count) == frame.At(row, col)) ++count;
  return count;
}

bool FrameWriter::Erasable(const CellStyle& style, const Glyph& glyph) const {
  // An erased cell takes the current background where the terminal has bce, the default one
  // elsewhere, and none of the modes a blank would show (underline, reverse).
  return !eraseLine_.empty() && glyph.text == " " && !glyph.alternate && !style.underline &&
         !style.reverse && !style.blink && (caps_.backColourErase || style.bg < 0);
}

std::string FrameWriter::Frame(const velmora::Frame& frame, const std::vector<CellRun>& runs,
                               const ColourMap& colours) {
  std::string out;
  for (const CellRun& run : runs) {
    if (run.row >= termRows_) continue;
    int end = std::min(run.col + run.length, termCols_);
    // The one cell that must not be written: runs stop short of it.
    if (caps_.bottomRightScrolls && run.row == termRows_ - 1 && end == termCols_) --end;
    for (int col = run.col; col < end;) {
      uint16_t cell = frame.At(run.row, col);
      CellStyle style = colours.Style(uint8_t(cell >> 8));
      const Glyph& glyph = glyphs_[style.invisible ? ' ' : cell & 0xFF];
      if (glyph.reverse) style.reverse = !style.reverse;
      const int same = SameCells(frame, run.row, col, end);
      MoveTo(out, run.row, col);
      SetStyle(out, style);
      // Blanks to the end of the terminal's row: erased, and the cursor stays where it is.
      if (col + same == termCols_ && Erasable(style, glyph) &&
          eraseLine_.size() < size_t(same) * glyph.text.size()) {
        out += eraseLine_;
        break;
      }
      if (usesAlternate_) SetCharset(out, glyph.alternate);
      out += glyph.text;
      int written = 1;
      // Where rep may ignore a UTF-8 character, the rest of its run would stay blank.
      if (repeatUsable_ && same > 1 && (glyph.text.size() == 1 || caps_.repeatsAnyCharacter)) {
        std::string suffix = RepeatSuffix(same);
        if (suffix.size() < glyph.text.size() * size_t(same - 1)) {
          out += suffix;
          written = same;
        }
      }
      col += written;
      // After the last column the terminal may wrap or wait to wrap: the column is not known,
      // and the row only where the cursor stays on it.
      col_ = col < termCols_ ? col : -1;
      if (col_ < 0 && !caps_.lastColumnStays) row_ = -1;
      pastLastColumn_ = col_ < 0 && row_ >= 0;
    }
  }
  bool shown = frame.cursorShown && frame.cursorRow < termRows_ && frame.cursorCol < termCols_;
  if (shown) {
    MoveTo(out, frame.cursorRow, frame.cursorCol);
    SetCursorLook(out, frame.blockCursor ? CursorLook::Block : CursorLook::Thin);
  } else {
    SetCursorLook(out, CursorLook::Hidden);
  }
  return out;
}

}  // namespace velmora
