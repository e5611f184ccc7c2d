// The navigator's open drop-down box: its state between calls, opening it, the highlight, the help line.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen.h"
#include "menus/menu_model.h"

namespace velmora {

// What the navigator remembers from one call to the next; one per run.
struct NavigatorState {
  int barRow = 1;
  int entryCount = 0;  // entries of the open menu, up to the first empty title
  int widest = 0;      // longest entry title; 0 when the open menu has no entries
  int boxLeft = 0;     // first and last interior columns of the box
  int boxRight = 0;
  int barLeft = 0;  // the highlighted bar title area, 0 when none is painted
  int barEnd = 0;
  int previousMenu = 0;
  int previousEntry = 0;  // also the entry painted as highlighted
  SaveBuffer boxBuffer;   // the cells under the open box and its shadow
  int savedTop = 0, savedLeft = 0, savedBottom = 0, savedRight = 0;
  int mouseDivisor = 8;
  int lastMouseRow = -1;  // -1 while no button is down
  int lastMouseCol = -1;
  bool mouseInMenu = false;  // a left press or drag is under way that may end in a choice
  bool altSeen = false;
  bool altHit = false;  // a hot letter matched while Alt was held
};

NavigatorState& TheNavigator();

// The caller's menu tables and position for one call.
struct MenuView {
  const MenuTable<std::string>& titles;
  const MenuTable<int16_t>& hiWords;
  const MenuTable<std::string>& helpTexts;
  int screenRows;
  int& currentMenu;
  int& currentEntry;

  // Slots outside the tables read as empty, so a caller's stray index draws nothing.
  const std::string& Title(int entry) const;
  int16_t HiWord(int entry) const;
  bool Choosable(int entry) const;  // an entry (not the bar title), neither inactive nor a separator
};

// Shows the menu currentMenu: puts back what the old box covered, highlights its bar title, and
// draws its box with a shadow. continuing: the screen holds the last box (not a fresh draw).
void OpenMenu(NavigatorState& s, MenuView& v, bool continuing);
// Moves the highlight bar from the previously highlighted entry to currentEntry.
void Highlight(NavigatorState& s, MenuView& v);
// The last row describes the highlighted entry, when help lines are on.
void ShowHelpLine(const MenuView& v);

}  // namespace velmora
