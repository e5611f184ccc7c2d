// The menu bar and the drop-down menus: one step of keyboard or mouse handling per call.
#include "menus/menu_navigator.h"

#include <algorithm>

#include "console/dos_services.h"
#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "menus/menu_box.h"
#include "menus/menu_geometry.h"
#include "runwide/product.h"
#include "runwide/settings.h"
#include "runwide/shell_strings.h"

namespace velmora {

namespace {

// Shown on row 1 when the title bar is on and the definition file gave no title line.
const std::string kProductBanner = kProductTitle + " Menu System - The Velmora project";

constexpr char kEnter = 13;
constexpr char kEsc = 27;
constexpr char kOutside = 26;  // a click outside the menus, or Ctrl+Z typed
constexpr int kHyphen = 45;

constexpr int kKeyUp = -72;
constexpr int kKeyDown = -80;
constexpr int kKeyHome = -71;
constexpr int kKeyEnd = -79;
constexpr int kKeyLeft = -75;
constexpr int kKeyRight = -77;
constexpr int kAltDigitBase = 119;  // Alt+1 is 120: position 1 of the key letters
constexpr int kLeftButton = 1;

std::string ReadKeyString() {
  if (PeekKey() == 0) return "";
  int code = ReadKey();
  if (code > 0) return std::string(1, char(code));
  return std::string{'\0', char(-code)};
}

void DrawTitleLine(std::string& titleLine) {
  size_t first = titleLine.find_first_not_of(' ');
  if (first == std::string::npos) {
    titleLine = kProductBanner;
    JustifyText(titleLine, kMenuColumns, kJustifyCentre, ' ');
  }
  std::string row = titleLine;
  row.resize(kMenuColumns, ' ');  // the whole row belongs to the title bar
  MouseHidden hidden;
  WriteAt(row, 1, 1, TheSettings().ColourTitleLine);
}

void DrawAfresh(NavigatorState& s, const MenuView& v, std::string& titleLine) {
  s.entryCount = 0;
  s.widest = 0;
  s.barLeft = 0;  // the bar is drawn anew: no title stays highlighted
  s.altSeen = false;
  s.altHit = false;
  s.boxBuffer.reserve(size_t(std::max(v.titles.EntryLimit(), 0) + 4) * kMenuColumns);
  DrawMenuBar(v.titles, v.hiWords);
  if (TheSettings().TitleBar != 0) DrawTitleLine(titleLine);
  int mode, page, pageBytes, rows, cols;
  VideoState(mode, page, pageBytes, rows, cols);
  MouseLimits(1, 1, rows, kMenuColumns);
  s.mouseDivisor = MouseRowDivisor(rows, DosVersion());
}

// The next entry from `from` in steps of `step`, wrapping within 1..n and passing over separators;
// `from` itself when every other entry is a separator.
int StepOverSeparators(const MenuView& v, int n, int from, int step) {
  int e = from;
  for (int i = 0; i < n; ++i) {
    e += step;
    if (e < 1) e = n;
    if (e > n) e = 1;
    if (!IsSeparator(v.Title(e))) return e;
  }
  return from;
}

// The next active entry after the current one whose hot letter is c, wrapping once; 0 when none.
int FindHotLetter(const MenuView& v, int n, int c) {
  int start = std::clamp(v.currentEntry, 0, n);
  for (int i = 1; i <= n; ++i) {
    int e = (start + i - 1) % n + 1;
    if (!IsInactive(v.HiWord(e)) && HotLetter(v.Title(e), v.HiWord(e)) == c) return e;
  }
  return 0;
}

// The mouse, sampled once: a left press or drag moves the highlight or opens a bar menu; the
// release that ends it chooses (character 13) or reports a click outside (character 26).
void HandleMouse(NavigatorState& s, MenuView& v, std::string& menuKey, int& mouseRow, int& mouseCol) {
  int status, presses, x, y;
  MousePresses(kLeftButton, status, presses, x, y);
  if (presses == 0) MouseState(x, y, status);  // buttons and position of the same sample
  const int row = y / s.mouseDivisor + 1;
  const int col = x / 8 + 1;
  const int b = s.barRow;
  const int r = row - b - 1;
  const bool onEntryRow = r >= 1 && r <= s.entryCount;

  if (status == kLeftButton && (presses > 0 || row != s.lastMouseRow || col != s.lastMouseCol)) {
    s.mouseInMenu = true;
    if (onEntryRow && col >= s.boxLeft && col <= s.boxRight) {
      if (IsSeparator(v.Title(r))) {
        v.currentEntry = s.previousEntry;
        s.mouseInMenu = false;
      } else {
        v.currentEntry = r;
      }
      Highlight(s, v);
    } else if (row == b) {
      int menu = BarTitleAt(v.titles, v.hiWords, col);
      if (menu >= 0 && menu != v.currentMenu) {
        v.currentMenu = menu;
        OpenMenu(s, v, true);
      }
    }
  }

  if (status == 0 && s.mouseInMenu) {
    s.mouseInMenu = false;
    if (onEntryRow && col > s.boxLeft && col < s.boxRight) {
      // The entry under the release is the one chosen, even when no drag report reached it.
      if (!IsSeparator(v.Title(r))) {
        v.currentEntry = r;
        menuKey = std::string(1, kEnter);
      }
    } else if (row == b) {
      bool onOpenTitle = col >= s.barLeft && col <= s.barEnd;
      if (s.widest == 0 && onOpenTitle) {
        menuKey = std::string(1, kEnter);
      } else {
        Highlight(s, v);
      }
    } else {
      menuKey = std::string(1, kOutside);
    }
  }

  s.lastMouseRow = status != 0 ? row : -1;
  s.lastMouseCol = status != 0 ? col : -1;
  mouseRow = row;
  mouseCol = col;
}

// The key as a code: the character, minus the scan code of an extended key, and for an Alt
// combination the letter or digit on its key.
int KeyCode(const std::string& menuKey, bool altNow) {
  int c = uint8_t(menuKey.back());
  if (menuKey.size() < 2) return c;
  if (!altNow) return -c;
  if (c >= kAltDigitBase + 1) c -= kAltDigitBase;
  return KeyLetter(c);
}

void ActOnKey(NavigatorState& s, MenuView& v, int c, bool altNow, std::string& menuKey, int& menuState) {
  const int n = s.entryCount;
  const int lastMenu = v.titles.LastMenu();
  if (c == kOutside) {
    menuState = kMenuContinue;
  } else if (c == kEnter || c == kEsc) {
    if (c == kEsc || v.Choosable(v.currentEntry)) {
      menuState = kMenuFinished;
    } else {
      menuKey.clear();
    }
  } else if (c >= 32 && c <= 254 && c != kHyphen) {
    if (n > 0) {
      if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
      int found = FindHotLetter(v, n, c);
      if (found != 0) {
        v.currentEntry = found;
        if (altNow) s.altHit = true;
      }
    }
  } else if (c == kKeyUp) {
    if (n > 0) v.currentEntry = StepOverSeparators(v, n, v.currentEntry, -1);
  } else if (c == kKeyDown) {
    if (n > 0) v.currentEntry = StepOverSeparators(v, n, std::min(v.currentEntry, n), 1);
  } else if (c == kKeyHome) {
    if (n > 0) v.currentEntry = StepOverSeparators(v, n, n, 1);
  } else if (c == kKeyEnd) {
    if (n > 0) v.currentEntry = StepOverSeparators(v, n, 1, -1);
  } else if ((c == kKeyLeft || c == kKeyRight) && lastMenu >= 0) {
    if (c == kKeyLeft) {
      v.currentMenu = v.currentMenu == 0 ? lastMenu : v.currentMenu - 1;
    } else {
      v.currentMenu = v.currentMenu >= lastMenu ? 0 : v.currentMenu + 1;
    }
    OpenMenu(s, v, true);
  }
  Highlight(s, v);
}

}  // namespace

void DrawMenuBar(const MenuTable<std::string>& titles, const MenuTable<int16_t>& hiWords) {
  std::string bar(kMenuColumns, ' ');
  for (int i = 0; i <= titles.LastMenu(); ++i) {
    int start = BarTitleColumn(titles, hiWords, i) - 1;
    if (start >= kMenuColumns) break;
    bar.replace(size_t(start), std::min(titles(0, i).size(), size_t(kMenuColumns - start)), titles(0, i), 0,
                size_t(kMenuColumns - start));
  }
  MouseHidden hidden;
  WriteAt(bar, BarRow(TheSettings().TitleBar), 1, TheSettings().ColourNormal);
}

void MenuNavigator(std::string& titleLine, int screenRows, const MenuTable<std::string>& helpTexts,
                   const MenuTable<std::string>& titles, const MenuTable<int16_t>& hiWords, int& currentMenu,
                   int& currentEntry, std::string& menuKey, int& menuState, int& mouseRow, int& mouseCol) {
  NavigatorState& s = TheNavigator();
  MenuView v{titles, hiWords, helpTexts, screenRows, currentMenu, currentEntry};
  SetCursorVisible(false);
  s.barRow = BarRow(TheSettings().TitleBar);
  if (menuState == kMenuFinished) menuState = kMenuDrawAfresh;
  if (currentMenu < 0 || currentMenu > titles.LastMenu()) currentMenu = 0;

  if (menuState == kMenuDrawAfresh) {
    WholeFrame frame;  // the menus go out with their highlight, not before it
    DrawAfresh(s, v, titleLine);
    OpenMenu(s, v, false);
    menuState = kMenuContinue;
    s.previousEntry = currentEntry;
    s.previousMenu = currentMenu;
    int status, presses, x, y;
    MousePresses(kLeftButton, status, presses, x, y);  // a press from before the draw does not count
    if (status == 0) Highlight(s, v);
  } else {
    // The caller may have moved the highlight or the menu since the last call; a new menu opens
    // on its first entry with the highlight shown.
    if (currentMenu != s.previousMenu) {
      OpenMenu(s, v, true);
      Highlight(s, v);
    } else if (currentEntry != s.previousEntry) {
      Highlight(s, v);
    }
  }

  // Alt+letter chooses when Alt goes up: the Alt bit outlives the key by a moment.
  if (AltDown() != 0) s.altSeen = true;
  menuKey = ReadKeyString();
  const bool altNow = AltDown() != 0;
  if (!altNow && s.altSeen && s.altHit) {
    menuKey = std::string(1, kEnter);
    s.altSeen = false;
    s.altHit = false;
  }

  HandleMouse(s, v, menuKey, mouseRow, mouseCol);

  if (!menuKey.empty()) ActOnKey(s, v, KeyCode(menuKey, altNow), altNow, menuKey, menuState);
  s.previousEntry = currentEntry;
  s.previousMenu = currentMenu;
}

}  // namespace velmora
