// Text entry fields: the one-line editor with scrolling, insert/overtype, selection and the mouse.
#include "dialogic/text_field.h"

#include <algorithm>
#include <string>

#include "console/key_bindings.h"
#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "dialogic/mouse_repeat.h"
#include "platform/keys.h"

namespace velmora {

namespace {

constexpr int kMinWidth = 4;
constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kEsc = 27;
constexpr uint8_t kLastControl = 31;  // characters up to this one are never written

// The editor's view of the field: where its window is and what limits it.
struct Field {
  DialogItem& item;
  TextEditorState& e;
  int row, col;  // first cell of the window
  int w;         // window width
  int m;         // maximum length

  int L() const { return int(e.text.size()); }
  int P() const { return e.scroll + e.cursor - 1; }  // the cursor's character position
};

Field FieldOf(DialogEngine& d, int item) {
  DialogItem& it = d.Item(item);
  // The record holds at most kTextSize characters, so a larger maximum could only lose text.
  int m = std::min<int>(it.MaxLength, kTextSize);
  return Field{it, d.Current().editor, it.Row + 1, it.Col + 1, it.Width - 1, m};
}

// Text in its own background colour is hidden input (a password). Colour alone hides nothing on
// a monochrome screen, nor from anything that reads the screen, so its characters are drawn as
// blanks: the text is kept in the record, only the screen never holds it.
bool HidesText(int colour) {
  return (colour & 0x0F) == ((colour >> 4) & 0x07);
}

std::string AsShown(const DialogItem& it, std::string text) {
  if (HidesText(it.Colour)) text.assign(text.size(), ' ');
  return text;
}

bool IsSeparator(const std::string& text, int pos) {
  return pos >= 1 && pos <= int(text.size()) &&
         Separators.find(text[pos - 1]) != std::string_view::npos;
}

// Characters a..b of the selection, normalised; first > last when nothing is selected.
void SelectedRange(const TextEditorState& e, int& first, int& last) {
  if (e.anchor == 0) {
    first = 1, last = 0;
  } else if (e.end >= e.anchor) {
    first = e.anchor, last = e.end;
  } else {
    first = e.end + 1, last = e.anchor - 1;
  }
}

bool HasSelection(const TextEditorState& e) {
  int first, last;
  SelectedRange(e, first, last);
  return first <= last;
}

void ClearSelection(TextEditorState& e) {
  e.anchor = e.end = 0;
}

void Store(Field& f) {
  f.item.Text = f.e.text;
  f.item.Extra = int16_t(f.L());
}

void SetText(Field& f, std::string text) {
  f.e.text = std::move(text);
  f.e.moved = false;
}

// Keeps the window and the cursor cell in range; the key rules place them there already, this
// only guards the corners: tiny windows, and a text longer than the maximum (a pick list may
// store one) placed by the end rule.
void KeepCursorVisible(Field& f) {
  TextEditorState& e = f.e;
  int p = std::max(1, f.P());
  e.scroll = std::max(1, e.scroll);
  e.cursor = p - e.scroll + 1;
  if (e.cursor < 1) {
    e.scroll = p;
    e.cursor = 1;
  } else if (e.cursor > f.w) {
    e.scroll = p - f.w + 1;
    e.cursor = f.w;
  }
}

void Redraw(Field& f) {
  TextEditorState& e = f.e;
  KeepCursorVisible(f);
  MouseHidden hidden;
  SetCursorVisible(false);
  std::string shown = e.scroll <= f.L() ? e.text.substr(e.scroll - 1, f.w) : std::string();
  shown.resize(f.w, ' ');
  WriteAt(AsShown(f.item, shown), f.row, f.col, KEEP_ATTR);
  PaintRect(f.row, f.col, f.row, f.col + f.w - 1, f.item.Colour);
  int first, last;
  SelectedRange(e, first, last);
  first = std::max(first, e.scroll);
  last = std::min(last, e.scroll + f.w - 1);
  if (first <= last)
    PaintRect(f.row, f.col + first - e.scroll, f.row, f.col + last - e.scroll, f.item.ColourC);
  SetCursorPos(f.row, f.col + e.cursor - 1);
  SetCursorVisible(true);
  e.moved = true;
}

// Places the window for the end of the text: near the end 40 % into the window, or so that the
// last position the maximum length allows is at the right edge.
void EndRule(Field& f) {
  TextEditorState& e = f.e;
  int L = f.L();
  if (L + 1 < f.w) {
    e.scroll = 1;
    e.cursor = L + 1;
  } else if (10 * L + 6 * f.w <= 10 * f.m) {
    e.scroll = (10 * L - 4 * f.w + 5) / 10;  // L - 0.4 w to the nearest (it is never a half)
    e.cursor = L - e.scroll + 2;
  } else {
    e.scroll = f.m - f.w + 2;
    e.cursor = L - e.scroll + 2;
  }
}

// --- extended keys ---------------------------------------------------------------------------

void Right(Field& f) {
  if (f.P() - 1 >= f.m) return;
  if (f.e.cursor < f.w) {
    ++f.e.cursor;
  } else {
    ++f.e.scroll;
  }
}

void Left(Field& f) {
  TextEditorState& e = f.e;
  if (e.cursor <= f.w + 1) --e.cursor;
  if (e.cursor == 0) {
    e.cursor = 1;
    if (e.scroll > 1) --e.scroll;
  }
}

void Home(Field& f) {
  f.e.scroll = 1, f.e.cursor = 1;
}

void Delete(Field& f) {
  int p = f.P();
  if (p <= f.L()) SetText(f, f.e.text.substr(0, p - 1) + f.e.text.substr(p));
}

void WordLeft(Field& f) {
  TextEditorState& e = f.e;
  int p = f.P();
  if (p <= 1) return;
  int sep = std::min(p - 2, f.L());
  while (sep >= 1 && !IsSeparator(e.text, sep)) --sep;
  if (sep < 1) {
    Home(f);
    return;
  }
  int target = sep + 1;
  e.cursor = target - e.scroll + 1;
  if (e.cursor < 1) e.scroll = target, e.cursor = 1;
}

void WordRight(Field& f) {
  TextEditorState& e = f.e;
  int p = f.P(), L = f.L();
  if (p > L) return;
  int q = p;
  while (q <= L && !IsSeparator(e.text, q)) ++q;  // L + 1 counts as a separator
  int target = q + 1;
  if (target - e.scroll + 1 > f.w) {
    e.scroll = q + 2 - f.w + (6 * f.w) / 10;
    if (e.scroll + f.w + 1 >= f.m) e.scroll = f.m - f.w + 2;
    if (e.scroll < 1) e.scroll = 1;
  }
  target = std::min({target, f.m + 1, L + 1});
  e.cursor = target - e.scroll + 1;
}

void PageRight(Field& f) {
  if (f.L() < f.e.scroll + f.w) {
    EndRule(f);
  } else {
    f.e.scroll += f.w;
  }
}

void PageLeft(Field& f) {
  if (f.e.scroll - f.w > 1) {
    f.e.scroll -= f.w;
  } else {
    Home(f);
  }
}

// --- character keys --------------------------------------------------------------------------

void Backspace(Field& f) {
  TextEditorState& e = f.e;
  int p = f.P();
  if (p <= 1) return;
  if (e.cursor > 1) {
    if (p - 1 <= f.L()) SetText(f, e.text.substr(0, p - 2) + e.text.substr(p - 1));
    --e.cursor;
  } else {
    // The window is scrolled: show the character first, the next Backspace removes it.
    --e.scroll;
    ++e.cursor;
  }
}

// The editor's keys, by the keyboard's event code (a character, or minus an extended key's scan
// code). Every other character is typed; every other key leaves the editor.
using KeyRule = void (*)(Field&);
constexpr KeyBinding<KeyRule> kKeys[] = {
    {-scan::kRight, Right},         {-scan::kLeft, Left},          {-scan::kHome, Home},
    {-scan::kEnd, EndRule},         {-scan::kDel, Delete},         {-scan::kCtrlLeft, WordLeft},
    {-scan::kCtrlRight, WordRight}, {-scan::kCtrlPgDn, PageRight}, {-scan::kCtrlPgUp, PageLeft},
    {kBackspace, Backspace},
};
static_assert(EachKeyOnce(kKeys));

// A typed character replaces the selection; the window then shows the new character about
// 60 % into the window, or at the right edge when the maximum length is near.
void ReplaceSelection(Field& f, char ch) {
  TextEditorState& e = f.e;
  int first, last;
  SelectedRange(e, first, last);
  if (first > f.m) return;  // a selection dragged past the maximum length takes no text
  std::string text = e.text;
  if (int(text.size()) < first - 1) text.resize(first - 1, ' ');
  int removed = std::max(0, std::min(last, int(text.size())) - first + 1);
  text.replace(first - 1, removed, 1, ch);
  SetText(f, text);
  int K = first;
  int lead = (6 * f.w) / 10;
  if (K < f.w) {
    e.scroll = 1;
    e.cursor = K + 1;
  } else if (K + lead > f.m) {
    e.scroll = f.m - f.w + 2;
    e.cursor = K - e.scroll + 2;
  } else {
    e.cursor = lead + 1;
    e.scroll = K - e.cursor + 2;
  }
  ClearSelection(e);
}

// Control characters are never written, with a selection or without: they would end up in batch
// files as raw control codes.
void TypeCharacter(Field& f, char ch, bool insertMode) {
  TextEditorState& e = f.e;
  int p = f.P();
  if (uint8_t(ch) <= kLastControl || p > f.m) return;
  if (insertMode && f.L() >= f.m) return;
  std::string text = e.text;
  if (int(text.size()) < p - 1) text.resize(p - 1, ' ');
  if (insertMode || p > int(text.size())) {
    text.insert(text.begin() + (p - 1), ch);
  } else {
    text[p - 1] = ch;
  }
  SetText(f, text);
  if (++e.cursor > f.w) {
    e.cursor = f.w;
    ++e.scroll;
  }
}

bool Extends(const DialogEvent& event) {
  return !event.key.empty() && event.key[0] == '\0';
}

// The key as the table names it; 0 for Tab, Esc and the event words, with which the editor
// leaves.
int EditorKeyCode(const DialogEvent& event) {
  if (Extends(event)) return event.key.size() == 2 ? -int(uint8_t(event.key[1])) : 0;
  if (event.key.size() != 1) return 0;
  const char ch = event.key[0];
  return ch == kTab || ch == kEsc ? 0 : uint8_t(ch);
}

// --- mouse -----------------------------------------------------------------------------------

bool OnTextLine(const Field& f, const DialogEvent& event) {
  return event.row == f.row && event.col >= f.col && event.col < f.col + f.w;
}

// The character position under the pointer.
int PointedPosition(const Field& f, const DialogEvent& event) {
  return event.col - f.col + f.e.scroll;
}

void Press(Field& f, const DialogEvent& event) {
  TextEditorState& e = f.e;
  if (!OnTextLine(f, event)) return;
  int pos = PointedPosition(f, event);
  if (pos - 1 > f.m) return;
  e.anchor = pos;
  e.end = pos - 1;
  e.cursor = event.col - f.col + 1;
  e.dragging = true;
  Redraw(f);
}

void Drag(Field& f, const DialogEvent& event) {
  TextEditorState& e = f.e;
  if (!e.dragging || e.pressEntered || !OnTextLine(f, event)) return;
  e.end = PointedPosition(f, event) - 1;
  e.cursor = event.col - f.col + 1;
  Redraw(f);
}

// The pointer is held beyond an edge of the field: the view and the selection end move on.
// Each step first waits its pause, which starts when the pointer leaves the field.
void AutoScroll(Field& f, DialogEngine& d, const DialogEvent& event) {
  TextEditorState& e = f.e;
  int right = f.item.Col + f.item.Width;
  auto beyondRight = [&](int col) { return col > right && e.scroll - 2 < f.m - f.w; };
  auto beyondLeft = [&](int col) { return col < f.item.Col && e.end >= 1 && e.scroll > 1; };
  if (!beyondRight(event.col) && !beyondLeft(event.col)) {
    CancelRepeat(d);
    return;
  }
  if (!RepeatScheduled(d)) ScheduleRepeat(d, kFieldScrollSeconds);
  int row, col;
  if (!AwaitRepeat(d, row, col)) return;
  ScheduleRepeat(d, kFieldScrollSeconds);
  if (beyondRight(col)) {
    ++e.scroll;
    ++e.end;
  } else if (beyondLeft(col)) {
    --e.scroll;
    --e.end;
  } else {
    return;
  }
  Redraw(f);
}

// A double click selects the word under the cursor and puts the cursor just after it.
void SelectWord(Field& f) {
  TextEditorState& e = f.e;
  int L = f.L();
  int p = std::min(f.P(), L + 1);
  int start = p - 1;
  while (start >= 1 && !IsSeparator(e.text, start)) --start;
  int stop = p;
  while (stop <= L && !IsSeparator(e.text, stop)) ++stop;
  e.anchor = start + 1;
  e.end = stop - 1;
  e.cursor = stop - e.scroll + 1;
  if (e.cursor >= f.w) {
    e.scroll = stop - f.w + 1;
    e.cursor = f.w;
  }
  e.dragging = false;
  Redraw(f);
}

}  // namespace

void DrawTextField(DialogEngine& d, int item) {
  DialogItem& it = d.Item(item);
  it.CaptionRow = int16_t(it.CaptionRow + d.RowOffset());
  it.CaptionCol = int16_t(it.CaptionCol + d.ColOffset());
  if (it.Width < kMinWidth) it.Width = kMinWidth;
  {
    MouseHidden hidden;
    DrawBox(it.Row, it.Col, it.Row + 2, it.Col + it.Width, it.Style, it.ColourA, -1);
  }
  PaintRect(it.Row, it.Col, it.Row + 2, it.Col + it.Width, it.Colour);
  if (!it.Caption.Blank()) {
    SetCursorPos(it.CaptionRow, it.CaptionCol);
    DrawHotCaption(d, item, it.Caption.Trimmed(), it.CaptionColour);
  }
  d.Current().hotSpots.Add(it.Row + 1, it.Col + 1, it.Row + 1, it.Col + it.Width - 1, item);
}

void DrawTextFieldValue(DialogEngine& d, int item, bool /*opening*/) {
  DialogItem& it = d.Item(item);
  std::string text = it.Text.Trimmed();
  if (int(text.size()) > it.MaxLength) text.resize(std::max(0, int(it.MaxLength)));
  it.Text = text;
  text.resize(it.Width - 1, ' ');
  WriteAt(AsShown(it, text), it.Row + 1, it.Col + 1, it.Colour);
}

bool EnterTextField(DialogEngine& d, int item) {
  Field f = FieldOf(d, item);
  TextEditorState& e = f.e;
  e = TextEditorState{};
  // A button still down here is the press that brought the focus: it places the cursor but
  // does not drag a selection.
  e.pressEntered = d.mouse.down;
  e.text = f.item.Text.Trimmed();
  e.scroll = 1;
  e.cursor = f.L() + 1;
  if (f.L() > 0) {
    e.anchor = 1;
    e.end = f.L();
    EndRule(f);
  }
  Redraw(f);
  return true;
}

bool TextFieldKey(DialogEngine& d, int item, DialogEvent& event) {
  Field f = FieldOf(d, item);
  TextEditorState& e = f.e;
  const int code = EditorKeyCode(event);
  const KeyRule rule = BoundHandler(kKeys, code);
  // Ins, Up, Down, Shift+Tab, function keys, Alt combinations ... are the focus loop's.
  if (!rule && code <= 0) return false;

  // Shift starts a selection at the cursor; it stretches to wherever the key moves the cursor.
  bool shift = ShiftDown() != 0;
  if (shift && e.anchor == 0) {
    e.anchor = f.P();
    e.end = e.anchor - 1;
  }
  if (rule) {
    rule(f);
  } else if (HasSelection(e) && uint8_t(event.key[0]) > kLastControl) {
    ReplaceSelection(f, event.key[0]);
  } else {
    TypeCharacter(f, event.key[0], d.insertMode);
  }
  KeepCursorVisible(f);
  if (shift && e.moved) {
    e.end = f.P() - 1;
  } else {
    ClearSelection(e);
  }
  Store(f);
  Redraw(f);
  return true;
}

void TextFieldMouse(DialogEngine& d, int item, DialogEvent& event) {
  Field f = FieldOf(d, item);
  TextEditorState& e = f.e;
  switch (event.mouse) {
    case MouseNewPress:
      CancelRepeat(d);
      Press(f, event);
      break;
    case MouseDragged:
      Drag(f, event);
      break;
    case MouseIdle:
    case MouseReleased:
      CancelRepeat(d);
      e.dragging = false;
      e.pressEntered = false;
      break;
    case MouseOffSpots:
    case MouseOntoOther:
    case MouseHeldStill:
      if (e.dragging) AutoScroll(f, d, event);
      break;
    case MouseDoubleClick:
      SelectWord(f);
      break;
    case MousePressOther:
      e.dragging = false;
      event.key = kEventNew;
      break;
    default:
      break;
  }
}

void LeaveTextField(DialogEngine& d, int item) {
  Field f = FieldOf(d, item);
  f.e.dragging = false;
  f.e.pressEntered = false;
  PaintRect(f.row, f.col, f.row, f.col + f.w - 1, f.item.Colour);
}

}  // namespace velmora
