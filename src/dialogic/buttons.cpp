// Push buttons: "<" caption ">", accelerator keys, highlight, pressed look, keys and mouse.
#include "dialogic/buttons.h"

#include "console/screen.h"
#include "console/timing.h"
#include "dialogic/event_reader.h"
#include "dialogic/item_handlers.h"

namespace velmora {

namespace {

// Where the parts of a button go; leading blanks of the caption widen it.
struct ButtonLayout {
  std::string caption;  // without leading and trailing blanks, "~" kept
  int captionCol;       // first caption character
  int rightMarker;      // column of ">"
  int hotRight;         // last column of the hot spot
  int lookRight;        // last column of the pressed look
};

// With no leading blanks the three right-hand columns coincide. "~OK" at column 10 gives l = 1 and
// w = 3 + 3 - 1 = 5, so the caption starts at 12 and ">" stands at 15; the "~" takes no column.
ButtonLayout LayoutOf(const DialogItem& b) {
  std::string raw = b.Caption.Trimmed();
  int lead = int(raw.find_first_not_of(' '));
  // A caption of blanks only yields npos, which turns into -1 here; taking the size instead makes
  // substr return an empty caption rather than throw.
  if (lead < 0) lead = int(raw.size());
  int l = lead + 1;
  int w = int(raw.size()) + 3 - (raw.find('~') != std::string::npos ? 1 : 0);
  return ButtonLayout{raw.substr(lead), b.Col + l + 1, b.Col + 2 * l + w - 2, b.Col + w,
                      b.Col + 2 * l + w - 2};
}

void DrawMarkers(DialogEngine& d, int item, bool highlighted) {
  DialogItem& b = d.Item(item);
  ButtonLayout layout = LayoutOf(b);
  int attr = highlighted ? b.ColourB : b.ColourA;
  WriteAt("<", b.Row, b.Col, attr);
  WriteAt(">", b.Row, layout.rightMarker, attr);
  // Value records the highlight from here on, -1 for on and 0 for off. The cursor is left on this
  // caption, so the button drawn last holds it.
  b.Value = highlighted ? -1 : 0;
  SetCursorPos(b.Row, layout.captionCol);
  SetCursorVisible(true);
}

void DrawButton(DialogEngine& d, int item) {
  DialogItem& b = d.Item(item);
  ++d.buttonCount;
  // On entry a nonzero Value marks the default button. It must be read before DrawMarkers below
  // overwrites it.
  if (b.Value != 0) {
    // A later default replaces an earlier one, so only one is ever highlighted.
    if (d.defaultButton != 0) DrawMarkers(d, d.defaultButton, false);
    d.defaultButton = item;
    d.enterButton = item;
  }
  ButtonLayout layout = LayoutOf(b);
  SetCursorPos(b.Row, layout.captionCol);
  DrawHotCaption(d, item, layout.caption, b.Colour);
  std::string text = b.Text.Trimmed();
  if (text.size() == 1 && text[0] != '\0') d.Current().accelerators.Set(uint8_t(text[0]), item);
  d.Current().hotSpots.Add(b.Row, b.Col, b.Row, layout.hotRight, item);
  DrawMarkers(d, item, d.defaultButton == item);
}

void DrawButtonValue(DialogEngine& d, int item, bool) {
  // While defaultButton is positive the default button has the highlight; at zero or below the
  // current item gets it.
  bool highlighted = d.defaultButton > 0 ? item == d.defaultButton : item == d.currentItem;
  DrawMarkers(d, item, highlighted);
}

void EndButtonPress(DialogEngine& d, int) {
  RemovePressedLook(d);
}

void LeaveButton(DialogEngine& d, int item) {
  // The default button keeps its highlight when left; HighlightButton takes it away if another
  // button gains it.
  if (item != DefaultButtonItem(d)) UnhighlightButton(d, item);
}

constexpr PressRules kButtonPress = {EndButtonPress, LeaveButton};

void ButtonMouse(DialogEngine& d, int item, DialogEvent& event) {
  PressMouse(d, item, event, kButtonPress);
}

// At 1001/44000 tick a unit, 80 units last about 1.82 ticks.
constexpr int kKeyPressUnits = 80;  // about 0.1 seconds

StepOutcome Fire(DialogEngine& d, int item, DialogEvent& event) {
  if (d.pressedByKey) ShowKeyPressBriefly();
  d.pressed = false;
  RemovePressedLook(d);
  event.key = ButtonResult(d.Item(item));
  return StepOutcome::End;
}

StepOutcome ButtonStep(DialogEngine& d, int item, DialogEvent& event) {
  // Entering also makes this the button recorded in enterButton.
  if (d.entered) HighlightButton(d, item);
  // A Space press is released on the next step even when more keys were typed ahead.
  if (d.pressed && d.pressedByKey) return Fire(d, item, event);
  if (!ReadEvent(d, item, event)) return StepOutcome::Stay;
  const std::string& key = event.key;
  if (key == kKeyEsc) return StepOutcome::End;
  if (IsTabKey(key)) return StepOutcome::Next;
  if (key == kKeySpace || key == kEventHeld) {
    // Repeated held events change nothing after the first, so the look is saved and painted once
    // per press.
    if (!d.pressed) {
      d.pressed = true;
      d.pressedByKey = key == kKeySpace;
      ShowPressedLook(d, item);
    }
    return StepOutcome::Stay;
  }
  // An empty key during a press counts as the release and fires the button; without a press it is
  // ignored.
  if (key.empty()) return d.pressed ? Fire(d, item, event) : StepOutcome::Stay;
  if (key == kEventHeldEnded) {
    d.pressed = false;
    RemovePressedLook(d);
    return StepOutcome::Stay;
  }
  if (key == kEventNew) return StepOutcome::Jump;
  return StepOutcome::HotKey;
}

}  // namespace

// Turns the mouse state into the event keys that ButtonStep acts on; the rules supply what differs
// between callers. States not listed leave event.key as it was.
void PressMouse(DialogEngine& d, int item, DialogEvent& event, const PressRules& rules) {
  switch (event.mouse) {
    case MouseNewPress:
    case MouseDragged:
    case MouseHeldStill:
      event.key = std::string(kEventHeld);
      break;
    case MouseOffSpots:
    case MouseOnInertLabel:
      rules.endPress(d, item);
      event.key = std::string(kEventHeldEnded);
      break;
    case MouseOntoOther:
      // Held over a text field or list box: the focus stays, but a release there must not act.
      if (IsEditorKind(d.Item(d.newFocus).Kind)) {
        rules.endPress(d, item);
        event.key = std::string(kEventHeldEnded);
        break;
      }
      [[fallthrough]];
    case MousePressOther:
      rules.leave(d, item);
      event.key = std::string(kEventNew);
      break;
    default:
      break;
  }
}

// The sign of defaultButton tells whether the default is highlighted. With default 3, highlighting
// 5 redraws 3 plain and stores -3; highlighting 3 again stores 3. The old default is redrawn first
// so that the cursor ends on the new button.
void HighlightButton(DialogEngine& d, int item) {
  if (item == 0) return;
  int def = DefaultButtonItem(d);
  if (d.defaultButton > 0 && def != item) {
    DrawMarkers(d, def, false);
    d.defaultButton = -def;
  } else if (d.defaultButton < 0 && def == item) {
    d.defaultButton = item;
  }
  DrawMarkers(d, item, true);
  d.enterButton = item;
}

void UnhighlightButton(DialogEngine& d, int item) {
  DrawMarkers(d, item, false);
  // Negating keeps the item number, so the default can be recognised when it is highlighted again.
  if (d.defaultButton > 0 && item == d.defaultButton) d.defaultButton = -item;
}

void ShowPressedLook(DialogEngine& d, int item) {
  // There is one save buffer, so an earlier look must be restored before its cells are
  // overwritten.
  RemovePressedLook(d);
  DialogItem& b = d.Item(item);
  ButtonLayout layout = LayoutOf(b);
  SaveRect(b.Row, b.Col, b.Row, layout.lookRight, d.pressedLook);
  PaintRect(b.Row, b.Col, b.Row, layout.lookRight, b.ColourC);
  d.pressedButton = item;
}

// Does nothing when no look is shown, so callers need not check. The rectangle is worked out
// afresh from the item, so its position and caption must not change while the look is up; anything
// drawn there meanwhile is overwritten by the saved cells.
void RemovePressedLook(DialogEngine& d) {
  if (d.pressedButton == 0) return;
  DialogItem& b = d.Item(d.pressedButton);
  RestoreRect(b.Row, b.Col, b.Row, LayoutOf(b).lookRight, d.pressedLook);
  d.pressedButton = 0;
}

void ShowKeyPressBriefly() {
  DelayUnits(kKeyPressUnits, CalibrateDelay());
}

// A button without Text reports kKeyEnter. A one-character Text is also the accelerator DrawButton
// registers.
std::string ButtonResult(const DialogItem& button) {
  std::string text = button.Text.Trimmed();
  return text.empty() ? kKeyEnter : text;
}

// The entries are matched by position, so their order must follow the members of ItemKindOps.
const ItemKindOps kButtonOps = {ButtonStep, DrawButton,  DrawButtonValue, nullptr,
                                nullptr,    ButtonMouse, nullptr};

}  // namespace velmora
