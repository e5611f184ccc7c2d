// The idle screen blanker: the idle test, the blank screen and its moving notice box.
#include "shell/blanker.h"

#include <algorithm>
#include <string>

#include "console/keyboard.h"
#include "console/mouse.h"
#include "platform/machine.h"
#include "runwide/product.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "runwide/shell_strings.h"
#include "shell/screen_painting.h"

namespace velmora {

namespace {

constexpr int kBoxLeft = 22;
constexpr int kShadowAttr = 8;   // dark grey on black
constexpr int kFrameAttr = 30;   // yellow on blue
constexpr int kTextAttr = 31;    // bright white on blue
constexpr int kInnerWidth = 39;  // between the two sides of the frame
constexpr int kWakeButtons = 3;  // left and right; the middle button does not wake

int64_t Now() {
  return TheMachine().NowMicros();
}

std::string Repeat(int count, int ch) {
  return std::string(size_t(count), char(ch));
}

}  // namespace

void ShowBlankerFlag(int position) {
  ClearScreen();
  const int r = position == 1 ? 5 : TheShell().ScreenRows - 7;
  for (int row = r; row <= r + 3; ++row)
    WriteAt(Repeat(41, ' ') + char(219), row, kBoxLeft, kShadowAttr);
  WriteAt("  " + Repeat(40, 223), r + 4, kBoxLeft, kShadowAttr);

  WriteAt(char(218) + Repeat(kInnerWidth, 196) + char(191), r - 1, kBoxLeft, kFrameAttr);
  for (int row = r; row <= r + 2; ++row)
    WriteAt(char(179) + Repeat(kInnerWidth, ' ') + char(179), row, kBoxLeft, kFrameAttr);
  WriteAt(char(192) + Repeat(kInnerWidth, 196) + char(217), r + 3, kBoxLeft, kFrameAttr);

  WriteAt(kProductTitle + " Screen Blanker Active.", r, kBoxLeft + 2, kTextAttr);
  WriteAt("Press a Key or Move Mouse to Restore.", r + 1, kBoxLeft + 2, kTextAttr);
  std::string when = ClockText() + Repeat(8, ' ') + DateText();
  JustifyText(when, 36, kJustifyCentre, ' ');
  WriteAt(when, r + 2, kBoxLeft + 2, kTextAttr);
  SetColours(7, 0);
}

int64_t BlankDue(const BlankerState& state, int blankDelay) {
  return state.startMicros + int64_t(blankDelay) * 1'000'000 + 1;
}

bool IdleCheck(BlankerState& state, int currentMenu, int currentEntry, int blankDelay,
               SaveBuffer& screenSave) {
  const int64_t now = Now();
  if (currentMenu != state.lastMenu || currentEntry != state.lastEntry) {
    state.lastMenu = currentMenu;
    state.lastEntry = currentEntry;
    state.startMicros = now;
    return false;
  }
  if (now < BlankDue(state, blankDelay)) return false;
  BlankScreen(state, screenSave);
  state.startMicros = Now();
  return true;
}

void BlankScreen(BlankerState& state, SaveBuffer& screenSave) {
  const int rows = TheShell().ScreenRows;
  const bool showFlag = TheSettings().BlankerFlag != 0;
  SaveRect0(1, 1, rows, 80, screenSave);
  {
    MouseHidden hidden;
    SetColours(7, 0);
    ClearScreen();
    int x0, y0, buttons;
    MouseState(x0, y0, buttons);
    // The counter runs only while the screen is blank: a second blank in the same pass of the
    // main loop goes on where the first one stopped.
    int64_t flagDue = Now() + std::max<int64_t>(kBlankerFlagMicros - state.flagMicros, 0);
    for (;;) {
      // The box first, so a box that is due is drawn before the poll waits.
      if (showFlag && Now() >= flagDue) {
        ShowBlankerFlag(state.flagPosition);
        state.flagPosition = state.flagPosition == 1 ? 2 : 1;
        flagDue = Now() + kBlankerFlagMicros;
      }
      if (showFlag) TheMachine().WakeWithin(flagDue - Now());
      if (KeysWaiting() > 0) {
        ReadKey();
        break;
      }
      int x, y;
      MouseState(x, y, buttons);
      if ((buttons & kWakeButtons) != 0 || x != x0 || y != y0) break;
    }
    if (showFlag) state.flagMicros = kBlankerFlagMicros - std::max<int64_t>(flagDue - Now(), 0);
    // The click that woke the screen must not reach the menus.
    int status, presses, px, py;
    MousePresses(1, status, presses, px, py);
    RestoreRect0(1, 1, rows, 80, screenSave);
  }
}

}  // namespace velmora
