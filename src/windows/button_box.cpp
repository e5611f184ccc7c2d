// Button boxes: the box engine, the general message box, the Ok box and the DOS error box.
#include "windows/button_box.h"

#include <algorithm>

#include "console/dos_services.h"
#include "console/key_bindings.h"
#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/timing.h"
#include "platform/keys.h"
#include "windows/framed_window.h"

namespace velmora {

namespace {

// ButtonBox measures its items, saves the screen beneath, draws the window at the cursor's row and
// lets RunBox turn events into an answer before it puts the screen back. Handlers share a BoxRun
// and report whether the box is finished. The answer is the chosen button's number counted from 1,
// or 0 for a cancel. ChoiceBox lays out a message with up to three buttons, and OkBox and
// DosErrorBox set the cursor row for it first.
constexpr const char* kFileNotFoundQuestion = "File Not Found.  Continue?";
// A character's place, counted from 1, is its scan code: Q is at 16, A at 30, Z at 44. The blanks
// keep the rows apart and must not be shortened.
constexpr const char* kKeyRows = "1234567890     QWERTYUIOP    ASDFGHJKL     ZXCVBNM";
constexpr int kChoosePause = 50;  // delay units a chosen button shows pressed

int Upper(int c) {
  return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// Gives 0 for an empty or blank text. The cast keeps characters above 127 positive, so they can
// equal an event code.
int FirstChar(const std::string& text) {
  size_t at = text.find_first_not_of(' ');
  return at == std::string::npos ? 0 : Upper(uint8_t(text[at]));
}

// The scan code of the Alt combination that stands for the item's first character.
int Hotkey(const BoxItem& item) {
  const int c = FirstChar(item.text);
  const std::string table = kKeyRows;
  size_t at = c == 0 || c == ' ' ? std::string::npos : table.find(char(c));
  if (at == std::string::npos) return 0;
  const int p = int(at) + 1;
  // Alt with a digit has codes of its own, beginning at 120: "1" is at place 1 and gives 1 + 119 =
  // 120, while "Q" keeps 16.
  return p >= 16 ? p : p + 119;
}

// Item positions are relative to the window's corner. The items are held by reference and must
// outlive the box.
struct Box {
  int top, left, bottom, right;
  const std::vector<BoxItem>& items;

  // A button stands one row lower than a message with the same row number, which leaves space for
  // the dividing line.
  int Row(const BoxItem& b) const { return top + b.row + 1; }
  int Col(const BoxItem& b) const { return left + b.col; }
  void PaintInner(int n, int attr) const {
    const BoxItem& b = items[size_t(n)];
    // Covers the text and a blank on either side, not the edges: for "Ok" the four cells from Col
    // + 1 to Col + 4.
    PaintRect(Row(b), Col(b) + 1, Row(b), Col(b) + int(b.text.size()) + 2, attr);
  }
  bool InHotArea(int n, int row, int col) const {
    const BoxItem& b = items[size_t(n)];
    return row >= top + b.row && row <= top + b.row + 1 && col >= Col(b) && col <= Col(b) + int(b.text.size()) + 3;
  }
  // Messages are not counted, so in a list of message, Yes, No the item at index 2 is button 2.
  int Number(int n) const {
    int number = 0;
    for (int i = 0; i <= n; ++i) number += items[size_t(i)].button ? 1 : 0;
    return number;
  }
  // The next (step 1) or previous (-1) button from n, wrapping and skipping the message.
  int Step(int n, int step) const {
    const int count = int(items.size());
    for (int i = 1; i <= count; ++i) {
      // The remainder of a negative number is negative in C++, hence the added count: from 0 back
      // by 1 among 3 items gives -1, then 2. A lone button comes round to itself.
      int k = ((n + step * i) % count + count) % count;
      if (items[size_t(k)].button) return k;
    }
    return n;
  }
};

// One run of a box: the focused button, the cell of a click, what the box answers.
struct BoxRun {
  const Box& box;
  int focus;
  int row = 0, col = 0;
  bool actAsEnter = false;  // the next event is Enter
  int answer = 0;
};

// Each event's handler; true when the box ends with run.answer.
using BoxHandler = bool (*)(BoxRun&);

bool NextButton(BoxRun& run) {
  run.focus = run.box.Step(run.focus, 1);
  return false;
}

bool PreviousButton(BoxRun& run) {
  run.focus = run.box.Step(run.focus, -1);
  return false;
}

bool ChooseFocused(BoxRun& run) {
  run.answer = run.box.Number(run.focus);
  return true;
}

bool Cancel(BoxRun& run) {
  run.answer = 0;
  return true;
}

bool AsEnter(BoxRun& run) {
  // Does not end the box; RunBox takes Enter on its next turn without waiting for an event.
  run.actAsEnter = true;
  return false;
}

// Shows button n chosen for a moment: it is the answer.
void ShowChosen(BoxRun& run, int n) {
  // The old focus is cleared first, so that n ends up highlighted even when it is the focused
  // button.
  run.box.PaintInner(run.focus, kWinInterior);
  run.box.PaintInner(n, kWinFocus);
  DelayUnits(kChoosePause, DelayCalibration());
  run.answer = run.box.Number(n);
}

bool Click(BoxRun& run) {
  const std::vector<BoxItem>& items = run.box.items;
  for (int n = 0; n < int(items.size()); ++n) {
    if (!items[size_t(n)].button || !run.box.InHotArea(n, run.row, run.col)) continue;
    ShowChosen(run, n);
    // Waits for the release, so that the same press is not still held when the box is gone.
    WaitNoButton();
    return true;
  }
  return AsEnter(run);  // a click beside the buttons chooses the focused one
}

// Negative values are extended keys, the scan code with its sign changed, so -scan::kTab is
// Shift+Tab. Space is bound here and does not reach Letter.
constexpr KeyBinding<BoxHandler> kKeys[] = {
    {kEventTab, NextButton},       {-scan::kDown, NextButton},   {-scan::kRight, NextButton},
    {-scan::kTab, PreviousButton}, {-scan::kUp, PreviousButton}, {-scan::kLeft, PreviousButton},
    {kEventEnter, ChooseFocused},  {' ', ChooseFocused},         {kEventEsc, Cancel},
    {kEventRightButton, Cancel},   {kEventLeftButton, Click},    {kEventMiddleButton, AsEnter},
};
static_assert(EachKeyOnce(kKeys));

// A character chooses the button it begins; any other acts as Enter.
bool Letter(BoxRun& run, int ch) {
  const std::vector<BoxItem>& items = run.box.items;
  for (int n = 0; n < int(items.size()); ++n) {
    // The first match wins. Of two buttons with the same first letter, typing it reaches only the
    // earlier one.
    if (!items[size_t(n)].button || FirstChar(items[size_t(n)].text) != Upper(ch)) continue;
    ShowChosen(run, n);
    return true;
  }
  return AsEnter(run);
}

// An Alt combination moves to the next button whose first character it stands for, and
// chooses it.
void AltLetter(BoxRun& run, int key) {
  const std::vector<BoxItem>& items = run.box.items;
  const int count = int(items.size());
  for (int i = 1; i <= count; ++i) {
    // The search begins after the focus and ends on it, so repeated first letters can be told
    // apart. With the focus on the first of two such buttons, the second is chosen.
    const int k = (run.focus + i) % count;
    if (items[size_t(k)].button && Hotkey(items[size_t(k)]) == -key) {
      run.focus = k;
      run.actAsEnter = true;
      return;
    }
  }
}

int RunBox(const Box& box) {
  const std::vector<BoxItem>& items = box.items;
  int focus = 0;
  while (focus < int(items.size()) && !items[size_t(focus)].button) ++focus;
  // A box without buttons could not be answered, so it closes at once with 0.
  if (focus == int(items.size())) return 0;
  BoxRun run{box, focus};
  int previous = focus;
  for (;;) {
    // Clearing comes before highlighting: when the focus has not moved, both calls paint the same
    // button and the second must win.
    box.PaintInner(previous, kWinInterior);
    box.PaintInner(run.focus, kWinFocus);
    previous = run.focus;
    SetCursorPos(box.Row(items[size_t(run.focus)]), box.Col(items[size_t(run.focus)]) + 1);
    SetCursorVisible(true);

    const int event = run.actAsEnter ? kEventEnter : WaitEvent(run.row, run.col);
    run.actAsEnter = false;
    if (const BoxHandler handler = BoundHandler(kKeys, event)) {
      if (handler(run)) return run.answer;
    } else if (event > ' ' && event < 256) {
      if (Letter(run, event)) return run.answer;
    } else if (event < 0) {
      AltLetter(run, event);
    }
  }
}

}  // namespace

int ButtonBox(const std::string& title, const std::vector<BoxItem>& items) {
  DosVersion();  // clears the pending error, as every box does
  // Measured once and kept, because ShowChosen's pause depends on it.
  if (DelayCalibration() == 0) DelayCalibration() = CalibrateDelay();

  int rows = 0, width = 0;
  for (const BoxItem& item : items) {
    const int len = int(item.text.size());
    rows = std::max(rows, item.button ? item.row + 1 : item.row);
    // A button needs four cells besides its text: two edges and two blanks.
    width = std::max(width, item.button ? item.col + len + 4 : item.col + len);
  }
  const int top = CursorRow();
  const int bottom = top + rows + 1;
  // Centres on column 40: a width of 28 gives left 26 and right 55, with 28 columns between them.
  const int left = 40 - (width + 1) / 2;
  const int right = left + width + 1;
  Box box{top, left, bottom, right, items};

  SaveBuffer saved;
  {
    MouseHidden hidden;
    // One row and two columns more than the window, for its shadow. RestoreRect below must name
    // the same area.
    SaveRect(top, left, bottom + 1, right + 2, saved);
    ExplodeWindow(top, left, bottom, right);
    if (!title.empty())
      WriteAt(" " + title + " ", top, left + (width - int(title.size()) - 2) / 2, kWinInterior);
    // Drawn two rows above the bottom edge, which is right above the buttons when they are on the
    // last row.
    WriteAt(std::string(size_t(width), '\xC4'), bottom - 2, left + 1, kWinInterior);
    PaintWindowShadow(top, left, bottom, right);
    bool first = true;
    for (const BoxItem& item : items) {
      if (!item.button) {
        WriteAt(item.text, top + item.row, left + item.col, kWinInterior);
        continue;
      }
      const int row = box.Row(item), col = box.Col(item);
      WriteAt("\xDE", row, col, kWinFrame);
      // The first button is drawn focused because RunBox starts there.
      WriteAt(" " + item.text + " ", row, col + 1, first ? kWinFocus : kWinInterior);
      WriteAt(" \xDD", row, col + int(item.text.size()) + 2, kWinFrame);
      first = false;
    }
  }
  const int result = RunBox(box);
  SetCursorVisible(false);
  {
    MouseHidden hidden;
    RestoreRect(top, left, bottom + 1, right + 2, saved);
  }
  return result;
}

int ChoiceBox(const std::string& message, const std::string& button1, const std::string& button2,
              const std::string& button3) {
  std::vector<std::string> buttons{button1};
  // An empty second button is kept when there is a third, so that the third still answers 3.
  if (!button2.empty() || !button3.empty()) buttons.push_back(button2);
  if (!button3.empty()) buttons.push_back(button3);
  const int b = int(buttons.size());
  const int n = b + 1;
  int s = 0;
  for (const std::string& text : buttons) s += int(text.size());
  const int m = int(message.size());
  const int f = s + 6 * b - 2;
  int w, g, e;
  // A message shorter than the buttons is centred over them; otherwise they are spread below it.
  // "File Not Found.  Continue?" has 26 characters, and Yes and No give f = 5 + 12 - 2 = 15, so g
  // and e are (26 - 5 - 8) / 3 = 4. Yes goes to column 6 and No to 6 + 3 + 4 + 5 = 18.
  if (m < f) {
    w = f, g = 2, e = 0;
  } else {
    w = m, g = (m - s - 4 * b) / n, e = g;
  }
  std::vector<BoxItem> items{{1, (w - m) / 2 + 2, message, false}};
  int col = e + 2;
  for (const std::string& text : buttons) {
    items.push_back({2, col, text, true});
    col += int(text.size()) + g + 5;
  }

  // Keys typed before the box appeared must not answer it.
  FlushKeyboard();
  const int row = CursorRow(), cursorCol = CursorCol();
  const int result = ButtonBox("", items);
  SetCursorPos(row, cursorCol);
  int status, presses, x, y;
  MousePresses(1, status, presses, x, y);
  return result;
}

namespace {

int ScreenRowsNow() {
  int mode, page, pageBytes, rows, cols;
  VideoState(mode, page, pageBytes, rows, cols);
  return rows;
}

}  // namespace

void OkBox(const std::string& message) {
  // ButtonBox opens at the cursor's row: on 25 rows this is 25 / 2 - 1 = 11.
  SetCursorPos(ScreenRowsNow() / 2 - 1, CursorCol());
  ChoiceBox(message, "Ok");
}

int DosErrorBox() {
  // Read before a box opens, since ButtonBox clears the pending error.
  const int number = DosErrorNumber();
  SetCursorPos(ScreenRowsNow() / 2 - 2, CursorCol());
  switch (number) {
    case 24:
    case 25:
    case 27:
    case 57:
    case 71:
      // 1 asks the caller to try again; Cancel and ESC both give 0.
      return ChoiceBox(ErrorText(number), "Retry", "Cancel") == 1 ? 1 : 0;
    case 53:
      // 99 keeps "go on without the file" distinct from the 1 that means retry.
      return ChoiceBox(kFileNotFoundQuestion, "Yes", "No") == 1 ? 99 : 0;
    default:
      ChoiceBox(ErrorText(number), "Ok");
      return 0;
  }
}

}  // namespace velmora
