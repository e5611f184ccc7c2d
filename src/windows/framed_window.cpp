// Framed windows: thin and block frames, the opening animation, the shadow.
#include "windows/framed_window.h"

#include <algorithm>
#include <string>

#include "console/mouse.h"
#include "console/screen.h"
#include "console/timing.h"
#include "platform/machine.h"

namespace velmora {

namespace {

// Draws window borders, the opening animation and the shadow straight onto the text screen, with
// all four bounds inclusive. ExplodeWindow is the complete opening: it grows a cleared area,
// clears the final interior and ends with DrawBlockFrame. The shadow is a separate call, because
// it paints cells outside the window's rectangle.
constexpr int kAdapterCga = 3;

std::string Repeat(int n, char c) {
  return std::string(size_t(std::max(n, 0)), c);
}

}  // namespace

void DrawFrame(int top, int left, int bottom, int right) {
  MouseHidden hidden;
  const int n = right - left - 1;
  WriteAt("\xD5", top, left, kWinFrame);
  WriteAt(Repeat(n, '\xCD'), top, left + 1, kWinFrame);
  WriteAt("\xB8", top, right, kWinFrame);
  for (int row = top + 1; row <= bottom - 1; ++row) {
    WriteAt("\xB3", row, left, kWinFrame);
    WriteAt("\xB3", row, right, kWinFrame);
  }
  WriteAt("\xD4", bottom, left, kWinFrame);
  WriteAt(Repeat(n, '\xCD'), bottom, left + 1, kWinFrame);
  WriteAt("\xBE", bottom, right, kWinFrame);
}

void DrawBlockFrame(int top, int left, int bottom, int right) {
  MouseHidden hidden;
  const int w = right - left;
  WriteAt("\xDB", top, left, kWinBorder);
  WriteAt(Repeat(w, '\xDF'), top, left + 1, kWinBorder);
  // Both runs of w cells reach into the right column: this loop covers the end of the top one, and
  // the end of the bottom one is why the last corner is written after it.
  for (int row = top; row <= bottom; ++row) {
    WriteAt("\xDB", row, left, kWinBorder);
    WriteAt("\xDB", row, right, kWinBorder);
  }
  WriteAt("\xDB", bottom, left, kWinBorder);
  WriteAt(Repeat(w, '\xDC'), bottom, left + 1, kWinBorder);
  WriteAt("\xDB", bottom, right, kWinBorder);
}

void ExplodeWindow(int top, int left, int bottom, int right) {
  if (DetectAdapter() != kAdapterCga) {
    if (DelayCalibration() == 0) DelayCalibration() = CalibrateDelay();
    // Rows 5-20 and columns 10-70 give hh = 8, hw = 29 and step = min(3, 4) = 3; the last pass, f
    // = 28, clears rows 6-19 and columns 12-68.
    const int hh = (bottom - top + 1) / 2;
    const int hw = (right - left + 1) / 2 - 1;
    if (hh > 0 && hw > 0) {
      const int step = std::min(30 / hh, 127 / hw);
      for (int f = 2; f <= hw; f += 2) {
        const int g = std::max(f * hh / hw, 1);
        ClearRect0(top + hh - g, 40 - f, bottom - hh + g, 40 + f, kWinInterior);
        DelayUnits(step, DelayCalibration());
      }
    }
  }
  ClearRect0(top + 1, left + 1, bottom - 1, right - 1, kWinInterior);
  DrawBlockFrame(top, left, bottom, right);
}

void PaintWindowShadow(int top, int left, int bottom, int right) {
  PaintRect(top + 1, right + 1, bottom, right + 2, kWinShadow);
  PaintRect(bottom + 1, left + 2, bottom + 1, right + 2, kWinShadow);
}

}  // namespace velmora
