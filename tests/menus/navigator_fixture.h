// Test fixture for the menu navigator: small menu models, a patterned screen, one call per step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/mouse.h"
#include "menus/menu_model.h"
#include "menus/menu_navigator.h"
#include "platform/keys.h"
#include "runwide/settings.h"
#include "support/headless_test.h"

namespace velmora {

// Menus given as lists: the bar title first, then the entries.
inline MenuModel MakeMenus(const std::vector<std::vector<std::string>>& menus, int entryLimit = 19) {
  MenuModel m;
  m.MenuCount = int(menus.size());
  m.EntryLimit = entryLimit;
  m.Titles.Resize(entryLimit, m.MenuCount);
  m.HelpTexts.Resize(entryLimit, m.MenuCount);
  m.HiWords.Resize(entryLimit, m.MenuCount);
  for (int j = 0; j < m.MenuCount; ++j)
    for (size_t k = 0; k < menus[size_t(j)].size(); ++k) m.Titles(int(k), j) = menus[size_t(j)][k];
  return m;
}

inline void SetHot(MenuModel& m, int entry, int menu, int offset) {
  m.HiWords(entry, menu) = int16_t((m.HiWords(entry, menu) & 0xFF) | (offset << 8));
}

inline void SetInactive(MenuModel& m, int entry, int menu) {
  m.HiWords(entry, menu) = int16_t(m.HiWords(entry, menu) | 1);
}

class NavigatorTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    int present = 0;
    MouseReset(present);
    // Every cell different from its neighbours, so a restore that is off by one shows.
    for (int i = 0; i < 80 * 50; ++i)
      machine().VideoWord(i) = uint16_t(('A' + i % 26) | ((i % 7 + 1) << 12));
  }

  // One navigator call; returns the state it came back with.
  int Step(int state = kMenuContinue) {
    menuState = state;
    MenuNavigator(titleLine, screenRows, model.HelpTexts, model.Titles, model.HiWords, menu, entry, key,
                  menuState, mouseRow, mouseCol);
    return menuState;
  }
  void Draw() { Step(kMenuDrawAfresh); }
  int Press(const KeyStroke& k) {
    host().Key(k);
    return Step();
  }
  int PressChar(char c) { return Press(CharKey(uint8_t(c))); }
  int PressExtended(uint8_t scan) { return Press(ExtendedKey(scan)); }
  int Mouse(int row, int col, uint8_t buttons) {
    host().Mouse(row, col, buttons);
    return Step();
  }

  std::vector<uint16_t> Screen() const {
    std::vector<uint16_t> cells;
    for (int i = 0; i < 80 * screenRows; ++i) cells.push_back(TheMachine().VideoWord(i));
    return cells;
  }
  // True when every cell of the row range has the attribute.
  bool AttrRun(int row, int from, int to, int attr) const {
    for (int c = from; c <= to; ++c)
      if (Attr(row, c) != attr) return false;
    return true;
  }
  uint16_t PatternAt(int row, int col) const {
    int i = (row - 1) * 80 + col - 1;
    return uint16_t(('A' + i % 26) | ((i % 7 + 1) << 12));
  }

  Settings& settings() { return TheSettings(); }

  MenuModel model;
  std::string titleLine;
  int screenRows = 25;
  int menu = 0;
  int entry = 0;
  std::string key;
  int menuState = kMenuDrawAfresh;
  int mouseRow = 0;
  int mouseCol = 0;
};

inline const std::string kEnterKey = "\r";
inline const std::string kEscKey = "\x1b";
inline const std::string kOutsideKey = "\x1a";

}  // namespace velmora
