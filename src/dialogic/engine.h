// The dialog engine's shared state: per-level tables, the focus, and the per-kind handler table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "dialogic/dialog_item.h"

namespace velmora {

inline constexpr int kMaxHotSpots = 75;

struct HotSpot {
  int top = 0, left = 0, bottom = 0, right = 0, item = 0;
};

// Mouse hot spots in drawing order; a cell belongs to the last entry whose rectangle holds it.
class HotSpots {
 public:
  void Clear() { count_ = 0; }
  // Entries beyond kMaxHotSpots are refused: the item is then simply not clickable.
  void Add(int top, int left, int bottom, int right, int item);
  int ItemAt(int row, int col) const;  // 0 over no hot spot
  int Count() const { return count_; }
  const HotSpot& operator[](int n) const { return spots_[n]; }  // 1 .. Count()

 private:
  std::array<HotSpot, kMaxHotSpots + 1> spots_{};
  int count_ = 0;
};

// Slots 1-26 for the letters A-Z, 27-36 for the digits 0-9; each a comma list "count,item,...".
class HotLetterTable {
 public:
  static constexpr int kSlots = 36;
  static int SlotOf(char c);  // 0 for a character that is neither a letter nor a digit
  void Clear();
  void Register(char c, int item);  // upper-cases; ignores characters without a slot
  const std::string& Slot(int slot) const { return slots_[slot]; }
  std::vector<int> Items(int slot) const;  // the listed items in registration order

 private:
  std::array<std::string, kSlots + 1> slots_;
};

// Character code (1 to 255) -> the push button whose one-character result it is.
class AcceleratorMap {
 public:
  void Clear() { buttons_.fill(0); }
  void Set(uint8_t code, int item) { buttons_[code] = int16_t(item); }
  int ButtonFor(int code) const { return code >= 1 && code <= 255 ? buttons_[code] : 0; }

