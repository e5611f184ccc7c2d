// Benchmark: the bytes sent to the terminal to present one changed cell, and a pointer move.
#if __has_include("harness/pty_session.h")
#include <cstdio>
#include <cstring>
#include <string>

#include "harness/pty_session.h"
#include "platform/machine.h"
#include "platform/terminal/terminal.h"

namespace {

using velmora::e2e::PtySession;

constexpr const char* kReady = "ready";

struct Change {
  const char* what;
  char key;
  int row, col;  // 1-based
  uint8_t ch, attr;
  const char* text;  // what the rendered cell then shows
};

// Each changes one cell; the attribute last sent before the first is grey on black.
const Change kChanges[] = {
    {"letter, attribute unchanged", 'a', 5, 5, 'A', 0x07, "A"},
    {"letter, new attribute", 'b', 7, 20, 'B', 0x4E, "B"},
    {"box piece, attribute unchanged", 'c', 7, 30, 0xC4, 0x4E, "\u2500"},
    {"letter, back to grey", 'd', 9, 70, 'D', 0x07, "D"},
};

// The program under test: a screen, a hidden cursor, the mouse pointer shown; each key changes
// its one cell, Esc ends.
int Child() {
  return velmora::RunOnTerminal("bench_cell_bytes", [] {
    velmora::Machine& m = velmora::TheMachine();
    for (int i = 0; std::strlen(kReady) > size_t(i); ++i)
      m.VideoWord(i) = uint16_t(0x0700 | uint8_t(kReady[i]));
    velmora::Regs r;
    r.ax = 0x0100;
    r.cx = 0x2000;
    m.Int10(r);
    r.ax = 1;
    m.Int33(r);
    while (true) {
      velmora::Regs sample;
      sample.ax = 3;
      m.Int33(sample);
      velmora::KeyStroke key;
      if (!m.PeekKeyStroke(key)) continue;
      key = m.ReadKeyStroke();
      if (key.ch == 27) return 0;
      for (const Change& c : kChanges)
        if (key.ch == uint8_t(c.key))
          m.VideoWord((c.row - 1) * velmora::kColumns + c.col - 1) = uint16_t(c.attr << 8 | c.ch);
    }
  });
}

std::string Visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      out += "\\e";
    } else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out;
}

void Measure(PtySession& session, const char* what, const std::string& input,
             const std::function<bool()>& shown) {
  session.ClearOutput();
  session.Send(input);
  if (!session.WaitUntil(shown, 2000)) {
    std::fprintf(stderr, "bench_cell_bytes: %s did not show\n%s", what, session.Dump().c_str());
    std::exit(1);
  }
  session.Settle(50);
  const std::string& bytes = session.Output();
  std::printf("  %-32s %3zu bytes  %s\n", what, bytes.size(), Visible(bytes).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return Child();
  PtySession session({argv[0], "--child"});
  if (!session.WaitForText(kReady)) {
    std::fprintf(stderr, "bench_cell_bytes: the screen did not appear\n%s", session.Dump().c_str());
    return 1;
  }
  session.Settle(50);
  std::printf("cell_bytes: bytes written per change, TERM=xterm-256color, UTF-8\n");
  for (const Change& c : kChanges) {
    Measure(session, c.what, std::string(1, c.key),
            [&] { return session.Cell(c.row, c.col).text == c.text; });
  }
  // The pointer appears with the first report, then moves one cell: two cells change.
  Measure(session, "pointer appears", PtySession::SgrMouse(3, 12, 40, true, true), [&] {
    return session.Cell(12, 40).bg != velmora::e2e::ScreenCell::kDefault &&
           session.Cell(12, 40).bg != 0;
  });
  Measure(session, "pointer moves one cell", PtySession::SgrMouse(3, 12, 41, true, true),
          [&] { return session.Cell(12, 40).bg == 0; });
  session.Send("\x1b");
  if (!session.WaitForExit() || session.ExitStatus() != 0) {
    std::fprintf(stderr, "bench_cell_bytes: the program did not end on Esc\n");
    return 1;
  }
  return 0;
}
#else
#include <cstdio>
int main() {
  std::fputs("bench_cell_bytes needs the e2e harness: configure with VELMORA_TESTS=ON\n", stderr);
  return 1;
}
#endif
