// The dialog list box: lines in columns, scroll bars, keys, letter search, mouse, linked items.
#include "dialogic/list_box.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "console/key_bindings.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "dialogic/list_box_geometry.h"
#include "dialogic/mouse_repeat.h"
#include "platform/keys.h"

namespace velmora {

namespace {

// Draws a list of lines in columns with scroll bars and turns keys, letters and mouse presses into
// moves of the selected line. Most handlers build a List for the call, whose references reach the
// item record and the scroll state kept in the engine. Keys and frame presses meet in ApplyKey,
// letters go to Search, clicks to Point; Changed then repaints lines, thumbs and the linked item.
// DrawListBox resets the scroll state, so it must come before DrawListBoxValue, which moves to the
// line in Value. LeaveListBox writes the selected line back to Value.
constexpr char kTab = 9;
constexpr char kEsc = 27;
constexpr char kSpace = ' ';
constexpr char kMarked = '~';
constexpr uint8_t kLeftArrow = 27, kRightArrow = 26, kUpArrow = 24, kDownArrow = 25;
constexpr uint8_t kTrack = 176, kThumb = 219;
constexpr int kFrameStyle = 1;

// What a held press on the list is doing, kept in ListBoxState::spare1 between polls.
enum PressMode { PressNone = 0, PressLine, PressFrame, PressHThumb, PressVThumb };

// The list box as its handlers see it: record, geometry, lines and scroll state together.
struct List {
  DialogEngine& d;
  DialogItem& item;
  ListBoxState& s;
  // Held by value, unlike the references above: it is worked out when ListOf builds the List and
  // does not follow later changes to the item.
  ListGeometry g;

