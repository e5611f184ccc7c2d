// The navigator's open drop-down box: its state between calls, opening it, the highlight, the help line.
#include "menus/menu_box.h"

#include <algorithm>

#include "console/mouse.h"
#include "menus/menu_geometry.h"
#include "platform/per_run.h"
#include "runwide/settings.h"

namespace velmora {

namespace {

// Draws the open menu's box and recolours it as the choice moves, keeping the geometry and the
// covered cells in NavigatorState. OpenMenu restores what the old box covered, measures the new
// menu and draws it without a highlight bar; Highlight then recolours the old and new rows from
// that geometry, so it depends on an earlier OpenMenu. MenuView's bounds checks let both work with
// a stray index, and the help line follows the current entry.
const std::string kDefaultHelpLine =
    std::string(16, ' ') + "Press [ENTER] or Click with Mouse to Select" + std::string(21, ' ');

constexpr int kShadowAttr = 0x08;  // dark grey on black over the characters below
constexpr int kSingleFrame = 1;
constexpr char kSeparatorLeft = char(195);
constexpr char kSeparatorLine = char(196);
constexpr char kSeparatorRight = char(180);

// The box's top frame is at barRow + 1, so with barRow 1 entry 1 lies on row 3.
int EntryRow(const NavigatorState& s, int entry) {
  return s.barRow + 1 + entry;
}

// The offset counts from 0 within the title, and titles start one column inside the box: offset 2
// is painted at boxLeft + 3. A negative offset means there is no letter to paint.
void PaintHotLetter(const NavigatorState& s, const MenuView& v, int entry, int attr) {
  int offset = HotLetterOffset(v.Title(entry), v.HiWord(entry));
  if (offset < 0) return;
  int col = s.boxLeft + 1 + offset;
  PaintRect(EntryRow(s, entry), col, EntryRow(s, entry), col, attr);
}

// The highlight colour wins over the inactive one, so the bar stays visible on an inactive entry,
// which still gets no hot letter. The row is painted first because it would cover the letter's
// colour.
void PaintEntry(const NavigatorState& s, const MenuView& v, int entry, bool highlighted) {
  const Settings& set = TheSettings();
  const int row = EntryRow(s, entry);
  const bool inactive = IsInactive(v.HiWord(entry));
  const int bar = highlighted ? set.ColourHiliteBar : inactive ? set.ColourInactive : set.ColourNormal;
  PaintRect(row, s.boxLeft, row, s.boxRight, bar);
  if (!inactive) PaintHotLetter(s, v, entry, highlighted ? set.ColourHiliteHotKey : set.ColourHotKey);
}

// The entry index must name a slot of the open menu; 0 (none highlighted) stays allowed.
void KeepEntryInMenu(const NavigatorState& s, MenuView& v) {
  // The upper limit is at least 1, so entry 1 stays valid in a menu without entries.
  if (v.currentEntry < 0 || v.currentEntry > std::max(s.entryCount, 1)) v.currentEntry = 1;
}

// With barRow 1 and 3 entries the frame takes rows 2 to 6, the entries rows 3 to 5 and the shadow
// row 7. The saved area includes the shadow and must be taken before anything is drawn, or the
// next OpenMenu would put back parts of this box.
void DrawBox(NavigatorState& s, const MenuView& v) {
  const Settings& set = TheSettings();
  const int b = s.barRow, n = s.entryCount, left = s.boxLeft, right = s.boxRight;
  s.savedTop = b + 1;
  s.savedLeft = left - 1;
  s.savedBottom = b + n + 3;
  s.savedRight = std::min(kMenuColumns, right + 3);
  SaveRect(s.savedTop, s.savedLeft, s.savedBottom, s.savedRight, s.boxBuffer);

  MouseHidden hidden;
  ClearRect0(b + 1, left - 1, b + n + 2, right + 1, set.ColourNormal);
  DrawBox0(b + 1, left - 1, b + n + 2, right + 1, kSingleFrame, set.ColourNormal);
  // The line is widest + 4 characters long, as wide as the frame, so its end pieces replace the
  // frame's side characters.
  const std::string separator =
      kSeparatorLeft + std::string(size_t(s.widest + 2), kSeparatorLine) + kSeparatorRight;
  for (int k = 1; k <= n; ++k) {
    const std::string& title = v.Title(k);
    if (IsSeparator(title)) {
      WriteAt(separator, EntryRow(s, k), left - 1, set.ColourNormal);
      continue;
    }
    const bool inactive = IsInactive(v.HiWord(k));
    WriteAt(title, EntryRow(s, k), left + 1, inactive ? set.ColourInactive : set.ColourNormal);
    if (!inactive) PaintHotLetter(s, v, k, set.ColourHotKey);
  }
  // No right shadow when the box was pushed against the right edge.
  if (right + 3 <= kMenuColumns) PaintRect(b + 2, right + 2, b + n + 3, right + 3, kShadowAttr);
  PaintRect(b + n + 3, left + 1, b + n + 3, right + 1, kShadowAttr);
}

}  // namespace

NavigatorState& TheNavigator() {
  return PerRun<NavigatorState>();
}

const std::string& MenuView::Title(int entry) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  if (entry < 0 || entry > titles.EntryLimit() || currentMenu < 0 || currentMenu > titles.LastMenu())
    return kNone;
  return titles(entry, currentMenu);
}

