// The idle screen blanker and its moving notice box.
#pragma once

#include <cstdint>

#include "console/screen.h"

namespace velmora {

// The notice box moves after this much blank screen. Our polls wait for input instead of
// spinning, so the box is paced on the clock rather than by a count of polls.
inline constexpr int64_t kBlankerFlagMicros = 3'000'000;

// What the main loop keeps for the blanker between polls.
struct BlankerState {
  int64_t startMicros =
      0;              // StartTime: when the menu or entry last changed, on the machine's clock
  int lastMenu = -1;  // what the previous poll saw
  int lastEntry = -1;
  // The flag counter: blank screen since the box last moved. Full means the box is due at once.
  int64_t flagMicros = kBlankerFlagMicros;
  int flagPosition = 1;  // 1 top, 2 bottom
};

// Clears the screen and draws the notice box at the top (1) or the bottom (2).
void ShowBlankerFlag(int position);

// When the screen blanks if nothing changes, on the machine's clock.
int64_t BlankDue(const BlankerState& state, int blankDelay);

// One poll's idle test: after blankDelay seconds without a change of menu or entry the screen
// is blanked until the user wakes it. Returns true when it blanked.
bool IdleCheck(BlankerState& state, int currentMenu, int currentEntry, int blankDelay,
               SaveBuffer& screenSave);

// Blanks the screen until a key (read and dropped), a mouse move or the left or right button;
// the middle button alone does not wake it. The screen comes back from screenSave.
void BlankScreen(BlankerState& state, SaveBuffer& screenSave);

}  // namespace velmora
