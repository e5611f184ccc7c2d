// The colour chart: the attributes 0 to 127 in their own colours, keys and clicks to pick one.
#include <string>

#include "console/mouse.h"
#include "console/screen.h"
#include "platform/keys.h"
#include "windows/chart_loop.h"
#include "windows/charts.h"

namespace velmora {

namespace {

constexpr int kAttributes = 128;
constexpr int kRows = 16;     // foreground colours
constexpr int kColumns = 8;   // background colours
constexpr int kSampleWidth = 4;  // three digits and the shade or the pointer mark after them
constexpr char kShade = char(0xB1);
constexpr char kPointerMark = char(0x11);
constexpr int kPointerMarkAttr = 0x70;
constexpr int kBlink = 0x80;

// Left and Right go through the grid in reading order, row by row; Up and Down through the
// attributes, column by column.
int ReadingIndex(int a) {
  return (a % kRows) * kColumns + a / kRows;
}
int FromReadingIndex(int i) {
  return (i % kColumns) * kRows + i / kColumns;
}
int StepInReadingOrder(int a, int step) {
  return FromReadingIndex((ReadingIndex(a) + step + kAttributes) % kAttributes);
}

// Where a key moves the current attribute; -1 for a key that does nothing here.
int MoveFrom(int a, int key) {
  switch (-key) {
    case scan::kLeft:
      return StepInReadingOrder(a, -1);
    case scan::kRight:
      return StepInReadingOrder(a, 1);
    case scan::kUp:
      return (a + kAttributes - 1) % kAttributes;
    case scan::kDown:
      return (a + 1) % kAttributes;
    case scan::kHome:
      return 0;
    case scan::kEnd:
      return kAttributes - 1;
    case scan::kPgUp:
      return a - a % kRows;
    case scan::kPgDn:
      return a - a % kRows + kRows - 1;
    default:
      return -1;
  }
}

class Chart : public ChartGrid {
 public:
  Chart(int top, int left, int frame) : ChartGrid(true), top(top), left(left), frame(frame) {}

  const int top, left, frame;

  int Row(int a) const { return top + 1 + a % kRows; }
  int Col(int a) const { return left + 1 + kSampleWidth * (a / kRows); }

  void DrawSample(int a, bool current) const {
    std::string digits = std::to_string(a);
    digits.insert(0, 3 - digits.size(), ' ');
    WriteAt(digits, Row(a), Col(a), current ? a | kBlink : a);
    if (current)
      WriteAt(std::string(1, kPointerMark), Row(a), Col(a) + 3, kPointerMarkAttr);
    else
      WriteAt(std::string(1, kShade), Row(a), Col(a) + 3, frame);
  }

  void Draw() const {
    const int width = 2 + kColumns * kSampleWidth;
    WriteAt(char(0xC9) + std::string(width - 2, char(0xCD)) + char(0xBB), top, left, frame);
    std::string side(1, char(0xBA));
    for (int c = 0; c < kColumns; ++c) side += std::string("   ") + kShade;
    side += char(0xBA);
    for (int r = 1; r <= kRows; ++r) WriteAt(side, top + r, left, frame);
    WriteAt(char(0xC8) + std::string(width - 2, char(0xCD)) + char(0xBC), top + kRows + 1, left,
            frame);
    for (int a = 0; a < kAttributes; ++a) DrawSample(a, false);
  }

  // The attribute whose sample, or the cell after it, holds (row, col).
  int At(int row, int col) const override {
    const int r = row - top - 1, c = col - left - 1;
    if (r < 0 || r >= kRows || c < 0 || c >= kColumns * kSampleWidth) return -1;
    return c / kSampleWidth * kRows + r;
  }

  int Move(int a, int key) const override { return MoveFrom(a, key); }

  void Show(int next, int previous) const override {
    DrawSample(previous, false);
    DrawSample(next, true);
  }
};

}  // namespace

void ColourChart(int& attr, int frameAttr, int& flag) {
  const Chart chart{CursorRow(), CursorCol(), frameAttr};
  int current = attr % kAttributes;
  if (current < 0) current += kAttributes;
  MouseHide();
  chart.Draw();
  if (flag == kChartDrawOnly) return;

  chart.DrawSample(current, true);
  RunChart(chart, current, attr, flag);
}

}  // namespace velmora
