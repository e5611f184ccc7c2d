// The frame writer's bytes read back through a terminal model (libvterm): what the shortening
// capabilities (rep, el, the short cursor moves, a known screen after the clear) send draws the
// same screen as the plain form a terminal without them gets, in fewer bytes.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vterm.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/terminal/presenter.h"
#include "platform/terminal/terminal_writer.h"
#include "platform/terminal/tty.h"

// Last: term.h defines capability names as macros.
#include <curses.h>
#include <term.h>

namespace velmora {
namespace {

constexpr int kRows = 25;

TerminalCaps Xterm256() {
  int error = 0;
  if (setupterm("xterm-256color", STDOUT_FILENO, &error) != OK) return {};
  TerminalCaps caps = ReadTerminalCaps();
  del_curterm(cur_term);
  return caps;
}

// The same terminal without what shortens a frame: what such a terminal gets.
TerminalCaps Plain(TerminalCaps caps) {
  caps.repeatChar.clear();
  caps.eraseLine.clear();
  caps.backColourErase = false;
  caps.carriageReturn.clear();
  for (std::string* move : {&caps.cursorUp, &caps.cursorDown, &caps.cursorLeft, &caps.cursorRight,
                            &caps.parmUp, &caps.parmDown, &caps.parmLeft, &caps.parmRight,
                            &caps.columnAddress})
    move->clear();
  return caps;
}

// A terminal as the backend drives it: cleared at the start, then each frame's changed cells.
class ModelTerminal {
 public:
  explicit ModelTerminal(const TerminalCaps& caps) : caps_(caps), writer_(caps, true) {
    vt_ = vterm_new(kRows, kColumns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    writer_.SetTerminalSize(kRows, kColumns);
    Feed(ExpandCapability(caps.resetAttributes) + ExpandCapability(caps.clearScreen));
    writer_.Cleared();
  }
  ~ModelTerminal() { vterm_free(vt_); }

  // Sends what changed since the last frame; returns its byte count.
  size_t Show(const Frame& frame) {
    std::string bytes = writer_.Frame(frame, presenter_.Update(frame), colours_);
    Feed(bytes);
    return bytes.size();
  }

  // Every cell as text: character, colours and modes.
  std::vector<std::string> Cells() const {
    std::vector<std::string> cells;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
        auto colour = [](const VTermColor& v) {
          if (VTERM_COLOR_IS_DEFAULT_FG(&v) || VTERM_COLOR_IS_DEFAULT_BG(&v)) return -1;
          return VTERM_COLOR_IS_INDEXED(&v) ? int(v.indexed.idx) : -2;
        };
        uint32_t ch = cell.chars[0] == 0 ? ' ' : cell.chars[0];
        cells.push_back(std::to_string(r + 1) + "," + std::to_string(c + 1) + ": U+" +
                        std::to_string(ch) + " fg " + std::to_string(colour(cell.fg)) + " bg " +
                        std::to_string(colour(cell.bg)) + (cell.attrs.bold ? " bold" : "") +
                        (cell.attrs.underline ? " underline" : "") +
                        (cell.attrs.reverse ? " reverse" : "") + (cell.attrs.blink ? " blink" : ""));
      }
    return cells;
  }
  int CursorRow() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row;
  }

 private:
  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  TerminalCaps caps_;
  FrameWriter writer_;
  Presenter presenter_;
  ColourMap colours_{false, 256};
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
};

void Fill(Frame& frame, int row, int col, int length, uint8_t ch, uint8_t attr) {
  for (int c = col; c < col + length; ++c) frame.cells[row * kColumns + c] = uint16_t(attr << 8 | ch);
}

void Text(Frame& frame, int row, int col, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i)
    frame.cells[row * kColumns + col + int(i)] = uint16_t(attr << 8 | uint8_t(text[i]));
}

