// What the charts read: a key, a left click with the cell pressed, or a right press.
#pragma once

namespace velmora {

struct ChartEvent {
  int key = 0;             // event code of a key, 0 for a mouse action
  bool leftPress = false;  // row and col hold the pressed cell
  bool rightPress = false;
  int row = 0, col = 0;
};

// Presses counted before the chart opened (the click that chose it) are no clicks on it.
void ForgetMousePresses();
// Waits for a key or a button press.
ChartEvent ReadChartEvent();
// After a left press: waits until the button is up, so nothing after the chart sees it down.
void WaitForLeftRelease();

}  // namespace velmora
