// The pause between repeated mouse actions of a held button (list box scrolling, field scrolling).
#pragma once

namespace velmora {

// Auto-repeat pauses of the list box: after the first action of a press, and between repeats.
inline constexpr double kFirstRepeatSeconds = 0.33;
inline constexpr double kRepeatSeconds = 0.03;
// Auto-scroll pause of a text field while a selection is dragged past its edge.
inline constexpr double kFieldScrollSeconds = 0.01;

// Waits `seconds` on the machine's clock while the left button stays down. Releasing the button
// ends the wait at once; vertical mouse movement shortens it (1/300 s per mickey), so a user who
// moves the mouse gets faster repeats.
void RepeatWait(double seconds);

}  // namespace velmora
