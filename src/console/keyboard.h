// Keyboard input as event codes, the shift states and the type-ahead buffer.
#pragma once

namespace velmora {

// Event codes of the control keys the windows act on by name.
inline constexpr int kEventBackspace = 8;
inline constexpr int kEventTab = 9;
inline constexpr int kEventEnter = 13;
inline constexpr int kEventEsc = 27;

// Event codes beyond the keys.
inline constexpr int kEventLeftButton = 1000;
inline constexpr int kEventRightButton = 1001;
inline constexpr int kEventMiddleButton = 1002;
inline constexpr int kEventDoubleClick = 1003;

int PeekKey();  // 0 when nothing waits; the key stays in the buffer
int ReadKey();  // waits for a key and returns its event code
int KeysWaiting();
void FlushKeyboard();
int AltDown();    // -1 or 0
int ShiftDown();  // -1 or 0
void NumLockOff();

// A key or a mouse button, whichever comes first.
struct KeyOrClick {
  int code = 0;          // a key's event code, or kEventLeftButton, kEventRightButton, kEventMiddleButton
  int row = 0, col = 0;  // the cell of a button
};

// What counts as a button.
enum class ButtonSense {
  Held,     // a button down now, one alone: a left button held and moved comes again and again
  Pressed,  // a press since the last read: a right press first, then an odd count of left ones
};

// Waits for a key or a button (without a mouse, for a key). The pointer is left as the caller
// has it; the machine paces the polls, so an idle wait does not spin.
KeyOrClick ReadKeyOrClick(ButtonSense sense);

// Waits until no mouse button is held (at once without a mouse).
void WaitNoButton();

// Presses counted before a window opened (the click that opened it) are no presses on it.
void ForgetMousePresses();

// Drops the keys typed ahead, waits until no button is down, then for a key or a held button.
int WaitEvent(int& row, int& col);

}  // namespace velmora
