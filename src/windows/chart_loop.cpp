// The charts' one event loop: a key or a press at a time, the highlight moved, the end decided.
#include "windows/chart_loop.h"

#include "console/keyboard.h"
#include "console/mouse.h"
#include "windows/charts.h"

namespace velmora {

void RunChart(const ChartGrid& chart, int current, int& answer, int& flag) {
  ForgetMousePresses();
  MouseShow();
  for (;;) {
    const KeyOrClick event = ReadKeyOrClick(ButtonSense::Pressed);
    int next = current;
    bool chosen = false, cancelled = false;
    if (event.code == kEventRightButton) {
      cancelled = chart.RightPressCancels();
    } else if (event.code == kEventLeftButton) {
      next = chart.At(event.row, event.col);
      chosen = next >= 0;
      cancelled = !chosen;
      // At gave -1 here; putting current back keeps -1 from reaching Show, so the highlight stays
      // where it was when a click cancels.
      if (cancelled) next = current;
    } else if (event.code == kEventEnter) {
      chosen = true;
    } else if (event.code == kEventEsc) {
      cancelled = true;
    } else {
      const int moved = chart.Move(current, event.code);
      if (moved >= 0) next = moved;
    }
    // The highlight moves before the end is decided, so a click on cell 65 while 10 is highlighted
    // repaints both cells and then answers 65.
    if (next != current) {
      MouseHidden hidden;
      chart.Show(next, current);
      current = next;
    }
    if (event.code == kEventLeftButton) WaitNoButton();
    if (chosen || cancelled) {
      // A cancel leaves the caller's answer as it came in; only flag changes.
      if (chosen) answer = current;
      flag = chosen ? kChartChosen : kChartCancelled;
      return;
    }
  }
}

}  // namespace velmora
