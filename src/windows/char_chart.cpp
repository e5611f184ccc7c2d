// The character chart: all 256 characters, the highlighted one's code, keys and clicks to pick.
#include <string>

#include "console/mouse.h"
#include "console/screen.h"
#include "platform/keys.h"
#include "windows/chart_loop.h"
#include "windows/charts.h"

namespace velmora {

namespace {

constexpr int kWidth = 35;
constexpr int kGridRows = 16;
// Frame columns (the corner is column 0) of the codes on the bottom row.
constexpr int kDecimalCol = 20;
constexpr int kHexCol = 28;  // two blanks, then the two digits
constexpr const char* kCodeCaption = " ASCII Code: Dec       Hex     ";

// Left and Right step through the codes, so they run along the rows in reading order; Up and
// Down step along the columns, wrapping from the top row to the bottom row one column to the
// left (0 to 255) and from the bottom row to the top row one column to the right (255 to 0).
// The corner keys move diagonally, modulo 256.
int Transposed(int c) {
  return (c % 16) * 16 + c / 16;
}
int ColumnStep(int c, int step) {
  return Transposed((Transposed(c) + step + 256) % 256);
}

struct KeyMove {
  int scanCode;
  int step;
};
constexpr KeyMove kMoves[] = {
    {scan::kLeft, -1},  {scan::kRight, 1}, {scan::kHome, -17},
    {scan::kEnd, 15},   {scan::kPgUp, -15}, {scan::kPgDn, 17},
};

class Chart : public ChartGrid {
 public:
  Chart(int top, int left, int normal, int hilite)
      : ChartGrid(false), top(top), left(left), normal(normal), hilite(hilite) {}

  const int top, left;
  const int normal, hilite;

  int Row(int c) const { return top + 1 + c / 16; }
  int Col(int c) const { return left + 2 + 2 * (c % 16); }

  void DrawFrame() const {
    WriteAt(char(0xC9) + std::string(kWidth - 2, char(0xCD)) + char(0xBB), top, left, normal);
    const std::string side = char(0xBA) + std::string(kWidth - 2, ' ') + char(0xBA);
    for (int r = 1; r <= kGridRows; ++r) WriteAt(side, top + r, left, normal);
    WriteAt(std::string(1, char(0xC8)) + char(0xB5) + kCodeCaption + char(0xC6) + char(0xBC),
            top + kGridRows + 1, left, normal);
    for (int c = 0; c < 256; ++c) WriteAt(std::string(1, char(c)), Row(c), Col(c), normal);
  }

  void Highlight(int c, int previous) const {
    if (previous >= 0) PaintRect(Row(previous), Col(previous), Row(previous), Col(previous), normal);
    PaintRect(Row(c), Col(c), Row(c), Col(c), hilite);
    std::string decimal = std::to_string(c);
    decimal.insert(0, 3 - decimal.size(), ' ');
    static const char kHexDigits[] = "0123456789ABCDEF";
    const std::string hex = std::string("  ") + kHexDigits[c >> 4] + kHexDigits[c & 15];
    const int bottom = top + kGridRows + 1;
    WriteAt(decimal, bottom, left + kDecimalCol, normal);
    WriteAt(hex, bottom, left + kHexCol, normal);
  }

  // The character whose cell, or the blank after it, holds (row, col).
  int At(int row, int col) const override {
    const int r = row - top - 1, c = col - left - 2;
    if (r < 0 || r >= kGridRows || c < 0 || c >= 32) return -1;
    return r * 16 + c / 2;
  }

  // A character typed jumps to it.
  int Move(int c, int key) const override {
    if (key > 0 && key <= 255) return key;
    if (key == -scan::kCtrlHome) return 0;
    if (key == -scan::kCtrlEnd) return 255;
    if (key == -scan::kUp || key == -scan::kDown) return ColumnStep(c, key == -scan::kUp ? -1 : 1);
    for (const KeyMove& m : kMoves)
      if (key == -m.scanCode) return (c + m.step + 256) % 256;
    return -1;
  }

  void Show(int next, int previous) const override { Highlight(next, previous); }
};

}  // namespace

void CharChart(int& ch, int normalAttr, int hiliteAttr, int& flag) {
  const Chart chart{CursorRow(), CursorCol(), normalAttr, hiliteAttr};
  int current = ch & 0xFF;
  MouseHide();
  chart.DrawFrame();
  chart.Highlight(current, -1);
  if (flag == kChartDrawOnly) return;

  RunChart(chart, current, ch, flag);
}

}  // namespace velmora