 private:
  std::array<int16_t, 256> buttons_{};
};

// Where a caption's hot letter was drawn, so that holding Alt can repaint it in its HotColour.
struct HotLetterCell {
  int row = 0, col = 0, item = 0;
};

// Scroll state of one list box: reset on opening, kept while the focus visits other items.
struct ListBoxState {
  int first = 1;   // T: first line shown, 1-based within the list's range
  int cursor = 1;  // K: cursor position within the page, 1 .. rows x columns
  int hThumb = 0;  // offsets of the thumbs last drawn, 0 = none
  int vThumb = 0;
  int detailsLength = 0;  // length of the last details line (record lists)
  bool redraw = false;
  int spare1 = 0, spare2 = 0;  // free for the list box's own use
};

// The one-line editor's state while a text field has the focus.
struct TextEditorState {
  std::string text;    // the field's Text, right-trimmed
  int scroll = 1;      // s: position of the first character shown
  int cursor = 1;      // c: cell of the cursor, 1 .. w
  int anchor = 0;      // a: selection anchor, 0 = no selection
  int end = 0;         // b: selection end
  bool moved = false;  // redrawn since the last change of the text
  bool dragging = false;
  bool pressEntered = false;  // the field was entered by the press still held (no drag select)
};

// The focus state of a dialog, put aside while a nested dialog runs. It includes the Enter button,
// direction and insert mode, so that Enter in the outer dialog still presses one of its own
// buttons.
struct SavedFocus {
  bool altShown = false;
  int currentItem = 0;
  int defaultButton = 0;
  int itemCount = 0;
  int buttonCount = 0;
  bool entered = false;
  int cursorRow = 1, cursorCol = 1;
  int enterButton = 0;
  int direction = 1;
  bool insertMode = true;
  bool arrivedByTab = false;
  int lastStepItem = 0;
};

// The tables of one open dialog (nesting levels 1 and 2).
struct DialogLevel {
  DialogItems* items = nullptr;
  ListLines* lines = nullptr;
  int rowOffset = 0;  // window top row - 1, added to every relative row
  int colOffset = 0;  // window left column - 1
  HotSpots hotSpots;
  HotLetterTable hotLetters;
  AcceleratorMap accelerators;
  std::vector<HotLetterCell> hotCells;
  SaveBuffer saved;  // the cells under the window and its shadow
  int savedTop = 0, savedLeft = 0, savedBottom = 0, savedRight = 0;
  std::array<ListBoxState, kMaxDialogItems + 1> lists;
  TextEditorState editor;
  SavedFocus outer;  // the state of the dialog below, while this one is open
};

// Event words the event reader and the handlers put in place of a key.
inline constexpr std::string_view kEventClose = "CLOSE";  // Enter or an accelerator: press newFocus
inline constexpr std::string_view kEventNew = "NEW";      // the mouse moved the focus to newFocus
inline constexpr std::string_view kEventHeld = "---";     // a button or check box is held down
inline constexpr std::string_view kEventHeldEnded = "--";  // a held press ended off the item

// Mouse classification of one poll.
enum MouseEventCode {
  MouseNewPress = 1,      // new press on the focus item (or first poll of a held button after
                          // the focus moved there)
  MouseDragged = 2,       // held and moved, still over the focus item
  MouseIdle = 3,          // no button down, nothing pending
  MouseReleased = 4,      // released after codes 2, 7 or 9
  MouseOffSpots = 5,      // pressed or held over no hot spot
  MouseOntoOther = 6,     // held and moved onto another item (newFocus)
  MouseHeldStill = 7,     // held still over the focus item
  MouseDoubleClick = 8,   // second press within 0.7 s on the same cell, over a hot spot
  MouseOnInertLabel = 9,  // pressed or held over a label without a target
  MousePressOther = 10,   // a new press over another item (newFocus)
};

// DialogEvent::code of an extended key: 127 + its scan code.
constexpr int ExtendedKeyCode(uint8_t scanCode) {
  return 127 + scanCode;
}

// One poll of the event reader, as the per-kind handlers see it.
struct DialogEvent {
  std::string key;        // "" none, one character, character 0 + scan code, or an event word
  int code = 0;           // the key's code: character, 127 + scan code for an extended key, 0 none
  int mouse = MouseIdle;  // MouseEventCode
  int row = 0, col = 0;   // the pointer's cell
  int pointerItem = 0;    // item under the pointer (a label stands for its target), 0 none
  bool ends = false;      // a handler ended the dialog with `key` as the result
  bool changed = false;   // a value changed visibly (option marks): the step reports action 4
  bool read = false;      // the event reader ran in this step
};

// How a focus-loop step on one item ends.
enum class StepOutcome {
  Stay,    // poll the same item again
  Next,    // move the focus by the direction
  Jump,    // the focus goes to newFocus
  HotKey,  // try the key as a hot letter
  End,     // the dialog ends with event.key as the result
};

// What the mouse classification remembers between polls.
struct MouseTracker {
  bool down = false;  // left button held at the last poll
  int row = 0, col = 0;
  int lastCode = MouseIdle;
  int lastFocus = 0;  // focus item of the last poll
  bool clickRunning = false;
  int64_t clickStart = 0;  // machine clock, microseconds
  int clickRow = 0, clickCol = 0, clickPresses = 0;
  int64_t repeatDue = 0;  // machine clock: when a held mouse action repeats next, 0 = none
};

// The engine: one per run, reset when the first dialog opens.
struct DialogEngine {
  int level = 0;  // 0 = no dialog open
  std::array<DialogLevel, kDialogLevels + 1> levels;

  int currentItem = 0;  // the focus item
  int itemCount = 0;
  int buttonCount = 0;
  int direction = 1;          // +1 or -1, the way the focus last moved
  int defaultButton = 0;      // negative while another button holds the highlight; 0 = none
  int enterButton = 0;        // the button last drawn highlighted: Enter presses it
  int newFocus = 0;           // named by a mouse action, hot letter or accelerator
  bool entered = false;       // first step since the focus arrived (or a forced refresh)
  bool pressed = false;       // a button or check box is held down and acts on release
  bool pressedByKey = false;  // held by Space: released on the next step, whatever is typed
  bool insertMode = true;
  bool altShown = false;      // hot letters repainted in their hot colours
  bool arrivedByTab = false;  // the focus reached the current item by moving in the direction
  int lastStepItem = 0;       // focus item of the previous step (the entered rule)
  int pressedOption = 0;      // option held under the mouse in an option group, 0 none
  int hotLetterSlot = 0;      // the hot-letter cycle: last slot pressed and its position
  int hotLetterIndex = 0;
  SaveBuffer pressedLook;            // cells under a held button's pressed look
  int pressedButton = 0;             // the button showing it, 0 none
  int cursorRow = 1, cursorCol = 1;  // at the end of the last call, restored by the next poll
  int homeRow = 1, homeCol = 1;      // before the first dialog opened
  MouseTracker mouse;

