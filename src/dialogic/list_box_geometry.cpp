// Dialog list box arithmetic: sizes, paging limits, scrolling into view, thumbs, frame cells.
#include "dialogic/list_box_geometry.h"

#include <algorithm>

#include "platform/keys.h"

namespace velmora {

namespace {

// Rounds up for negative a too, as truncation moves towards zero: -7 over 3 gives -2.
// HorizontalThumbOffset can pass a negative a.
int CeilDiv(int a, int b) {  // b > 0
  return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

// The fraction of the way through the list, as num / den: by line for one column, by column
// step for several.
void Fraction(const ListGeometry& g, int first, int cursor, int& num, int& den) {
  int selected = first + cursor - 1;
  num = 0, den = 1;
  if (g.count <= 0) return;
  if (g.columns == 1) {
    num = selected, den = g.count;
    return;
  }
  // Counts screen columns needed for the whole list. With one or none, num / den stays 0 / 1,
  // which also keeps steps - 1 from becoming a zero divisor.
  int steps = CeilDiv(g.count, g.rows);
  if (steps <= 1) return;
  num = CeilDiv(selected, g.rows) - 1, den = steps - 1;
}

}  // namespace

ListGeometry GeometryOf(const DialogItem& list) {
  ListGeometry g;
  g.rows = std::max<int>(1, list.Height);
  g.columns = std::max<int>(1, list.Width);
  g.width = std::max<int>(0, list.MaxLength);
  g.pitch = std::max(1, g.width + std::max<int>(0, list.HotColour));
  g.count = std::max(0, list.LastLine - list.Extra + 1);
  g.page = g.rows * g.columns;
  g.step = g.columns == 1 ? 1 : g.rows;
  // Several columns scroll by whole columns, so a part-filled last column counts as full: 10 lines
  // in 4 rows take 12 slots, and with 2 columns highestFirst is 5, a column start.
  g.slots = g.columns == 1 ? g.count : g.rows * CeilDiv(g.count, g.rows);
  // Keeps highestFirst at 1 or more when the list is shorter than a page.
  g.slots = std::max(g.slots, g.page);
  g.highestFirst = g.slots - g.page + 1;
  g.frameWidth = g.columns * g.pitch + 3;
  return g;
}

void MakeVisible(const ListGeometry& g, int& first, int& cursor) {
  cursor = std::max(cursor, 1);
  if (cursor > g.page) {
    // Each pass leaves first + cursor, and so the selected line, unchanged. With 10 rows in one
    // column, cursor 12 ends at 9 and first goes from 1 to 4.
    while (cursor >= g.page && cursor - g.step >= 1) {
      first += g.step;
      cursor -= g.step;
    }
  }
  // Pulling first back moves cursor on by the same amount: with 12 lines, first 4 and cursor 9
  // become 3 and 10.
  if (first > g.highestFirst) {
    int selected = first + cursor - 1;
    first = g.highestFirst;
    cursor = std::min(selected - first + 1, g.page);
  }
  if (g.count <= 1) first = 1;
}

bool HasHorizontalThumb(const DialogItem& list, const ListGeometry& g) {
  return (list.Style & kHorizontalBar) && g.columns * g.width > 3;
}

// The two arrows need a row each, so a thumb track needs a third.
bool HasVerticalBar(const DialogItem& list, const ListGeometry& g) {
  return (list.Style & kVerticalBar) && g.rows > 2;
}

int HorizontalThumbOffset(const ListGeometry& g, int first, int cursor) {
  // Without this, the first line of a short list would put the thumb well along the track.
  if (first == 1 && cursor == 1) return 1;
  int num, den;
  Fraction(g, first, cursor, num, den);
  int track = g.columns * g.pitch;
  return std::clamp(CeilDiv(track * num - den, den), 1, std::max(1, track - 1));
}

int VerticalThumbOffset(const ListGeometry& g, int first, int cursor) {
  int num, den;
  Fraction(g, first, cursor, num, den);
  int track = g.rows - 2;
  // The inner max keeps the clamp bounds in order when two rows or fewer leave no track.
  return std::clamp(CeilDiv(track * num, den), 1, std::max(1, track));
}

FramePart FramePartAt(const DialogItem& list, const ListGeometry& g, const ListBoxState& state,
                      int row, int col) {
  int top = list.Row, left = list.Col;
  int bottom = top + g.rows + 1, right = left + g.frameWidth - 1;
  if (row < top || row > bottom || col < left || col > right) return FrameNone;
  // Tested before the sides, so both bottom corners act as Down.
  if (row == bottom) {
    if (col == left || col == right || !(list.Style & kHorizontalBar)) return FrameDown;
    if (col == left + 1) return FrameLeft;
    if (col == right - 1) return FrameRight;
    int thumb = left + state.hThumb + 1;
    if (state.hThumb != 0 && col == thumb) return FrameHThumb;
    return col < thumb ? FramePageUp : FramePageDown;
  }
  if (col == right && row > top) {
    if (!HasVerticalBar(list, g)) return FrameRight;
    if (row == top + 1) return FrameUp;
    if (row == top + g.rows) return FrameDown;
    int thumb = top + state.vThumb + 1;
    if (state.vThumb != 0 && row == thumb) return FrameVThumb;
    return row < thumb ? FramePageUp : FramePageDown;
  }
  if (col == left && row > top) return FrameLeft;
  if (row == top) return FrameUp;
  return FrameNone;
}

int FrameKeyCode(FramePart part) {
  // Indexed by FramePart, so the order must match the enum.
  static constexpr uint8_t kScanCodes[] = {
      0, scan::kUp, scan::kDown, scan::kLeft, scan::kRight, scan::kPgUp, scan::kPgDn, 0, 0};
  uint8_t scanCode = kScanCodes[part];
  return scanCode == 0 ? 0 : ExtendedKeyCode(scanCode);
}

int PagePositionAt(const DialogItem& list, const ListGeometry& g, int row, int col) {
  int rowOffset = row - list.Row, colOffset = col - list.Col;
  if (rowOffset < 1 || rowOffset > g.rows) return 0;
  if (colOffset < 1 || colOffset > g.columns * g.pitch + 1) return 0;
  // Positions run down each column first: with 4 rows and pitch 10, offsets 3 and 13 give 1 * 4 +
  // 3 = 7. Slots past the last line count too.
  return (colOffset - 2) / g.pitch * g.rows + rowOffset;
}

}  // namespace velmora
