// Text fields and list boxes in the focus loop: their editors behind one shared step.
#include "dialogic/event_reader.h"
#include "dialogic/item_handlers.h"
#include "dialogic/list_box.h"
#include "dialogic/text_field.h"

namespace velmora {

// Both kinds share this order: entry, reading, event words, then the editor's own key routine.
// Just the keys it does not take reach the focus loop.
StepOutcome EditorStep(DialogEngine& d, int item, DialogEvent& event) {
  const ItemKindOps& ops = KindOps(d.Item(item).Kind);
  // An editor that refuses entry passes the focus on before any event is read.
  if (d.entered && !ops.enter(d, item)) return StepOutcome::Next;
  if (!ReadEvent(d, item, event)) return StepOutcome::Stay;
  if (event.ends) return StepOutcome::End;
  if (event.key == kEventNew) return StepOutcome::Jump;
  if (event.key.empty() || IsEventWord(event.key)) return StepOutcome::Stay;
  // The editor is asked before Tab and Esc are tested, so it can use these keys itself.
  if (ops.key(d, item, event)) return StepOutcome::Stay;
  if (IsTabKey(event.key)) return StepOutcome::Next;
  if (event.key == kKeyEsc) return StepOutcome::End;
  return StepOutcome::HotKey;
}

const ItemKindOps kTextFieldOps = {EditorStep,   DrawTextField,  DrawTextFieldValue, EnterTextField,
                                   TextFieldKey, TextFieldMouse, LeaveTextField};
const ItemKindOps kListBoxOps = {EditorStep, DrawListBox,  DrawListBoxValue, EnterListBox,
                                 ListBoxKey, ListBoxMouse, LeaveListBox};

}  // namespace velmora
