// Text entry fields: the one-line editor with scrolling, insert/overtype, selection and the mouse.
#pragma once

#include <string_view>

#include "dialogic/engine.h"

namespace velmora {

// Word boundaries for Ctrl+Left, Ctrl+Right and the double click.
inline constexpr std::string_view Separators = " @^*()-_+={}[]|\\;:'\"<>,.?";

// Entry points of the engine's per-kind table (engine.h says when each is called). `item` is the
// field's index at the current level; the editor's state lives in d.Current().editor.
void DrawTextField(DialogEngine& d, int item);
void DrawTextFieldValue(DialogEngine& d, int item, bool opening);
bool EnterTextField(DialogEngine& d, int item);
bool TextFieldKey(DialogEngine& d, int item, DialogEvent& event);
void TextFieldMouse(DialogEngine& d, int item, DialogEvent& event);
void LeaveTextField(DialogEngine& d, int item);

}  // namespace velmora
