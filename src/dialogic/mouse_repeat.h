// The pacing of repeated mouse actions while the button is held (list scrolling, field scrolling).
#pragma once

#include "dialogic/engine.h"

namespace velmora {

// Auto-repeat pauses of the list box: after the first action of a press, and between repeats.
inline constexpr double kFirstRepeatSeconds = 0.33;
inline constexpr double kRepeatSeconds = 0.03;
// Auto-scroll pause of a text field while a selection is dragged past its edge.
inline constexpr double kFieldScrollSeconds = 0.01;

// The next repeat of the held action is due `seconds` from now. Movement from here on shortens
// the pause; movement before (reaching the arrow, say) does not.
void ScheduleRepeat(DialogEngine& d, double seconds);
// Forgets the schedule: the next auto-scroll starts with a full pause.
void CancelRepeat(DialogEngine& d);
bool RepeatScheduled(const DialogEngine& d);
// Waits until the repeat is due. The pause runs from the last action, so the polls between
// actions take nothing extra. Releasing the button ends the wait with false (no repeat);
// vertical mouse movement brings the repeat forward (1/300 s per mickey). row and col receive
// the pointer's cell as the wait ends.
bool AwaitRepeat(DialogEngine& d, int& row, int& col);

}  // namespace velmora