  int Selected() const { return s.first + s.cursor - 1; }
  // Line n (1-based within the range) as stored in ListLines.
  std::string Line(int n) const {
    int index = item.Extra + n - 1;
    const ListLines& lines = d.Lines();
    if (index < 0 || index >= int(lines.size())) return std::string();
    return lines[index];
  }
  // A negative Link selects a details layout in UpdateLinked; a positive one is the number of a
  // linked item.
  bool Records() const { return item.Link < 0; }
};

List ListOf(DialogEngine& d, int item) {
  DialogItem& it = d.Item(item);
  return List{d, it, d.Current().lists[item], GeometryOf(it)};
}

std::string RightTrimmed(std::string text) {
  size_t n = text.find_last_not_of(' ');
  // A blank or empty text gives npos, and erasing from 0 leaves it empty.
  text.erase(n == std::string::npos ? 0 : n + 1);
  return text;
}

std::string WithoutMark(std::string text) {
  if (!text.empty() && text[0] == kMarked) text.erase(0, 1);
  return text;
}

// The text a line shows: for a record list its second field.
std::string Shown(const List& l, int n) {
  std::string line = l.Line(n);
  if (l.Records()) return FieldText(SplitFields(line), 2);
  return RightTrimmed(line);
}

// --- drawing ---------------------------------------------------------------------------------

void Put(uint8_t ch, int row, int col, int attr) {
  WriteAt(std::string(1, char(ch)), row, col, attr);
}

void DrawLines(List& l) {
  const DialogItem& it = l.item;
  const ListGeometry& g = l.g;
  MouseHidden hidden;
  for (int j = 1; j <= g.columns; ++j) {
    for (int i = 1; i <= g.rows; ++i) {
      int n = l.s.first + (j - 1) * g.rows + (i - 1);
      int row = it.Row + i, col = it.Col + (j - 1) * g.pitch + 2;
      if (n > g.count) {
        // Slots past the last line are blanked so that text from an earlier page does not stay
        // there.
        WriteAt(std::string(g.pitch, ' '), row, col, it.Colour);
        continue;
      }
      std::string text = RightTrimmed(Shown(l, n));
      int colour = it.ColourA;
      // The mark picks the colour and is removed before padding, so it takes no cell of the
      // column.
      if (!text.empty() && text[0] == kMarked) {
        text.erase(0, 1);
        colour = it.ColourB;
      }
      // Cut or padded to the text width first, then to the column step: with width 12 and pitch 14
      // a long line keeps 12 characters and 2 blanks separate it from the next column.
      text.resize(g.width, ' ');
      text.resize(g.pitch, ' ');
      WriteAt(text, row, col, colour);
    }
  }
  // The inverse of the layout above: with 5 rows, cursor 8 gives row 3 of the second column.
  int barRow = it.Row + (l.s.cursor - 1) % g.rows + 1;
  int barCol = it.Col + (l.s.cursor - 1) / g.rows * g.pitch + 2;
  if (it.ColourC != -1 && g.width > 0)
    PaintRect(barRow, barCol, barRow, barCol + g.width - 1, it.ColourC);
  SetCursorPos(barRow, barCol);
}

void DrawThumbs(List& l, bool force, int dragged = PressNone) {
  const DialogItem& it = l.item;
  MouseHidden hidden;
  // A dragged thumb is skipped because ThumbDrag has already put it under the pointer; an offset
  // worked out from the selected line could move it away.
  if (dragged != PressHThumb && HasHorizontalThumb(it, l.g)) {
    int offset = HorizontalThumbOffset(l.g, l.s.first, l.s.cursor);
    if (force || offset != l.s.hThumb) {
      int row = it.Row + l.g.rows + 1;
      // Offset 0 means no thumb has been drawn yet. The track is written before the thumb because
      // a forced repaint may address the same cell twice.
      if (l.s.hThumb != 0) Put(kTrack, row, it.Col + l.s.hThumb + 1, it.ColourD);
      Put(kThumb, row, it.Col + offset + 1, it.ColourD);
      l.s.hThumb = offset;
    }
  }
  if (dragged != PressVThumb && HasVerticalBar(it, l.g)) {
    int offset = VerticalThumbOffset(l.g, l.s.first, l.s.cursor);
    if (force || offset != l.s.vThumb) {
      int col = it.Col + l.g.frameWidth - 1;
      if (l.s.vThumb != 0) Put(kTrack, it.Row + l.s.vThumb + 1, col, it.ColourD);
      Put(kThumb, it.Row + offset + 1, col, it.ColourD);
      l.s.vThumb = offset;
    }
  }
}

// A pick list shows its line in the linked field; a record list writes the details line.
void UpdateLinked(List& l) {
  DialogItem& it = l.item;
  if (it.Link > 0 && it.Link <= l.d.itemCount) {
    DialogItem& field = l.d.Item(it.Link);
    std::string line = WithoutMark(RightTrimmed(l.Line(l.Selected())));
    // Text is set before the line is fitted to the screen; the padding then covers the rest of a
    // longer line shown earlier.
    field.Text = line;
    line.resize(std::max(0, field.Width - 1), ' ');
    WriteAt(line, field.Row + 1, field.Col + 1, field.ColourA);
  } else if (it.Link < 0) {
    std::vector<std::string> fields = SplitFields(l.Line(l.Selected()));
    std::string details;
    switch (it.Link) {
      case -1: {
        std::string first = FieldText(fields, 1);
        // Marks in the first field become blanks so that the text after them keeps its column; the
        // second field loses its leading mark altogether.
        std::replace(first.begin(), first.end(), kMarked, ' ');
        details = first + WithoutMark(FieldText(fields, 2)) + FieldText(fields, 3);
        break;
      }
      case -2:
        details = FieldText(fields, 1);
        break;
      case -3:
        details = FieldText(fields, 2);
        break;
      case -4:
        details = FieldText(fields, 3);
        break;
      default:
        return;
    }
    // Taken before padding: when 12 characters follow 20, they are padded to 20 to wipe the old
    // tail, and 12 is remembered for next time.
    int length = int(details.size());
    if (int(details.size()) < l.s.detailsLength) details.resize(l.s.detailsLength, ' ');
    const DialogItem& window = l.d.Item(1);
    // DrawListBox has added the offset to CaptionCol, so it is added to the width too: width 60,
    // offset 10 and column 15 leave 55 cells.
    int room = window.Width + l.d.ColOffset() - it.CaptionCol;
    if (int(details.size()) > room) details.resize(std::max(0, room));
    WriteAt(details, it.CaptionRow, it.CaptionCol, it.CaptionColour);
    l.s.detailsLength = length;
  }
}

// After every move: the page, the bar, the thumbs and the linked item.
void Changed(List& l, int dragged = PressNone) {
  DrawLines(l);
  DrawThumbs(l, false, dragged);
  UpdateLinked(l);
}

// --- moving ----------------------------------------------------------------------------------

// Puts the cursor on line n (1-based), scrolling the page when the line is not on it.
void ShowLine(List& l, int n) {
  n = std::clamp(n, 1, std::max(1, l.g.count));
  if (n < l.s.first) l.s.first = 1;
  l.s.cursor = n - l.s.first + 1;
  MakeVisible(l.g, l.s.first, l.s.cursor);
}

// --- keys: T is the first line shown, K the cursor's place on the page, N the line count, S
// the page's slots and t the step of one column ---------------------------------------------

void LineUp(List& l) {
  int& T = l.s.first;
  int& K = l.s.cursor;
  const int t = l.g.step;
  if (K >= 2) {
    --K;
  } else if (T - t >= 1) {
    T -= t;
    K = t;
  }
}

void LineDown(List& l) {
  int& T = l.s.first;
  int& K = l.s.cursor;
  if (T + K - 1 < l.g.count && ++K > l.g.page) {
    T += l.g.step;
    K -= l.g.step;
  }
}

void ColumnLeft(List& l) {
  int& T = l.s.first;
  int& K = l.s.cursor;
  const int t = l.g.step;
  // Moves the bar within the page if it can, else scrolls one step with the bar in its slot, else
  // goes to the first slot.
  if (K - t >= 1) {
    K -= t;
  } else if (T - t >= 1) {
    T -= t;
  } else {
    K = 1;
  }
}

void ColumnRight(List& l) {
  l.s.cursor = std::min(l.s.cursor + l.g.step, l.g.count - l.s.first + 1);
  MakeVisible(l.g, l.s.first, l.s.cursor);
}

void PageUp(List& l) {
  int& T = l.s.first;
  const int S = l.g.page;
  if (T - S >= 1) {
    T -= S;
  } else {
    // Tested before T is set to 1: a short last jump keeps the bar's slot, and only a further PgUp
    // on the first page sends it to the top.
    if (T == 1) l.s.cursor = 1;
    T = 1;
  }
}

void LastPage(List& l) {
  l.s.first = l.g.highestFirst;
  // Lands on the last line when highestFirst is slots - page + 1: slots 25, page 10 and count 23
  // give cursor 8, and 16 + 8 - 1 is 23.
  l.s.cursor = l.g.count + l.g.page - l.g.slots;
}

void PageDown(List& l) {
  int& T = l.s.first;
  const int S = l.g.page;
  // With highestFirst 16 and a page of 10, PgDn from first 1 goes to 11; from 11 a full page would
  // overshoot, so LastPage takes over.
  if (l.g.highestFirst < T + S) {
    LastPage(l);
  } else {
    T += S;
    l.s.cursor = std::min(l.s.cursor, l.g.count - T + 1);
  }
}

void FirstLine(List& l) {
  l.s.first = 1;
  l.s.cursor = 1;
}

// The keys that move the cursor, by DialogEvent::code; the frame's arrows and page areas stand
// for the same keys.
using MoveRule = void (*)(List&);
constexpr KeyBinding<MoveRule> kMoveKeys[] = {
    {ExtendedKeyCode(scan::kUp), LineUp},       {ExtendedKeyCode(scan::kDown), LineDown},
    {ExtendedKeyCode(scan::kLeft), ColumnLeft}, {ExtendedKeyCode(scan::kRight), ColumnRight},
    {ExtendedKeyCode(scan::kPgUp), PageUp},     {ExtendedKeyCode(scan::kPgDn), PageDown},
    {ExtendedKeyCode(scan::kHome), FirstLine},  {ExtendedKeyCode(scan::kEnd), LastPage},
};
static_assert(EachKeyOnce(kMoveKeys));

// True means the key is bound, even if the cursor was already at its limit and nothing moved.
bool ApplyKey(List& l, int code) {
  const MoveRule rule = BoundHandler(kMoveKeys, code);
  if (rule) rule(l);
  return rule != nullptr;
}

int FirstLetter(const List& l, int n) {
  std::string text = WithoutMark(Shown(l, n));
  // -1 matches no typed letter, so empty lines are passed over.
  if (text.empty()) return -1;
  return std::toupper(uint8_t(text[0]));
}

// From the line after the selected one, once round the list.
void Search(List& l, char key) {
  int wanted = std::toupper(uint8_t(key));
  int N = l.g.count;
  for (int k = 1; k <= N; ++k) {
    int n = (l.Selected() - 1 + k) % N + 1;
    if (FirstLetter(l, n) == wanted) {
      ShowLine(l, n);
      return;
    }
  }
}

// --- mouse -----------------------------------------------------------------------------------

void ThumbDrag(List& l, PressMode mode, const DialogEvent& event) {
  const DialogItem& it = l.item;
  const ListGeometry& g = l.g;
  int line;
  MouseHidden hidden;
  if (mode == PressHThumb) {
    int track = g.columns * g.pitch - 2;
    int col = std::clamp(event.col, it.Col + 2, it.Col + g.columns * g.pitch);
    int offset = col - it.Col - 1;
    if (offset == l.s.hThumb || track <= 0) return;
    int row = it.Row + g.rows + 1;
    Put(kTrack, row, it.Col + l.s.hThumb + 1, it.ColourD);
    Put(kThumb, row, col, it.ColourD);
    l.s.hThumb = offset;
    // The track's ends map to the list's ends. With Col 5 and 40 columns of text the thumb runs
    // from 7 to 45 and track is 38: column 45 gives count, and column 7 gives 0, which ShowLine
    // raises to 1.
    line = (col - it.Col - 2) * g.count / track;
  } else {
    // One track cell leaves the thumb nowhere to go (and the formula without a divisor).
    int track = g.rows - 3;
    int row = std::clamp(event.row, it.Row + 2, it.Row + g.rows - 1);
    int offset = row - it.Row - 1;
    if (offset == l.s.vThumb || track <= 0) return;
    int col = it.Col + g.frameWidth - 1;
    Put(kTrack, it.Row + l.s.vThumb + 1, col, it.ColourD);
    Put(kThumb, row, col, it.ColourD);
    l.s.vThumb = offset;
    line = (row - it.Row - 2) * g.count / track;
  }
  // Counting from the top makes the page depend on the thumb alone, not on what was shown before
  // the drag.
  l.s.first = 1;
  ShowLine(l, line);
  Changed(l, mode);
}

// A press or a held button on the frame: the key it stands for, repeated while held. A repeat
// acts for the cell under the pointer when it falls due.
void FrameAction(List& l, const DialogEvent& event, bool firstPress) {
  int row = event.row, col = event.col;
  if (!firstPress && !AwaitRepeat(l.d, row, col)) return;
  FramePart part = FramePartAt(l.item, l.g, l.s, row, col);
  int& pressMode = l.s.spare1;
  int& pageKey = l.s.spare2;
  if (firstPress) {
    // A press on a thumb only starts a drag; ThumbDrag does the moving on later polls.
    if (part == FrameHThumb || part == FrameVThumb) {
      pressMode = part == FrameHThumb ? PressHThumb : PressVThumb;
      return;
    }
    pressMode = PressFrame;
    pageKey = part == FramePageUp || part == FramePageDown ? part : 0;
  }
  ScheduleRepeat(l.d, firstPress ? kFirstRepeatSeconds : kRepeatSeconds);
  if (!firstPress && (part == FrameHThumb || part == FrameVThumb)) return;  // paging got there
  // Once the thumb has passed the pointer, the cell there belongs to the opposite page area;
  // without this test a held button would page back and forth.
  if (pageKey != 0 && (part == FramePageUp || part == FramePageDown) && part != pageKey) return;
  int key = FrameKeyCode(part);
  if (key != 0 && l.Selected() <= l.g.count && ApplyKey(l, key)) Changed(l);
}

void Point(List& l, const DialogEvent& event) {
  int pos = PagePositionAt(l.item, l.g, event.row, event.col);
  if (pos < 1 || l.s.first + pos - 1 > l.g.count) return;
  l.s.cursor = pos;
  MakeVisible(l.g, l.s.first, l.s.cursor);
  Changed(l);
}

void DoubleClick(List& l, DialogEvent& event) {
  // The second press has already acted (code 1); only a double click on a line chooses it.
  int pos = PagePositionAt(l.item, l.g, event.row, event.col);
  if (pos < 1) return;
  if (l.s.first + pos - 1 > l.g.count) return;
  l.s.cursor = pos;
  Changed(l);
  l.item.Value = int16_t(l.Selected());
  // The list's Text holds the result a double click ends with; when it is blank, the result is
  // that of Enter.
  std::string result = l.item.Text.Trimmed();
  event.key = result.empty() ? std::string("\r") : result;
  event.ends = true;
}

}  // namespace

void DrawListBox(DialogEngine& d, int item) {
  DialogItem& it = d.Item(item);
  // The offsets are added to the record itself, so drawing the same record again would shift the
  // details line a second time.
  it.CaptionRow = int16_t(it.CaptionRow + d.RowOffset());
  it.CaptionCol = int16_t(it.CaptionCol + d.ColOffset());
  ListBoxState& s = d.Current().lists[item];
  s = ListBoxState{};
  ListGeometry g = GeometryOf(it);
  int bottom = it.Row + g.rows + 1, right = it.Col + g.frameWidth - 1;
  {
    MouseHidden hidden;
    DrawBox(it.Row, it.Col, bottom, right, kFrameStyle, it.Colour, -1);
    PaintRect(it.Row, it.Col, bottom, right, it.Colour);
    if (it.Style & kHorizontalBar) {
      std::string bar(1, char(kLeftArrow));
      // With columns * pitch at 40 the 39 track cells run from Col + 2 to Col + 40, the same range
      // in which ThumbDrag keeps the thumb.
      bar.append(std::max(0, g.columns * g.pitch - 1), char(kTrack));
      bar += char(kRightArrow);
      WriteAt(bar, bottom, it.Col + 1, it.ColourD);
    }
    if (HasVerticalBar(it, g)) {
      Put(kUpArrow, it.Row + 1, right, it.ColourD);
      for (int row = it.Row + 2; row < it.Row + g.rows; ++row) Put(kTrack, row, right, it.ColourD);
      Put(kDownArrow, it.Row + g.rows, right, it.ColourD);
    }
  }
  // The area includes the frame, so presses on the arrows and the track reach this item too.
  d.Current().hotSpots.Add(it.Row, it.Col, bottom, right, item);
}

void DrawListBoxValue(DialogEngine& d, int item, bool opening) {
  List l = ListOf(d, item);
  DrawLines(l);
  DrawThumbs(l, !opening);
  // Value is a 1-based line; 0 leaves the page where it is, and a Value past the end is brought
  // back to the last line by ShowLine.
  if (l.item.Value > 0) {
    ShowLine(l, l.item.Value);
    DrawLines(l);
    DrawThumbs(l, false);
  }
}

bool EnterListBox(DialogEngine& d, int item) {
  List l = ListOf(d, item);
  if (l.item.Extra == l.item.LastLine) return false;
  // Forgets any earlier hold, so that a held button is not taken for the continuation of an old
  // drag.
  l.s.spare1 = PressNone;
  DrawLines(l);
  DrawThumbs(l, true);
  return true;
}

// Returns true when the list has used the key; false leaves it to the caller, as for Tab and Esc,
// on which the focus loop acts.
bool ListBoxKey(DialogEngine& d, int item, DialogEvent& event) {
  List l = ListOf(d, item);
  if (event.key.empty()) return false;
  char ch = event.key[0];
  if (event.key.size() == 1 && (ch == kTab || ch == kEsc)) return false;
  if (l.Selected() > l.g.count) return false;
  if (ch == '\0') {
    // Extended keys that move nothing here, such as Alt+letter, are passed back unused.
    if (!ApplyKey(l, event.code)) return false;
    Changed(l);
    return true;
  }
  if (event.key.size() != 1) return false;
  if (ch == kSpace) {
    DrawLines(l);
    DrawThumbs(l, true);
    return true;
  }
  // The range stops just below '~', the mark character, which FirstLetter strips and so could not
  // find as a line's mark.
  if (ch < '!' || ch > '}') return false;
  Search(l, ch);
  Changed(l);
  return true;
}

void ListBoxMouse(DialogEngine& d, int item, DialogEvent& event) {
  List l = ListOf(d, item);
  int& pressMode = l.s.spare1;
  switch (event.mouse) {
    case MouseNewPress:
      if (PagePositionAt(l.item, l.g, event.row, event.col) >= 1) {
        pressMode = PressLine;
        Point(l, event);
      } else {
        FrameAction(l, event, true);
      }
      break;
    case MouseDragged:
    case MouseHeldStill:
    case MouseOffSpots:
    case MouseOntoOther:
      // A thumb drag goes on after the pointer leaves the list, while a held frame press repeats
      // only over this item. PressLine matches neither, so dragging across lines does not move the
      // bar.
      if (pressMode == PressHThumb || pressMode == PressVThumb) {
        ThumbDrag(l, PressMode(pressMode), event);
      } else if (pressMode == PressFrame && event.pointerItem == item) {
        FrameAction(l, event, false);
      }
      break;
    case MouseDoubleClick:
      pressMode = PressNone;
      DoubleClick(l, event);
      break;
    case MousePressOther:
      pressMode = PressNone;
      event.key = kEventNew;
      break;
    default:
      pressMode = PressNone;
      break;
  }
}

void LeaveListBox(DialogEngine& d, int item) {
  List l = ListOf(d, item);
  l.s.spare1 = PressNone;
  // Keeps the 1-based line for DrawListBoxValue to return to.
  l.item.Value = int16_t(l.Selected());
}

}  // namespace velmora
