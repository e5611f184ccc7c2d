// The shell's beep tunes on the PC speaker, driven through the timer and speaker-gate ports.
#pragma once

namespace velmora {

// Waits one tick, then plays tune n (1 to 10); any other n plays nothing.
// Tunes the shell uses: 2 syntax error, 3 before a fatal exit, 5 missing menu file, 6 failed path.
void PlaySound(int n);

}  // namespace velmora