  DialogLevel& Current() { return levels[level]; }
  DialogItem& Item(int n) { return (*Current().items)[level][n]; }
  ListLines& Lines() { return *Current().lines; }
  int RowOffset() { return Current().rowOffset; }
  int ColOffset() { return Current().colOffset; }
};

DialogEngine& TheDialogEngine();
void ResetDialogEngine();  // forgets every open dialog: done when the first one opens, and by tests

// Draws a caption at the cursor: "~" hidden, everything in `colour` (the hot letter gets its
// HotColour once Alt is held). Registers the hot letter of `item` and remembers its cell.
void DrawHotCaption(DialogEngine& d, int item, std::string_view caption, int colour);

// The per-kind handler table of the focus loop. Each kind of element is handled in one place:
// check boxes, option groups, labels, buttons and the passive kinds in the engine; text fields in
// text_field.h, list boxes in list_box.h, which provide these entry points (item = item index at
// the current level; positions are relative until `draw` makes them absolute):
//
//   text field:                                  list box:
//   void DrawTextField(DialogEngine&, int)       void DrawListBox(DialogEngine&, int)
//   void DrawTextFieldValue(DialogEngine&, int, bool opening)
//                                                void DrawListBoxValue(DialogEngine&, int, bool)
//   bool EnterTextField(DialogEngine&, int)      bool EnterListBox(DialogEngine&, int)
//   bool TextFieldKey(DialogEngine&, int, DialogEvent&)
//                                                bool ListBoxKey(DialogEngine&, int, DialogEvent&)
//   void TextFieldMouse(DialogEngine&, int, DialogEvent&)
//                                                void ListBoxMouse(DialogEngine&, int,
//                                                DialogEvent&)
//   void LeaveTextField(DialogEngine&, int)      void LeaveListBox(DialogEngine&, int)
//
// draw:      the static parts when the dialog opens: CaptionRow/CaptionCol made absolute, frame,
//            caption (DrawHotCaption), hot spot (Current().hotSpots.Add).
// drawValue: the current value; opening = the full draw at the end of an opening, otherwise the
//            refresh of a redraw request.
// enter:     the focus arrived (the entered step); false refuses it (a list of one line) and the
//            focus loop moves on by the direction.
// key:       a key the event reader did not turn into an event word (never "CLOSE", "NEW", "---",
//            "--"); true when used, false when the element leaves with it (Tab, Shift+Tab and Esc
//            always return false; the engine then moves the focus, ends, or tries a hot letter).
// mouse:     called by the event reader on every poll with the classified mouse code while this
//            item has the focus; may set event.key to "NEW" (focus to d.newFocus, which the
//            reader has set from pointerItem) or end the dialog (event.ends = true, event.key =
//            the result, as a list box double click does).
// step:      (engine) one step of the focus loop on the item; text fields and list boxes share
//            the engine's editor step, which calls enter, key and leave as described here.
// leave:     the focus leaves the element or the dialog ends on it (Tab, Shift+Tab, Esc, "NEW",
//            a hot letter, Enter): a text field repaints its line in Colour, a list box saves its
//            scroll state and sets Value.
struct ItemKindOps {
  StepOutcome (*step)(DialogEngine&, int item, DialogEvent& event);
  void (*draw)(DialogEngine&, int item);
  void (*drawValue)(DialogEngine&, int item, bool opening);
  bool (*enter)(DialogEngine&, int item);
  bool (*key)(DialogEngine&, int item, DialogEvent& event);
  void (*mouse)(DialogEngine&, int item, DialogEvent& event);
  void (*leave)(DialogEngine&, int item);
};

const ItemKindOps& KindOps(int kind);

}  // namespace velmora
