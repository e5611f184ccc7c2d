// The frame diff: what page 0, the mouse pointer and the cursor change since the last frame sent.
#include "platform/terminal/presenter.h"

#include <algorithm>
#include <cstring>

#include "platform/terminal/cp437.h"

namespace velmora {

// Captures the machine's text screen as a frame, finds the cells that changed since the previous
// frame, and turns the last screen into plain text. CaptureFrame copies the cells, lays the mouse
// pointer over them and adds the cursor. Presenter::Update compares that frame with its stored
// copy, returns the differing runs and keeps the frame as the new baseline, so a run that is not
// sent is not reported again until the cell changes or Invalidate is called. FinalScreenText reads
// the machine directly and needs no frame.
Frame CaptureFrame(const Machine& machine) {
  Frame frame;
  CaptureFrame(machine, frame);
  return frame;
}

void CaptureFrame(const Machine& machine, Frame& frame) {
  frame.rows = std::clamp(machine.Rows(), 1, kMaxRows);
  frame.cols = std::clamp(machine.Columns(), 1, kColumns);
  int count = frame.rows * frame.cols;
  for (int i = 0; i < count; ++i) frame.cells[i] = machine.VideoWord(i);

  const MouseDriver& mouse = machine.Mouse();
  if (mouse.installed && mouse.hideCount == 0 && mouse.everReported) {
    // Mouse x 100 is column 6 with 40 columns and column 12 otherwise.
    int cellWidth = frame.cols == 40 ? 16 : 8;
    int row = mouse.y / 8;
    int col = mouse.x / cellWidth;
    if (row >= 0 && row < frame.rows && col >= 0 && col < frame.cols) {
      uint16_t& cell = frame.cells[row * frame.cols + col];
      // The AND keeps bits and the XOR flips them: masks 0x77FF and 0x7700 turn 0x1F41 into
      // 0x6041, the same character in other colours.
      cell = uint16_t((cell & mouse.screenMask) ^ mouse.pointerMask);
    }
  }

  // A program hides the cursor either with the shape's hide bit or by moving it off the screen.
  frame.cursorRow = machine.CursorRow() - 1;
  frame.cursorCol = machine.CursorCol() - 1;
  frame.cursorShown =
      !machine.CursorHidden() && frame.cursorRow < frame.rows && frame.cursorCol < frame.cols;
  frame.blockCursor = IsBlockCursor(machine.Peek16(bda::kCursorShape));
}

bool IsBlockCursor(uint16_t shape) {
  int start = (shape >> 8) & 0x1F;
  int end = shape & 0x1F;
  if (start > end) return false;
  return (end - start + 1) * 2 >= end + 1;
}

std::vector<CellRun> Presenter::Update(const Frame& frame) {
  std::vector<CellRun> runs;
  // Cells are indexed by row * cols + col, so after a width change equal indexes mean different
  // positions.
  bool whole = !valid_ || frame.rows != sent_.rows || frame.cols != sent_.cols;
  int count = frame.rows * frame.cols;
  if (!whole &&
      std::memcmp(frame.cells.data(), sent_.cells.data(), count * sizeof(uint16_t)) == 0) {
    // The usual case while idle: no cells to copy, at most the cursor moved.
    sent_.cursorShown = frame.cursorShown;
    sent_.cursorRow = frame.cursorRow;
    sent_.cursorCol = frame.cursorCol;
    sent_.blockCursor = frame.blockCursor;
    return runs;
  }
  for (int row = 0; row < frame.rows; ++row) {
    int col = 0;
    while (col < frame.cols) {
      if (!whole && frame.At(row, col) == sent_.At(row, col)) {
        ++col;
        continue;
      }
      int start = col;
      while (col < frame.cols && (whole || frame.At(row, col) != sent_.At(row, col))) ++col;
      runs.push_back({row, start, col - start});
    }
  }
  sent_ = frame;
  valid_ = true;
  return runs;
}

std::string FinalScreenText(const Machine& machine, bool utf8) {
  int rows = std::clamp(machine.CursorRow(), 1, std::clamp(machine.Rows(), 1, kMaxRows));
  std::vector<std::string> lines;
  for (int row = 1; row <= rows; ++row) {
    std::string text = machine.RowText(row);
    // The explicit length 2 keeps the NUL in the set; a plain literal would end before it.
    size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    text.resize(end == std::string::npos ? 0 : end + 1);
    lines.push_back(text);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string out;
  for (const std::string& line : lines) {
    for (char c : line) {
      if (utf8) {
        AppendUtf8(out, Cp437ToUnicode(uint8_t(c)));
      } else {
        out += Cp437ToAscii(uint8_t(c));
      }
    }
    out += '\n';
  }
  return out;
}

}  // namespace velmora
