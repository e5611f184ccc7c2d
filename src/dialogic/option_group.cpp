// Option groups and the labels that stand for their options: marks, arrows, clicks.
#include "console/screen.h"
#include "console/text_utils.h"
#include "dialogic/event_reader.h"
#include "dialogic/item_handlers.h"
#include "platform/keys.h"

namespace velmora {

namespace {

// Draws groups of "( )" options and lets arrow keys, clicks and separate labels choose among them.
// DrawOptionGroup turns the positions in the group's Text into screen positions, and MarkCells
// reads them back for drawing and hit tests, so it has to run first. Keys change the Value at once
// through SelectOption, whereas a mouse press only sets d.pressedOption until the button is
// released. Labels linked to a group pass their steps and mouse events to the same two functions.
constexpr char kSelectedMark = char(7);
constexpr char kPressMarker = char(15);
constexpr int kMaxOptions = kMaxFields / 2;

struct MarkCell {
  int row, col;  // the cell inside "( )"
};

// Two fields describe each option, so the count is held to half the field limit and the lists
// below are never asked for more pairs than SplitFields can return.
int OptionCount(const DialogItem& g) {
  return std::clamp<int>(g.Extra, 0, kMaxOptions);
}

std::vector<MarkCell> MarkCells(const DialogItem& g) {
  std::vector<std::string> fields = SplitFields(g.Text.Trimmed());
  std::vector<MarkCell> cells;
  for (int i = 1; i <= OptionCount(g); ++i)
    cells.push_back(MarkCell{FieldNumber(fields, 2 * i - 1), FieldNumber(fields, 2 * i) + 1});
  return cells;
}

void DrawOptionGroup(DialogEngine& d, int item) {
  DialogItem& g = d.Item(item);
  std::vector<std::string> fields = SplitFields(g.Text.Trimmed());
  // A group without a choice starts on its first option.
  if (g.Value == 0) g.Value = 1;
  std::string positions;
  for (int i = 1; i <= OptionCount(g); ++i) {
    int row = FieldNumber(fields, 2 * i - 1) + d.RowOffset();
    int col = FieldNumber(fields, 2 * i) + d.ColOffset();
    if (i > 1) positions += ",";
    positions += IntToText(row) + "," + IntToText(col);
    WriteAt("( )", row, col, g.Colour);
    d.Current().hotSpots.Add(row, col, row, col + 2, item);
  }
  // Replaces the relative positions with absolute ones: "3,5,4,5" with offsets 2 and 10 becomes
  // "5,15,6,15". A second call on the same item would add the offsets again.
  g.Text = positions;
}

void DrawOptionValue(DialogEngine& d, int item, bool) {
  DrawOptionMarks(d, item, 0);
}

void SelectOption(DialogEngine& d, int group, int option, DialogEvent& event) {
  d.Item(group).Value = int16_t(option);
  DrawOptionMarks(d, group, 0);
  event.changed = true;
}

// The option whose mark cell lies from one column left to two columns right of the pointer.
int OptionUnderPointer(const DialogItem& g, int row, int col) {
  std::vector<MarkCell> cells = MarkCells(g);
  for (int i = 0; i < int(cells.size()); ++i)
    if (cells[i].row == row && col >= cells[i].col - 1 && col <= cells[i].col + 2) return i + 1;
  return 0;
}

void GroupOwnMouse(DialogEngine& d, int item, DialogEvent& event) {
  OptionGroupMouse(d, item, 0, event);
}

StepOutcome GroupOwnStep(DialogEngine& d, int item, DialogEvent& event) {
  return OptionGroupStep(d, item, item, event);
}

// A label with a target: an option group's label acts on the group, any other label hands the
// focus to its target unless the focus only passes by.
int LinkOf(DialogEngine& d, int label) {
  // Links outside 1 to itemCount count as no link, so callers may index with any nonzero result.
  int link = d.Item(label).Link;
  return link >= 1 && link <= d.itemCount ? link : 0;
}

void DrawLabel(DialogEngine& d, int item) {
  DialogItem& l = d.Item(item);
  std::string caption = l.Caption.Trimmed();
  SetCursorPos(l.Row, l.Col);
  DrawHotCaption(d, item, caption, l.CaptionColour);
  d.Current().hotSpots.Add(l.Row, l.Col, l.Row, l.Col + int(caption.size()) - 2, item);
}

StepOutcome LabelStep(DialogEngine& d, int item, DialogEvent& event) {
  int link = LinkOf(d, item);
  if (link == 0 || d.arrivedByTab) return StepOutcome::Next;
  if (d.Item(link).Kind == ItemOptionGroup) return OptionGroupStep(d, item, link, event);
  // The new focus has to be set before Jump is returned.
  d.newFocus = link;
  return StepOutcome::Jump;
}

void LabelMouse(DialogEngine& d, int item, DialogEvent& event) {
  int link = LinkOf(d, item);
  // The label's Extra is the number of the option it stands for. Labels without an option group
  // behind them ignore the mouse.
  if (link != 0 && d.Item(link).Kind == ItemOptionGroup)
    OptionGroupMouse(d, link, d.Item(item).Extra, event);
}

}  // namespace

void DrawOptionMarks(DialogEngine& d, int group, int pressedOption) {
  DialogItem& g = d.Item(group);
  std::vector<MarkCell> cells = MarkCells(g);
  for (int i = 1; i <= int(cells.size()); ++i) {
    const MarkCell& cell = cells[i - 1];
    // The press marker takes precedence over the selected mark when both fall on the same option.
    // Passing 0 shows no press, as options are numbered from 1.
    if (i == pressedOption)
      WriteAt(std::string(1, kPressMarker), cell.row, cell.col, g.ColourC);
    else if (i == g.Value)
      WriteAt(std::string(1, kSelectedMark), cell.row, cell.col, g.ColourC);
    else
      WriteAt(" ", cell.row, cell.col, g.ColourD);
  }
  // A Value outside the options leaves the cursor where it was.
  if (g.Value >= 1 && g.Value <= int(cells.size()))
    SetCursorPos(cells[g.Value - 1].row, cells[g.Value - 1].col);
}

// item is the one that has the focus and reads the event; group is the one whose Value changes.
// They differ when a label acts for its group.
StepOutcome OptionGroupStep(DialogEngine& d, int item, int group, DialogEvent& event) {
  if (d.entered) DrawOptionMarks(d, group, 0);
  if (!ReadEvent(d, item, event)) return StepOutcome::Stay;
  const std::string& key = event.key;
  int count = OptionCount(d.Item(group));
  int value = d.Item(group).Value;
  if (key == kKeyEsc) return StepOutcome::End;
  if (IsExtendedKey(key, scan::kRight) || IsExtendedKey(key, scan::kDown) ||
      IsExtendedKey(key, scan::kPgDn)) {
    // Both directions wrap: of 4 options, the one after 4 is 1, and the one before 1 is 4.
    SelectOption(d, group, value >= count ? 1 : value + 1, event);
    return StepOutcome::Stay;
  }
  if (IsExtendedKey(key, scan::kUp) || IsExtendedKey(key, scan::kPgUp) ||
      IsExtendedKey(key, scan::kLeft)) {
    SelectOption(d, group, value <= 1 ? count : value - 1, event);
    return StepOutcome::Stay;
  }
  if (IsTabKey(key)) return StepOutcome::Next;
  if (key == kEventNew) return StepOutcome::Jump;
  if (key.empty()) return StepOutcome::Stay;
  // Keys not handled above are passed on as possible hot keys.
  return StepOutcome::HotKey;
}

void OptionGroupMouse(DialogEngine& d, int group, int labelOption, DialogEvent& event) {
  switch (event.mouse) {
    case MouseNewPress:
    case MouseDragged: {
      int option =
          labelOption != 0 ? labelOption : OptionUnderPointer(d.Item(group), event.row, event.col);
      // Dragging over a spot that is no option keeps the last pressed one.
      if (option != 0) {
        d.pressedOption = option;
        DrawOptionMarks(d, group, option);
      }
      break;
    }
    case MouseReleased:
      // Only here does a press become the group's Value.
      if (d.pressedOption != 0) {
        SelectOption(d, group, d.pressedOption, event);
        d.pressedOption = 0;
      }
      break;
    case MouseOffSpots:
    case MouseOntoOther:
      // Leaving the spots cancels the press, and the redraw shows the unchanged Value again.
      d.pressedOption = 0;
      DrawOptionMarks(d, group, 0);
      if (event.mouse == MouseOntoOther && !IsEditorKind(d.Item(d.newFocus).Kind))
        event.key = std::string(kEventNew);
      break;
    case MouseDoubleClick:
      DrawOptionMarks(d, group, 0);
      break;
    case MousePressOther:
      event.key = std::string(kEventNew);
      break;
    default:
      break;
  }
}

// The entries are positional, so they must follow the member order of ItemKindOps.
const ItemKindOps kOptionGroupOps = {GroupOwnStep, DrawOptionGroup, DrawOptionValue, nullptr,
                                     nullptr,      GroupOwnMouse,   nullptr};
const ItemKindOps kLabelOps = {LabelStep, DrawLabel,  nullptr, nullptr,
                               nullptr,   LabelMouse, nullptr};

}  // namespace velmora
