// Check boxes: "[ ]" with its caption, the press marker, Space, arrows and the mouse.
#include "console/screen.h"
#include "dialogic/buttons.h"
#include "dialogic/event_reader.h"
#include "dialogic/item_handlers.h"
#include "platform/keys.h"

namespace velmora {

namespace {

constexpr char kPressMarker = char(15);

void DrawCheckBox(DialogEngine& d, int item) {
  DialogItem& c = d.Item(item);
  WriteAt("[ ]", c.Row, c.Col, c.ColourA);
  if (!c.Caption.Blank()) {
    // OpenDialog makes just Row and Col absolute, so the separately placed caption gets the window
    // offset here.
    c.CaptionRow = int16_t(c.CaptionRow + d.RowOffset());
    c.CaptionCol = int16_t(c.CaptionCol + d.ColOffset());
    std::string caption = c.Caption.Trimmed();
    SetCursorPos(c.CaptionRow, c.CaptionCol);
    DrawHotCaption(d, item, caption, c.CaptionColour);
    // The size includes the "~", which is not shown: "~Save" has size 5 and fills 4 cells, the
    // last at CaptionCol + 3, which is 5 - 2.
    d.Current().hotSpots.Add(c.CaptionRow, c.CaptionCol, c.CaptionRow,
                             c.CaptionCol + int(caption.size()) - 2, item);
  }
  d.Current().hotSpots.Add(c.Row, c.Col, c.Row, c.Col + 2, item);
}

void DrawCheckValue(DialogEngine& d, int item, bool) {
  DrawCheckMark(d, item);
}

// Off the box, or away from it, the press marker gives way to the mark.
constexpr PressRules kCheckBoxPress = {DrawCheckMark, DrawCheckMark};

void CheckBoxMouse(DialogEngine& d, int item, DialogEvent& event) {
  PressMouse(d, item, event, kCheckBoxPress);
}

void SetChecked(DialogEngine& d, int item, bool checked) {
  d.Item(item).Value = checked ? -1 : 0;
  DrawCheckMark(d, item);
}

// The box toggles on release, not on press. Until then the press marker covers the mark and
// d.pressed carries the press to the next step.
StepOutcome CheckBoxStep(DialogEngine& d, int item, DialogEvent& event) {
  DialogItem& c = d.Item(item);
  if (d.entered) SetCursorPos(c.Row, c.Col + 1);
  // A Space press is released on the next step even when more keys were typed ahead.
  if (d.pressed && d.pressedByKey) {
    ShowKeyPressBriefly();
    d.pressed = false;
    SetChecked(d, item, c.Value == 0);
    return StepOutcome::Stay;
  }
  if (!ReadEvent(d, item, event)) return StepOutcome::Stay;
  const std::string& key = event.key;
  if (key == kKeyEsc) return StepOutcome::End;
  if (IsTabKey(key)) return StepOutcome::Next;
  if (key == kKeySpace || key == kEventHeld) {
    // Repeated held events fall through to Stay without drawing the marker again.
    if (!d.pressed) {
      d.pressed = true;
      d.pressedByKey = key == kKeySpace;
      WriteAt(std::string(1, kPressMarker), c.Row, c.Col + 1, c.ColourD);
    }
    return StepOutcome::Stay;
  }
  // An empty key is the release; without a pending press it changes nothing.
  if (key.empty()) {
    if (d.pressed) {
      d.pressed = false;
      SetChecked(d, item, c.Value == 0);
    }
    return StepOutcome::Stay;
  }
  if (key == kEventHeldEnded) {
    // Without this the next empty key would toggle the box although the press was given up.
    d.pressed = false;
    return StepOutcome::Stay;
  }
  // Up and Right check the box and Down and Left clear it whatever its state, so repeating an
  // arrow has no further effect, unlike Space.
  if (IsExtendedKey(key, scan::kUp) || IsExtendedKey(key, scan::kRight)) {
    SetChecked(d, item, true);
    return StepOutcome::Stay;
  }
  if (IsExtendedKey(key, scan::kDown) || IsExtendedKey(key, scan::kLeft)) {
    SetChecked(d, item, false);
    return StepOutcome::Stay;
  }
  if (key == kEventNew) return StepOutcome::Jump;
  return StepOutcome::HotKey;
}

}  // namespace

// Rewrites just the cell between the brackets, which also wipes the press marker.
void DrawCheckMark(DialogEngine& d, int item) {
  DialogItem& c = d.Item(item);
  if (c.Value != 0)
    WriteAt("X", c.Row, c.Col + 1, c.ColourC);
  else
    WriteAt(" ", c.Row, c.Col + 1, c.ColourA);
}

const ItemKindOps kCheckBoxOps = {CheckBoxStep, DrawCheckBox,  DrawCheckValue, nullptr,
                                  nullptr,      CheckBoxMouse, nullptr};

}  // namespace velmora
