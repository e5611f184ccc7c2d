// The charts' input: keys and mouse presses, polled together while a mouse is present.
#include "windows/chart_input.h"

#include "console/keyboard.h"
#include "console/mouse.h"
#include "windows/charts.h"

namespace velmora {

namespace {

constexpr int kLeft = 1;  // MousePresses numbers the buttons from 1
constexpr int kRight = 2;

void CellOf(int x, int y, int& row, int& col) {
  int cw, ch;
  MouseCellSize(cw, ch);
  row = y / ch + 1;
  col = x / cw + 1;
}

// After a left press: waits until the button is up, so nothing after the chart sees it down.
void WaitForLeftRelease() {
  int x, y, buttons = 1;
  while (MousePresent() && (buttons & 1)) MouseState(x, y, buttons);
}

}  // namespace

void ForgetMousePresses() {
  if (!MousePresent()) return;
  int status, presses, x, y;
  MousePresses(kLeft, status, presses, x, y);
  MousePresses(kRight, status, presses, x, y);
}

ChartEvent ReadChartEvent() {
  ChartEvent event;
  if (!MousePresent()) {
    event.key = ReadKey();
    return event;
  }
  // The machine paces these polls: an idle chart waits instead of spinning.
  for (;;) {
    if (KeysWaiting() > 0) {
      event.key = ReadKey();
      return event;
    }
    int status, presses, x, y;
    MousePresses(kRight, status, presses, x, y);
    if (presses > 0) {
      event.rightPress = true;
      CellOf(x, y, event.row, event.col);
      return event;
    }
    MousePresses(kLeft, status, presses, x, y);
    if (presses % 2 == 1) {
      event.leftPress = true;
      CellOf(x, y, event.row, event.col);
      return event;
    }
  }
}

bool ChartEventEnds(const ChartEvent& event, bool chosen, bool cancelled, int current, int& answer,
                    int& flag) {
  if (event.leftPress) WaitForLeftRelease();
  if (!chosen && !cancelled) return false;
  if (chosen) answer = current;
  flag = chosen ? kChartChosen : kChartCancelled;
  return true;
}

}  // namespace velmora
