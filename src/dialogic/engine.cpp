// The engine's tables (hot spots, hot letters) and the hot-letter captions every kind draws.
#include "dialogic/engine.h"

#include "console/text_utils.h"
#include "platform/per_run.h"

namespace velmora {

// Entries are stored from index 1, and additions beyond kMaxHotSpots are ignored.
void HotSpots::Add(int top, int left, int bottom, int right, int item) {
  if (count_ >= kMaxHotSpots) return;
  spots_[++count_] = HotSpot{top, left, bottom, right, item};
}

// Searches from the newest entry back, so where spots overlap the one added last wins.
int HotSpots::ItemAt(int row, int col) const {
  for (int n = count_; n >= 1; --n) {
    const HotSpot& s = spots_[n];
    if (row >= s.top && row <= s.bottom && col >= s.left && col <= s.right) return s.item;
  }
  return 0;
}

// Upper and lower case share a slot: "c" and "C" give 3, "7" gives 34, and 0 means the character
// cannot be a hot letter.
int HotLetterTable::SlotOf(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= '0' && c <= '9') return c - '0' + 27;
  return 0;
}

void HotLetterTable::Clear() {
  for (std::string& s : slots_) s.clear();
}

// A slot holds a count and then the items: after item 4 it is "1,4", and adding item 9 makes it
// "2,4,9".
void HotLetterTable::Register(char c, int item) {
  int slot = SlotOf(c);
  if (slot == 0) return;
  std::string& s = slots_[slot];
  if (s.empty()) {
    s = "1," + IntToText(item);
    return;
  }
  size_t comma = s.find(',');
  s = IntToText(int(TextToLong(s.substr(0, comma))) + 1) + s.substr(comma) + "," + IntToText(item);
}

std::vector<int> HotLetterTable::Items(int slot) const {
  std::vector<int> items;
  if (slot < 1 || slot > kSlots) return items;
  std::vector<std::string> fields = SplitFields(slots_[slot]);
  // Field 1 is the count, so items start at field 2; the limit of SplitFields leaves room for 29.
  for (int n = 2; n <= int(fields.size()); ++n) items.push_back(FieldNumber(fields, n));
  return items;
}

// One engine per run, like the other run-wide state: a fresh machine starts with no dialog open.
DialogEngine& TheDialogEngine() {
  return PerRun<DialogEngine>();
}

void ResetDialogEngine() {
  TheDialogEngine() = DialogEngine();
}

void DrawHotCaption(DialogEngine& d, int item, std::string_view caption, int colour) {
  size_t tilde = caption.find('~');
  if (tilde == std::string_view::npos) {
    WriteAtCursor(caption, colour);
    return;
  }
  std::string shown(caption.substr(0, tilde));
  shown += caption.substr(tilde + 1);
  WriteAtCursor(shown, colour);
  // A "~" at the very end has no letter after it to register.
  if (tilde + 1 >= caption.size()) return;
  // Without the "~" the hot letter moves into its place: in "E~xit" the index 1 is also the offset
  // of "x".
  d.Current().hotCells.push_back(HotLetterCell{CursorRow(), CursorCol() + int(tilde), item});
  d.Current().hotLetters.Register(caption[tilde + 1], item);
}

}  // namespace velmora
