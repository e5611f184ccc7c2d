// Terminal bytes for a frame: cursor moves, attribute changes and characters, from terminfo
// strings, sending an attribute or a move only where the terminal does not have it already.
#include "platform/terminal/terminal_writer.h"

#include <cctype>

#include <term.h>

#include "platform/terminal/cp437.h"

namespace velmora {

namespace {

constexpr uint8_t kFullBlock = 0xDB;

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
}

void FrameWriter::SetTerminalSize(int rows, int cols) {
  termRows_ = rows;
  termCols_ = cols;
  row_ = col_ = -1;
}

void FrameWriter::Forget() {
  row_ = col_ = -1;
  styleKnown_ = false;
  cursor_ = CursorLook::Unknown;
  charset_ = Charset::Unknown;
}

void FrameWriter::SetCharset(std::string& out, bool alternate) {
  Charset wanted = alternate ? Charset::Alternate : Charset::Normal;
  if (charset_ == wanted) return;
  out += ExpandCapability(alternate ? caps_.enterAcs : caps_.exitAcs);
  charset_ = wanted;
}

void FrameWriter::MoveTo(std::string& out, int row, int col) {
  if (row == row_ && col == col_) return;
  out += ExpandCapability(caps_.cursorAddress, row, col);
  row_ = row;
  col_ = col;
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

std::string FrameWriter::Frame(const velmora::Frame& frame, const std::vector<CellRun>& runs,
                               const ColourMap& colours) {
  std::string out;
  for (const CellRun& run : runs) {
    if (run.row >= termRows_) continue;
    for (int col = run.col; col < run.col + run.length && col < termCols_; ++col) {
      if (caps_.bottomRightScrolls && run.row == termRows_ - 1 && col == termCols_ - 1) continue;
      uint16_t cell = frame.At(run.row, col);
      CellStyle style = colours.Style(uint8_t(cell >> 8));
      const Glyph& glyph = glyphs_[style.invisible ? ' ' : cell & 0xFF];
      if (glyph.reverse) style.reverse = !style.reverse;
      MoveTo(out, run.row, col);
      SetStyle(out, style);
      if (usesAlternate_) SetCharset(out, glyph.alternate);
      out += glyph.text;
      // After the last column the terminal may wrap or wait to wrap: the position is not known.
      col_ = col + 1 < termCols_ ? col + 1 : -1;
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
