// The shell's beep tunes on the PC speaker, driven through the timer and speaker-gate ports.
#pragma once

namespace velmora {

// The tunes by what the shell plays them for; the value is the tune's number.
enum ShellTune : int {
  kTuneAttention = 1,    // 100 Hz: a question that must be answered, a box that cannot be drawn
  kTuneSyntax = 2,       // a line of a file that makes no sense
  kTuneFatal = 3,        // before the program ends on an error
  kTuneMissingFile = 5,  // the menu file is not there
  kTunePathFailed = 6,   // DEBUG's path test could not create its file
};

// Waits one tick, then plays tune n (1 to 10); any other n plays nothing.
void PlaySound(int n);

}  // namespace velmora
