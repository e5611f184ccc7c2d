// The frame diff: what page 0, the mouse pointer and the cursor change since the last frame sent.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace velmora {

// What the terminal should show: the cells of page 0 with the mouse pointer applied, and the
// cursor. Rows and columns count from 0 here.
struct Frame {
  int rows = 25;
  int cols = kColumns;
  std::array<uint16_t, kColumns * kMaxRows> cells{};  // character low byte, attribute high byte
  bool cursorShown = false;
  int cursorRow = 0;
  int cursorCol = 0;
  bool blockCursor = false;

  uint16_t At(int row, int col) const { return cells[row * cols + col]; }
};

// Reads the frame from the machine: the pointer's masks go over the cell under it while the
// driver shows it and the terminal has reported the mouse at least once.
Frame CaptureFrame(const Machine& machine);
void CaptureFrame(const Machine& machine, Frame& frame);  // into a frame kept for reuse

// Whether a BIOS cursor shape (start line high byte, end line low byte) covers at least half the
// cell, so it shows as a block rather than a thin line.
bool IsBlockCursor(uint16_t shape);

// Cells to send: length cells of one row starting at (row, col).
struct CellRun {
  int row = 0;
  int col = 0;
  int length = 0;
  bool operator==(const CellRun&) const = default;
};

class Presenter {
 public:
  // The terminal's contents are lost (start, resize, resume): the next frame is sent whole.
  void Invalidate() { valid_ = false; }

  // Compares frame with the last frame sent and takes it as sent. Returns the runs of cells that
  // differ, row by row, left to right.
  std::vector<CellRun> Update(const Frame& frame);

  const Frame& Sent() const { return sent_; }

 private:
  Frame sent_;
  bool valid_ = false;
};

// What the screen leaves behind when the program ends: the rows of page 0 down to the cursor's
// row, each without trailing blanks and each ending in a newline, blank rows at the end left
// out, colours dropped. In UTF-8 or in the ASCII stand-ins. A blank screen leaves nothing.
std::string FinalScreenText(const Machine& machine, bool utf8);

}  // namespace velmora
