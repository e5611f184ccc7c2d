// Screen output: direct writes into video memory, frames, screen save and restore, the console.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// An attribute argument whose low byte is 0xFF: write characters only, keep the attributes.
inline constexpr int KEEP_ATTR = -1;

using SaveBuffer = std::vector<uint16_t>;  // one word per cell, character low, attribute high

int DetectAdapter();
void VideoState(int& mode, int& page, int& pageBytes, int& rows, int& cols);

void WriteAtCursor(std::string_view text, int attr);
void WriteAt(std::string_view text, int row, int col, int attr);
void ShowLines(const std::string* firstLine, int lineCount, int startPos, int width, int attr,
               int page);
void PaintRect(int top, int left, int bottom, int right, int attr);
void ClearRect0(int top, int left, int bottom, int right, int attr);
void ClearRect(int top, int left, int bottom, int right, int attr, int page);
void DrawBox(int top, int left, int bottom, int right, int style, int attr, int page);
void DrawBox0(int top, int left, int bottom, int right, int style, int attr);
// Saving grows a buffer that is too small; restoring reads only what the buffer holds.
void SaveRect(int top, int left, int bottom, int right, SaveBuffer& buffer);
void RestoreRect(int top, int left, int bottom, int right, const SaveBuffer& buffer);
void SaveRect0(int top, int left, int bottom, int right, SaveBuffer& buffer);
void RestoreRect0(int top, int left, int bottom, int right, const SaveBuffer& buffer);
int RectCells(int top, int left, int bottom, int right);

// Console primitives.
void SetTextMode(int rows);
void ClearScreen();
void SetColours(int foreground, int background);
void SetCursorPos(int row, int col);
void SetCursorVisible(bool visible);
void SetCursorShape(int firstLine, int lastLine);
// The cursor shape as the BIOS holds it (the first line carries the hidden bit 0x20).
void CursorShape(int& firstLine, int& lastLine);
void PrintText(std::string_view text, bool endLine);
int ReadScreenChar(int row, int col);
int CursorRow();
int CursorCol();

// Holds the screen for its lifetime: polls in between (a mouse sample while the menus are drawn)
// neither show the half-drawn screen nor wait, so the whole of it goes out at the next poll.
class WholeFrame {
 public:
  WholeFrame();
  ~WholeFrame();
  WholeFrame(const WholeFrame&) = delete;
  WholeFrame& operator=(const WholeFrame&) = delete;
};

}  // namespace velmora
