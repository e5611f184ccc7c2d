// The per-kind handlers of the engine's own kinds, and the pieces the focus loop shares with them.
#pragma once

#include "dialogic/engine.h"

namespace velmora {

extern const ItemKindOps kWindowOps;
extern const ItemKindOps kGroupBoxOps;
extern const ItemKindOps kButtonOps;
extern const ItemKindOps kCheckBoxOps;
extern const ItemKindOps kOptionGroupOps;
extern const ItemKindOps kLabelOps;
extern const ItemKindOps kTextFieldOps;
extern const ItemKindOps kListBoxOps;

// Text fields and list boxes run their own editors; several rules spare them.
inline bool IsEditorKind(int kind) {
  return kind == ItemTextField || kind == ItemListBox;
}

// The step shared by text fields and list boxes: enter, one event, the key to the editor.
StepOutcome EditorStep(DialogEngine& d, int item, DialogEvent& event);

// Option groups, also driven through their labels: the marks with the selected one (and the one
// held under the mouse, when pressedOption is not 0); the cursor is left on the selected mark.
void DrawOptionMarks(DialogEngine& d, int group, int pressedOption);
// One step with the focus on `item`, acting on `group` (the same item, or the group a label is
// linked to).
StepOutcome OptionGroupStep(DialogEngine& d, int item, int group, DialogEvent& event);
// Mouse codes on an option group (or its label, whose option is labelOption, 0 for the group).
void OptionGroupMouse(DialogEngine& d, int group, int labelOption, DialogEvent& event);

// Redraws a check box's mark cell: "X" when checked, else a blank.
void DrawCheckMark(DialogEngine& d, int item);

}  // namespace velmora
