// RunDialog: the dispatch of its actions, the focus loop, hot letters and the Enter button.
#include <algorithm>
#include <cctype>

#include "console/mouse.h"
#include "console/screen.h"
#include "dialogic/buttons.h"
#include "dialogic/dialog_window.h"
#include "dialogic/dialogic.h"
#include "dialogic/event_reader.h"
#include "dialogic/item_handlers.h"
#include "platform/keys.h"
#include "platform/machine.h"

namespace velmora {

namespace {

// Letters of the Alt+key scan codes 16 to 50, in keyboard order; "." is a key without a letter.
constexpr std::string_view kAltLetterRow = "QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";
constexpr std::string_view kAltDigitRow = "1234567890";

struct StepReport {
  bool ended = false;
  bool read = false;     // an event was read in this step
  bool notable = false;  // polled use reports action 4
  std::string result;
};

int Wrap(const DialogEngine& d, int item) {
  if (item < 1) return d.itemCount;
  if (item > d.itemCount) return 1;
  return item;
}

// Moves the focus, letting the item it leaves tidy up: an editor repaints or saves its state, a
// button that is not the default loses its highlight and any pressed look.
void MoveFocus(DialogEngine& d, int target, bool byDirection) {
  if (target < 1 || target > d.itemCount) return;
  int old = d.currentItem;
  d.arrivedByTab = byDirection;
  if (target == old) return;
  if (old >= 1 && old <= d.itemCount) {
    int kind = d.Item(old).Kind;
    if (IsEditorKind(kind)) KindOps(kind).leave(d, old);
    if (kind == ItemButton) {
      RemovePressedLook(d);
      if (old != DefaultButtonItem(d)) UnhighlightButton(d, old);
    }
  }
  d.pressed = false;
  d.currentItem = target;
}

// Enter or an accelerator: the named button takes the focus and the highlight and is pressed.
void CompleteClose(DialogEngine& d, StepReport& report) {
  report.ended = true;
  int button = d.newFocus;
  if (button < 1 || button > d.itemCount || d.Item(button).Kind != ItemButton) {
    report.result = kKeyEnter;  // a dialog without buttons: Enter just ends it
    return;
  }
  MoveFocus(d, button, false);
  HighlightButton(d, button);
  RemovePressedLook(d);
  d.pressed = false;
  report.result = ButtonResult(d.Item(button));
}

// The hot letter a key stands for: Alt+letter and Alt+digit by scan code; a plain letter or
// digit only while the focus is on neither a text field nor a list box. 0 when none.
char HotLetterOf(DialogEngine& d, const std::string& key) {
  if (key.size() == 2 && key[0] == '\0') {
    int scan = uint8_t(key[1]);
    if (scan >= 16 && scan <= 50) {
      char c = kAltLetterRow[scan - 16];
      return c == '.' ? 0 : c;
    }
    if (scan >= 120 && scan <= 129) return kAltDigitRow[scan - 120];
    return 0;
  }
  if (key.size() != 1 || IsEditorKind(d.Item(d.currentItem).Kind)) return 0;
  char c = char(std::toupper(uint8_t(key[0])));
  return HotLetterTable::SlotOf(c) != 0 ? c : 0;
}

void TryHotLetter(DialogEngine& d, DialogEvent& event, StepReport& report) {
  char letter = HotLetterOf(d, event.key);
  if (letter == 0) return;
  int slot = HotLetterTable::SlotOf(letter);
  std::vector<int> items = d.Current().hotLetters.Items(slot);
  if (items.empty()) return;

  // Repeated presses of one letter cycle through its items, passing over the focus item.
  int count = int(items.size());
  int index = slot == d.hotLetterSlot ? (d.hotLetterIndex + 1) % count : 0;
  if (count > 1 && items[index] == d.currentItem) index = (index + 1) % count;
  d.hotLetterSlot = slot;
  d.hotLetterIndex = index;
  int target = items[index];
  if (target < 1 || target > d.itemCount) return;

  DialogItem& t = d.Item(target);
  if (t.Kind == ItemLabel) {
    int link = t.Link;
    if (link < 1 || link > d.itemCount) return;  // an inert label
    if (d.Item(link).Kind == ItemOptionGroup) {
      d.Item(link).Value = t.Extra;
      DrawOptionMarks(d, link, 0);
      event.changed = true;
    } else {
      target = link;
    }
  } else if (t.Kind == ItemCheckBox && count == 1) {
    t.Value = t.Value == 0 ? -1 : 0;
    DrawCheckMark(d, target);
  }
  MoveFocus(d, target, false);
  if (d.Item(target).Kind == ItemButton) {
    HighlightButton(d, target);
    report.ended = true;
    report.result = ButtonResult(d.Item(target));
  } else if (d.defaultButton < 0) {
    HighlightButton(d, -d.defaultButton);
  }
}

// One step of the focus loop (see the per-kind table in engine.h). `mustRead`: the focus has
// passed every item without one that takes events; read one anyway so Enter and Esc still work.
StepReport FocusStep(DialogEngine& d, bool forceEntered, bool mustRead) {
  StepReport report;
  if (d.currentItem < 1 || d.currentItem > d.itemCount) d.currentItem = 1;
  int item = d.currentItem;
  if (forceEntered) {
    d.entered = true;
  } else {
    d.entered = item != d.lastStepItem;
    if (d.entered) d.pressed = false;
  }
  d.lastStepItem = item;
  int kind = d.Item(item).Kind;
  if (kind != ItemButton && d.defaultButton < 0) HighlightButton(d, -d.defaultButton);

  const ItemKindOps& ops = KindOps(kind);
  DialogEvent event;
  StepOutcome outcome;
  if (ops.step && !mustRead) {
    outcome = ops.step(d, item, event);
  } else if (mustRead) {
    outcome =
        ReadEvent(d, item, event) && event.key == kKeyEsc ? StepOutcome::End : StepOutcome::Stay;
  } else {
    outcome = StepOutcome::Next;  // window, group box: never focused
  }
  report.read = event.read;

  if (event.key == kKeyTab) d.direction = 1;
  if (IsExtendedKey(event.key, scan::kTab)) d.direction = -1;
  if (event.key == kEventClose) {
    CompleteClose(d, report);
  } else {
    switch (outcome) {
      case StepOutcome::Stay:
        break;
      case StepOutcome::Next:
        MoveFocus(d, Wrap(d, item + d.direction), true);
        break;
      case StepOutcome::Jump:
        MoveFocus(d, d.newFocus, false);
        break;
      case StepOutcome::HotKey:
        TryHotLetter(d, event, report);
        break;
      case StepOutcome::End:
        if (IsEditorKind(kind)) ops.leave(d, item);
        report.ended = true;
        report.result = event.key;
        break;
    }
  }
  if (!report.ended) report.result = event.key;
  report.notable = !report.result.empty() || event.changed || event.mouse == MouseDragged ||
                   event.mouse == MouseReleased;
  return report;
}

// Steps until an event has been read (polled use) or the dialog ends (modal use).
StepReport RunSteps(DialogEngine& d, bool modal, bool forceEntered) {
  int passes = 0;
  for (;;) {
    StepReport report = FocusStep(d, forceEntered, passes > d.itemCount);
    forceEntered = false;
    passes = report.read ? 0 : passes + 1;
    if (report.ended || (!modal && report.read)) return report;
  }
}

}  // namespace

const ItemKindOps& KindOps(int kind) {
  static const ItemKindOps kNone{};
  switch (kind) {
    case ItemWindow:
      return kWindowOps;
    case ItemTextField:
      return kTextFieldOps;
    case ItemListBox:
      return kListBoxOps;
    case ItemCheckBox:
      return kCheckBoxOps;
    case ItemOptionGroup:
      return kOptionGroupOps;
    case ItemLabel:
      return kLabelOps;
    case ItemButton:
      return kButtonOps;
    case ItemGroupBox:
      return kGroupBoxOps;
    default:
      return kNone;
  }
}

int DialogLevelOpen() {
  return TheDialogEngine().level;
}

void RunDialog(DialogItems& items, ListLines& lines, int& action, int& focus, std::string& result) {
  MouseShow();
  DialogEngine& d = TheDialogEngine();
  bool opening = action == DialogRunAndClose || action == DialogOpen || action == DialogRunOpen;
  if (!opening && d.level == 0 && action >= DialogRedraw && action <= DialogRunAgain) {
    RefusalBeep();  // nothing is open to step, redraw or close
    result = std::string(1, char(27));
    return;
  }
  switch (action) {
    case DialogRunAndClose:
    case DialogOpen:
    case DialogRunOpen: {
      if (d.level >= kDialogLevels) {  // deeper nesting than the engine keeps tables for
        RefusalBeep();
        result = std::string(1, char(27));  // the caller sees a dialog cancelled at once
        return;
      }
      if (d.level == 0) {
        ResetDialogEngine();
        d.homeRow = CursorRow();
        d.homeCol = CursorCol();
        d.mouse.down = (TheMachine().Mouse().buttons & 1) != 0;  // a held press is no new click
      }
      OpenDialog(d, items, lines);
      d.insertMode = true;
      d.altShown = false;
      d.entered = false;
      d.pressed = false;
      d.direction = 1;
      d.arrivedByTab = false;
      d.lastStepItem = 0;
      d.hotLetterSlot = 0;
      d.currentItem = std::clamp(focus, 1, std::max(d.itemCount, 1));
      result.clear();
      if (action == DialogOpen) {
        action = DialogStep;
        break;
      }
      result = RunSteps(d, true, false).result;
      focus = d.currentItem;
      if (action == DialogRunAndClose) {
        CloseDialog(d);
        d.cursorRow = CursorRow();
        d.cursorCol = CursorCol();
        return;
      }
      break;
    }
    case DialogRedraw:
      DrawAllValues(d, false);
      action = DialogRunAgain;
      break;
    case DialogStep:
    case DialogStepNotable: {
      SetCursorPos(d.cursorRow, d.cursorCol);
      StepReport report = RunSteps(d, false, false);
      result = report.result;
      action = report.notable || report.ended ? DialogStepNotable : DialogStep;
      break;
    }
    case DialogClose:
      focus = d.currentItem;
      CloseDialog(d);
      d.cursorRow = CursorRow();
      d.cursorCol = CursorCol();
      return;
    case DialogRunAgain:
      SetCursorPos(d.cursorRow, d.cursorCol);
      result = RunSteps(d, true, true).result;
      break;
    default:
      RefusalBeep();
      return;
  }
  focus = d.currentItem;
  d.cursorRow = CursorRow();
  d.cursorCol = CursorCol();
}

}  // namespace velmora