// A menu screen as the shell draws one: the shaded background, a bar, a box of entries with
// hot letters, a help line and a key line that reaches the last column.
Frame MenuScreen(int highlighted) {
  Frame frame;
  frame.rows = kRows;
  for (int r = 0; r < kRows; ++r) Fill(frame, r, 0, kColumns, 0xB0, 0x17);
  Fill(frame, 0, 0, kColumns, ' ', 0x70);
  Text(frame, 0, 2, "Files  System  Examples", 0x70);
  Fill(frame, 1, 1, 12, 0xC4, 0x70);
  for (int e = 1; e <= 15; ++e) {
    const uint8_t attr = e == highlighted ? 0x0F : 0x70;
    Fill(frame, 1 + e, 1, 12, ' ', attr);
    Text(frame, 1 + e, 3, "Entry " + std::string(e < 10 ? "0" : "") + std::to_string(e), attr);
    frame.cells[(1 + e) * kColumns + 3] = uint16_t((e == highlighted ? 0x0E : 0x74) << 8 | 'E');
  }
  Fill(frame, 23, 0, kColumns, ' ', 0x30);
  Text(frame, 23, 1, "Runs the program of entry " + std::to_string(highlighted), 0x30);
  Fill(frame, 24, 0, kColumns, ' ', 0x70);
  Text(frame, 24, 2, "Velmora  v2.40", 0x70);
  return frame;
}

struct Case {
  const char* what;
  std::vector<std::function<Frame()>> frames;  // shown one after the other
};

TEST(TerminalWriterReadback, TheShortFormDrawsTheSameScreenInFewerBytes) {
  const TerminalCaps full = Xterm256();
  ASSERT_FALSE(full.cursorAddress.empty()) << "terminfo entry xterm-256color is not installed";
  ASSERT_FALSE(full.repeatChar.empty()) << "xterm-256color has rep";
  const Case cases[] = {
      {"the first frame of a menu", {[] { return MenuScreen(1); }}},
      {"Down, Down, Up", {[] { return MenuScreen(1); }, [] { return MenuScreen(2); },
                          [] { return MenuScreen(3); }, [] { return MenuScreen(2); }}},
      {"blanks to the row's end, cells here and there, the last column",
       {[] { return MenuScreen(1); },
        [] {
          Frame f = MenuScreen(1);
          Fill(f, 5, 30, 50, ' ', 0x1F);  // erasable to the end of the row
          Fill(f, 6, 40, 40, ' ', 0x71);  // underlined on a mono screen, plain here
          Text(f, 7, 79, "Z", 0x4E);      // the last column, then the next row's start
          Text(f, 8, 0, "a", 0x4E);
          Text(f, 8, 5, "b", 0x4E);       // a few cells to the right
          Text(f, 3, 70, "c", 0x4E);      // rows up
          Text(f, 3, 60, "d", 0x4E);      // back left
          return f;
        }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelTerminal shortForm(full), plainForm(Plain(full));
    size_t shortBytes = 0, plainBytes = 0;
    for (const auto& make : c.frames) {
      Frame frame = make();
      shortBytes += shortForm.Show(frame);
      plainBytes += plainForm.Show(frame);
      EXPECT_EQ(shortForm.Cells(), plainForm.Cells());
    }
    EXPECT_LT(shortBytes, plainBytes);
  }
  // The plain form itself is what the frame holds: a shade cell and a hot letter.
  ModelTerminal plain(Plain(full));
  plain.Show(MenuScreen(1));
  const std::vector<std::string> cells = plain.Cells();
  EXPECT_EQ(cells[5 * kColumns + 40], "6,41: U+9617 fg 7 bg 4");  // shade, grey on blue
  EXPECT_EQ(cells[2 * kColumns + 3], "3,4: U+69 fg 11 bg 0");    // hot letter, yellow on black
  EXPECT_EQ(cells[3 * kColumns + 3], "4,4: U+69 fg 1 bg 7");     // hot letter, red on grey
}

TEST(TerminalWriterReadback, TheFirstFrameAfterTheClearStartsWithoutAMoveOrAReset) {
  TerminalCaps full = Xterm256();
  ASSERT_FALSE(full.cursorAddress.empty());
  full.repeatsAnyCharacter = true;  // xterm itself, no multiplexer in between
  FrameWriter writer(full, true);
  writer.SetTerminalSize(kRows, kColumns);
  writer.Cleared();
  Frame frame;
  Fill(frame, 0, 0, kColumns, 0xB0, 0x17);
  ColourMap colours(false, 256);
  std::string bytes = writer.Frame(frame, {{0, 0, kColumns}}, colours);
  // The colours, the shade once, and rep for the other 79: nothing before, no cursor address.
  EXPECT_EQ(bytes.substr(0, 2), "\x1b[");
  EXPECT_EQ(bytes.find("H"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("\x1b[m"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\xE2\x96\x91\x1b[79b"), std::string::npos) << bytes;
}

}  // namespace
}  // namespace velmora