int16_t MenuView::HiWord(int entry) const {
  if (entry < 0 || entry > hiWords.EntryLimit() || currentMenu < 0 || currentMenu > hiWords.LastMenu())
    return 0;
  return hiWords(entry, currentMenu);
}

bool MenuView::Choosable(int entry) const {
  return entry >= 1 && !IsInactive(HiWord(entry)) && !IsSeparator(Title(entry));
}

void OpenMenu(NavigatorState& s, MenuView& v, bool continuing) {
  const Settings& set = TheSettings();
  const int b = s.barRow;
  const bool sameMenu = v.currentMenu == s.previousMenu;
  // Left or Right with a single menu: its box is on the screen already, and saving the cells
  // under it again would save the box itself.
  if (continuing && sameMenu) return;
  if (v.titles.LastMenu() < 0) return;

  // This needs the old widest and saved corners, so it comes before the new menu is measured; a
  // widest of 0 means no box was drawn.
  if (s.widest > 0) RestoreRect(s.savedTop, s.savedLeft, s.savedBottom, s.savedRight, s.boxBuffer);
  if (s.barLeft != 0) PaintRect(b, s.barLeft, b, s.barEnd, set.ColourNormal);
  // Reopening the same menu keeps its entry, while another menu starts at entry 1.
  if (!sameMenu || v.currentEntry == 0) v.currentEntry = 1;
  s.previousMenu = v.currentMenu;

  const int titleColumn = BarTitleColumn(v.titles, v.hiWords, v.currentMenu);
  s.barLeft = std::min(titleColumn - 1, kMenuColumns);
  // The bar reaches one column past the title on both sides: a 4-character title at column 10 is
  // painted from 9 to 14.
  s.barEnd = std::min(kMenuColumns, titleColumn + int(v.Title(0).size()));
  PaintRect(b, s.barLeft, b, s.barEnd, set.ColourHiliteBar);

  s.entryCount = 0;
  s.widest = 0;
  // The first empty title ends the menu, even if later slots are filled.
  for (int k = 1; k <= v.titles.EntryLimit() && !v.Title(k).empty(); ++k) {
    ++s.entryCount;
    s.widest = std::max(s.widest, int(v.Title(k).size()));
  }
  s.boxLeft = BoxLeft(titleColumn, s.widest);
  s.boxRight = s.boxLeft + s.widest + 1;
  // The check uses entryCount, so it has to follow the count above.
  KeepEntryInMenu(s, v);
  s.previousEntry = v.currentEntry;
  if (s.widest > 0) DrawBox(s, v);
  ShowHelpLine(v);
}

void Highlight(NavigatorState& s, MenuView& v) {
  KeepEntryInMenu(s, v);
  if (s.widest == 0) return;
  // The old entry is repainted first: when both are the same entry, as right after OpenMenu, the
  // highlight is what remains.
  if (s.previousEntry >= 1 && s.previousEntry <= s.entryCount) PaintEntry(s, v, s.previousEntry, false);
  if (v.currentEntry >= 1 && v.currentEntry <= s.entryCount) PaintEntry(s, v, v.currentEntry, true);
  SetCursorPos(EntryRow(s, v.currentEntry), s.boxLeft + 1);
  s.previousEntry = v.currentEntry;
  ShowHelpLine(v);
}

void ShowHelpLine(const MenuView& v) {
  const Settings& set = TheSettings();
  if (set.HelpLines == 0) return;
  // The help table is checked against its own limits, and a position outside it gets the default
  // line, as an empty text does.
  const bool known = v.currentEntry >= 0 && v.currentEntry <= v.helpTexts.EntryLimit() &&
                     v.currentMenu >= 0 && v.currentMenu <= v.helpTexts.LastMenu();
  std::string line = known ? v.helpTexts(v.currentEntry, v.currentMenu) : std::string();
  if (line.empty()) line = kDefaultHelpLine;
  line.resize(kMenuColumns, ' ');  // a 79-character text must not leave the last help's column 80
  MouseHidden hidden;
  WriteAt(line, v.screenRows, 1, set.ColourHelpLine);
}

}  // namespace velmora
