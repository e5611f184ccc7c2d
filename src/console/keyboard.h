// Keyboard input as event codes, the shift states and the type-ahead buffer.
#pragma once

namespace velmora {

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
int WaitEvent(int& row, int& col);

}  // namespace velmora
