// What the charts read (a key, a left click on a cell, a right press) and how one event ends.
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
// The end of one event in a chart's loop, once the highlight has moved: waits out a left press;
// a chart chosen gives current as its answer, and a chart chosen or cancelled sets flag and is
// done (true).
bool ChartEventEnds(const ChartEvent& event, bool chosen, bool cancelled, int current, int& answer,
                    int& flag);

}  // namespace velmora
