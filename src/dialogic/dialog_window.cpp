// Opening and closing a dialog: window, shadow, title, separator, every item, exact restore.
#include "dialogic/dialog_window.h"

#include <array>

#include "console/mouse.h"
#include "console/screen.h"
#include "console/text_utils.h"
#include "console/timing.h"
#include "dialogic/buttons.h"
#include "dialogic/item_handlers.h"
#include "platform/machine.h"

namespace velmora {

namespace {

constexpr int kShadowAttr = 8;
constexpr int kDefaultRows = 25;

struct SeparatorChars {
  char left, line, right;
};

// Separator pieces by frame style 1 to 4; other styles have none.
constexpr std::array<SeparatorChars, 5> kSeparators = {{
    {0, 0, 0},
    {char(195), char(196), char(180)},
    {char(204), char(205), char(185)},
    {char(198), char(205), char(181)},
    {char(199), char(196), char(182)},
}};

// Starts as one cell at the centre and moves each edge by one cell a pass. For rows 5 to 20 and
// columns 10 to 69 the start is row 12, column 40; the rows are complete after 8 passes and the
// columns after 30.
void GrowFrame(int top, int left, int bottom, int right, int style, int attr) {
  int t = RoundHalfEven(top + (bottom - top) / 2.0);
  int l = RoundHalfEven(left + (right - left) / 2.0);
  int b = t, r = l;
  // Every edge runs to its end, so an odd width or height still finishes with the whole frame.
  while (l > left || r < right || t > top || b < bottom) {
    if (l > left) --l;
    if (r < right) ++r;
    if (t > top) --t;
    if (b < bottom) ++b;
    ClearRect0(t, l, b, r, attr);
    DrawBox0(t, l, b, r, style, attr);
  }
}

// The window item: its position, centred where Row or Col is 0, and the window itself.
void DrawWindow(DialogEngine& d, int item) {
  // Must run before the other items are placed, because OpenDialog adds the offsets set here to
  // their Row and Col.
  DialogItem& w = d.Item(item);
  if (w.Extra == 0) w.Extra = kDefaultRows;
  DialogLevel& level = d.Current();
  if (w.Row != 0) {
    level.rowOffset = w.Row - 1;
  } else {
    // With Extra 25 and Height 9 the offset is 8, so the window covers rows 9 to 17 with 8 rows
    // free above and below.
    level.rowOffset = (w.Extra - w.Height) / 2;
    w.Row = int16_t(level.rowOffset + 1);
  }
  if (w.Col != 0) {
    level.colOffset = w.Col - 1;
  } else {
    level.colOffset = (80 - w.Width) / 2;
    w.Col = int16_t(level.colOffset + 1);
  }
  OpenWindow(d, w.Row, w.Col, w.Row + w.Height - 1, w.Col + w.Width - 1, w.ColourA, w.Style,
             w.Caption.Trimmed(), w.CaptionColour, w.Colour, w.ColourB);
}

void DrawGroupBox(DialogEngine& d, int item) {
  DialogItem& g = d.Item(item);
  {
    // The guard's scope ends with the frame, before the caption is written.
    MouseHidden hidden;
    DrawBox0(g.Row, g.Col, g.Row + g.Height, g.Col + g.Width, g.Style, g.ColourB);
  }
  std::string caption = g.Caption.Trimmed();
  caption.erase(0, caption.find_first_not_of(' '));
  int length = int(caption.size());
  // The caption needs a blank on each side, so one that is too long for the frame is left out.
  // With Width 20 and a 4-letter caption the text starts at Col + 17 / 2 - 1 = Col + 7.
  if (length > 0 && g.Width > length + 2)
    WriteAt(" " + caption + " ", g.Row, g.Col + (g.Width - length + 1) / 2 - 1, g.CaptionColour);
}

// The values are matched to SavedFocus by position, so their order must follow its members. The
// cursor is read from the screen, not from the engine's cursorRow and cursorCol.
SavedFocus CaptureFocus(const DialogEngine& d) {
  return SavedFocus{d.altShown,   d.currentItem,  d.defaultButton, d.itemCount,   d.buttonCount,
                    d.entered,    CursorRow(),    CursorCol(),     d.enterButton, d.direction,
                    d.insertMode, d.arrivedByTab, d.lastStepItem};
}

void RestoreOuterFocus(DialogEngine& d, const SavedFocus& s) {
  d.altShown = s.altShown;
  d.currentItem = s.currentItem;
  d.defaultButton = s.defaultButton;
  d.itemCount = s.itemCount;
  d.buttonCount = s.buttonCount;
  d.entered = s.entered;
  d.cursorRow = s.cursorRow;
  d.cursorCol = s.cursorCol;
  d.enterButton = s.enterButton;
  d.direction = s.direction;
  d.insertMode = s.insertMode;
  d.arrivedByTab = s.arrivedByTab;
  d.lastStepItem = s.lastStepItem;
  // A press is not part of the saved focus; clearing it keeps one from the inner dialog from
  // acting in the outer one.
  d.pressed = false;
  d.pressedOption = 0;
  SetCursorPos(s.cursorRow, s.cursorCol);
}

}  // namespace

void RefusalBeep() {
  Machine& m = TheMachine();
  constexpr int kBellDivisor = 1331;  // about 896 Hz
  // Timer channel 2 is set to take its divisor low byte first, then high byte: 1331 is sent as 51
  // and 5. Bits 0 and 1 of port 0x61 then switch the speaker on, and the other bits are kept.
  m.OutPort(0x43, 0xB6);
  m.OutPort(0x42, kBellDivisor & 0xFF);
  m.OutPort(0x42, kBellDivisor >> 8);
  m.OutPort(0x61, m.InPort(0x61) | 3);
  DelayTicks(2);
  m.OutPort(0x61, m.InPort(0x61) & ~3);
}

int ScreenRowsNow() {
  int mode, page, pageBytes, rows, cols;
  VideoState(mode, page, pageBytes, rows, cols);
  return rows;
}

void OpenWindow(DialogEngine& d, int top, int left, int bottom, int right, int colourA, int style,
                const std::string& title, int captionColour, int colour, int colourB) {
  // The signs carry the options, so they must be read before the absolute values replace them.
  bool shadow = colourA < 0, separator = colour < 0, animate = style < 0;
  colourA = std::abs(colourA);
  colour = std::abs(colour);
  style = std::abs(style);

  // The shadow is cut at the screen's edges instead of running into the next row.
  DialogLevel& level = d.Current();
  // The shadow reaches one row below and two columns right of the window: a window ending at row
  // 20, column 70 saves cells up to row 21, column 72.
  int s = shadow ? 1 : 0;
  level.savedTop = top;
  level.savedLeft = left;
  level.savedBottom = std::min(bottom + s, ScreenRowsNow());
  level.savedRight = std::min(right + 2 * s, 80);
  // The pointer is hidden before the cells are saved and until the window is finished.
  MouseHidden hidden;
  SaveRect(level.savedTop, level.savedLeft, level.savedBottom, level.savedRight, level.saved);

  if (animate) {
    GrowFrame(top, left, bottom, right, style, colourA);
  } else {
    ClearRect0(top, left, bottom, right, colourA);
    DrawBox0(top, left, bottom, right, style, colourA);
  }
  if (shadow) {
    // For a window ending at column 80 savedRight is also 80, so no right strip is painted; the
    // bottom strip is tested the same way.
    if (right + 1 <= level.savedRight)
      PaintRect(top + 1, right + 1, level.savedBottom, level.savedRight, kShadowAttr);
    if (bottom + 1 <= level.savedBottom)
      PaintRect(bottom + 1, left + 2, bottom + 1, std::min(right + 1, 80), kShadowAttr);
  }
  if (!title.empty()) {
    std::string shown = " " + title + " ";
    WriteAt(shown, top, (left + right + 1) / 2 - int(shown.size()) / 2, captionColour);
  }
  // Paints inside the frame and must precede the separator, whose row lies in this area and has
  // its own colour.
  PaintRect(top + 1, left + 1, bottom - 1, right - 1, colour);
  // The style check also keeps the index within kSeparators. The separator at bottom - 2 leaves
  // one interior row below it.
  if (separator && style >= 1 && style <= 4) {
    const SeparatorChars& sep = kSeparators[style];
    WriteAt(std::string(1, sep.left), bottom - 2, left, colourA);
    WriteAt(std::string(right - left - 1, sep.line), bottom - 2, left + 1, colourB);
    WriteAt(std::string(1, sep.right), bottom - 2, right, colourA);
  }
}

void OpenDialog(DialogEngine& d, DialogItems& items, ListLines& lines) {
  // Taken before the level rises and the counters are reset, so that CloseDialog can give the
  // outer dialog its state back. A level must still be free on entry.
  SavedFocus outer = CaptureFocus(d);
  ++d.level;
  DialogLevel& level = d.Current();
  // Starts with empty tables, so no hot spot or hot letter of an earlier dialog remains.
  level = DialogLevel();
  level.outer = outer;
  level.items = &items;
  level.lines = &lines;

  d.itemCount = 0;
  while (d.itemCount < kMaxDialogItems && d.Item(d.itemCount + 1).Kind != ItemEnd) ++d.itemCount;
  d.defaultButton = 0;
  d.buttonCount = 0;
  d.enterButton = 0;
  d.currentItem = 0;

  int lastButton = 0;
  for (int n = 1; n <= d.itemCount; ++n) {
    DialogItem& it = d.Item(n);
    if (it.Kind != ItemWindow) {
      // Done before draw, which registers hot spots at absolute positions. The sums stay in the
      // caller's records, so these need relative positions again before another opening.
      it.Row = int16_t(it.Row + level.rowOffset);
      it.Col = int16_t(it.Col + level.colOffset);
    }
    if (it.Kind == ItemButton) lastButton = n;
    if (auto draw = KindOps(it.Kind).draw) draw(d, n);
  }
  // If no button was flagged as default, the last one becomes it. It is stored first, so that
  // later value drawing keeps the highlight on it.
  if (lastButton != 0 && d.defaultButton == 0) {
    d.defaultButton = lastButton;
    HighlightButton(d, lastButton);
  }
  DrawAllValues(d, true);
}

void DrawAllValues(DialogEngine& d, bool opening) {
  int row = CursorRow(), col = CursorCol();
  int focus = d.currentItem;
  // Item 1 is the window, which has no value to draw.
  for (int n = 2; n <= d.itemCount; ++n)
    if (auto drawValue = KindOps(d.Item(n).Kind).drawValue) drawValue(d, n, opening);
  d.currentItem = focus;
  SetCursorPos(row, col);
}

void CloseDialog(DialogEngine& d) {
  if (d.level == 0) return;
  DialogLevel& level = d.Current();
  RestoreRect(level.savedTop, level.savedLeft, level.savedBottom, level.savedRight, level.saved);
  // Copied out because the reset on the next line wipes the level that holds it.
  SavedFocus outer = level.outer;
  level = DialogLevel();
  --d.level;
  // Just a nested dialog has an outer focus to return to; after the last one the cursor goes to
  // the home position.
  if (d.level > 0) {
    RestoreOuterFocus(d, outer);
  } else {
    SetCursorPos(d.homeRow, d.homeCol);
  }
  SetCursorVisible(true);
}

const ItemKindOps kWindowOps = {nullptr, DrawWindow, nullptr, nullptr, nullptr, nullptr, nullptr};
const ItemKindOps kGroupBoxOps = {nullptr, DrawGroupBox, nullptr, nullptr,
                                  nullptr, nullptr,      nullptr};

}  // namespace velmora
