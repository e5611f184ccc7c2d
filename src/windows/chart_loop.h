// The charts' one event loop: keys and clicks move the highlight, Enter or a click on a cell
// chooses, Esc or a click anywhere else cancels.
#pragma once

namespace velmora {

// What a chart tells the loop; the values are the chart's cells (characters, attributes).
class ChartGrid {
 public:
  explicit ChartGrid(bool rightPressCancels) : rightPressCancels_(rightPressCancels) {}
  virtual ~ChartGrid() = default;
  // The value whose cell holds (row, col); -1 for any other cell.
  virtual int At(int row, int col) const = 0;
  // Where a key other than Enter and Esc moves the highlight from current; -1 for a key that
  // does nothing here.
  virtual int Move(int current, int key) const = 0;
  // Moves the highlight from previous to next; the pointer is hidden.
  virtual void Show(int next, int previous) const = 0;
  bool RightPressCancels() const { return rightPressCancels_; }

 private:
  bool rightPressCancels_;
};

// Runs the chart from the value current, the pointer shown: a choice gives answer and sets flag
// to kChartChosen, a cancel sets it to kChartCancelled. A left press is waited out before the
// next event, so nothing after the chart sees the button down.
void RunChart(const ChartGrid& chart, int current, int& answer, int& flag);

}  // namespace velmora
