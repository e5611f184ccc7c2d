// velmora-screen: the character set, the colours and the cursor as this terminal shows them,
// for a terminal whose screen looks wrong.
#include <cstdio>
#include <string>

#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/sound.h"
#include "platform/terminal/terminal.h"

namespace velmora {
namespace {

constexpr const char* kTitle =
    " velmora-screen: characters and colours as this terminal shows them. Esc leaves.";
constexpr const char* kKeys =
    " 2, 4, 5: 25, 43, 50 rows   C: cursor thin, block, hidden   B: beep   Esc: leave";
constexpr const char* kCharactersLabel = "Characters 00-FF, 32 to a row:";
constexpr const char* kColoursLabel =
    "Colours: the attribute byte in its own colours; the last row blinks:";
constexpr const char* kStatus = "velmora-screen: adapter code %d, %d rows";
constexpr int kTitleAttr = 0x70;
constexpr int kTextAttr = 0x07;
constexpr int kCharactersRow = 3;
// The character rows end at row 11 (3 + 1 + 7), so row 12 stays blank. The nine colour rows fill
// 14 to 22, which leaves rows 24 and 25 free for the two bottom lines in the smallest mode.
constexpr int kColoursRow = 13;
constexpr int kCharsLeft = 5;

// The cursor looks the keys step through: thin, block, hidden.
struct CursorLook {
  int first, last;
  bool visible;
};
// ScreenMain starts at the last entry, the hidden cursor, so the first press of C shows the thin
// one.
constexpr CursorLook kCursorLooks[] = {{6, 7, true}, {0, 7, true}, {6, 7, false}};

std::string Status() {
  int mode, page, pageBytes, rows, cols;
  VideoState(mode, page, pageBytes, rows, cols);
  char line[80];
  std::snprintf(line, sizeof line, kStatus, DetectAdapter(), rows);
  return line;
}

void Draw() {
  ClearScreen();
  int mode, page, pageBytes, rows, cols;
  VideoState(mode, page, pageBytes, rows, cols);
  // The title may be at most 80 characters, which it is now: a longer one would wrap the unsigned
  // padding count.
  WriteAt(std::string(kTitle) + std::string(80 - std::string(kTitle).size(), ' '), 1, 1,
          kTitleAttr);
  WriteAt(kCharactersLabel, kCharactersRow, 1, kTextAttr);
  for (int line = 0; line < 8; ++line) {
    char label[4];
    std::snprintf(label, sizeof label, "%02X", line * 32);
    WriteAt(label, kCharactersRow + 1 + line, 1, kTextAttr);
    for (int i = 0; i < 32; ++i)
      WriteAt(std::string(1, char(line * 32 + i)), kCharactersRow + 1 + line, kCharsLeft + 2 * i,
              kTextAttr);
  }
  WriteAt(kColoursLabel, kColoursRow, 1, kTextAttr);
  for (int background = 0; background < 9; ++background) {
    // Background 1 with foreground 15 gives attribute 1F, printed at row 15, column 50.
    for (int foreground = 0; foreground < 16; ++foreground) {
      // The ninth row repeats the first with the blink bit.
      int attr = background < 8 ? background << 4 | foreground : 0x80 | foreground;
      char text[4];
      std::snprintf(text, sizeof text, "%02X", attr);
      WriteAt(text, kColoursRow + 1 + background, kCharsLeft + 3 * foreground, attr);
    }
  }
  // Counted from the bottom, so both lines follow the row count of the current mode.
  WriteAt(Status(), rows - 1, 1, kTextAttr);
  WriteAt(kKeys, rows, 1, kTextAttr);
}

int ScreenMain() {
  int mouse = 0;
  MouseReset(mouse);
  SetCursorVisible(false);
  Draw();
  MouseShow();
  // Must agree with the cursor hidden above, as C steps on from here.
  size_t look = 2;
  for (;;) {
    int row, col;
    int event = WaitEvent(row, col);
    if (event == 27) break;
    // 0 means that the event is no row key.
    int newRows = event == '2' ? 25 : event == '4' ? 43 : event == '5' ? 50 : 0;
    if (newRows != 0) {
      MouseHide();
      SetTextMode(newRows);
      SetCursorVisible(false);
      // Back to the hidden entry, to match the cursor just hidden.
      look = 2;
      Draw();
      MouseShow();
    } else if (event == 'c' || event == 'C') {
      // Wraps round: 2, 0, 1, 2.
      look = (look + 1) % 3;
      // The cursor is shown on the cell of character 00, at row 4, column 5.
      SetCursorPos(kCharactersRow + 1, kCharsLeft);
      SetCursorShape(kCursorLooks[look].first, kCursorLooks[look].last);
      SetCursorVisible(kCursorLooks[look].visible);
    } else if (event == 'b' || event == 'B') {
      PlaySound(kTuneAttention);
    }
  }
  // What stays on the terminal afterwards: the adapter and the rows that were in use.
  std::string status = Status();
  MouseHide();
  SetColours(7, 0);
  ClearScreen();
  PrintText(status, true);
  return 0;
}

}  // namespace
}  // namespace velmora

int main() {
  return velmora::RunOnTerminal("velmora-screen", velmora::ScreenMain);
}
