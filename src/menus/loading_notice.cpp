// The notice the menu loader shows while it reads a definition file.
#include "menus/loading_notice.h"

#include <string>

#include "console/screen.h"
#include "runwide/product.h"

namespace velmora {

namespace {

const std::string kNoticeTitle = kProductTitle + " Menu Parse/Load System";
constexpr const char* kNoticeLoading = "Loading Menu Definition file.. Wait..";
constexpr const char* kNoticeCounting = "No MAXDEFS.  Manually Parsing Menu...";
constexpr int kLeft = 22;        // the frame's left column
constexpr int kWidth = 41;       // the frame's width
constexpr int kTextColumn = 24;  // the notice's two lines
constexpr char kShade = char(177);

// The row of the notice's first line: the frame's top is the row above it.
int FirstRow(int screenRows) {
  return screenRows / 2 - 3;
}

void PrintAt(int row, int col, const std::string& text) {
  SetCursorPos(row, col);
  PrintText(text, false);
}

}  // namespace

void ShowLoadingNotice(int screenRows) {
  const int s = FirstRow(screenRows);
  const int inner = kWidth - 2;
  SetCursorVisible(false);
  // The shadow first; the frame then covers all of it but one column on the right and one row
  // below, both two columns to the right of the frame.
  SetColours(7, 0);
  for (int row = s; row <= s + 2; ++row) PrintAt(row, kLeft, std::string(kWidth, ' ') + kShade);
  PrintAt(s + 3, kLeft + 2, std::string(kWidth - 1, kShade));

  SetColours(14, 3);
  PrintAt(s - 1, kLeft, char(218) + std::string(inner, char(196)) + char(191));
  for (int row = s; row <= s + 1; ++row)
    PrintAt(row, kLeft, char(179) + std::string(inner, ' ') + char(179));
  PrintAt(s + 2, kLeft, char(192) + std::string(inner, char(196)) + char(217));

  SetColours(15, 3);
  PrintAt(s, kTextColumn, kNoticeTitle);
  PrintAt(s + 1, kTextColumn, kNoticeLoading);
  SetColours(7, 0);
}

void ShowCountingNotice(int screenRows) {
  SetColours(15, 3);
  PrintAt(FirstRow(screenRows) + 1, kTextColumn, kNoticeCounting);
  SetColours(7, 0);
}

}  // namespace velmora
