// The menu bar and the drop-down menus: one step of keyboard or mouse handling per call.
#pragma once

#include <cstdint>
#include <string>

#include "menus/menu_model.h"

namespace velmora {

// Navigator modes, in and out.
inline constexpr int kMenuDrawAfresh = 1;
inline constexpr int kMenuContinue = 3;
inline constexpr int kMenuFinished = 4;

// Writes the menu bar row (row 1, or 2 under a title bar) in ColourNormal.
void DrawMenuBar(const MenuTable<std::string>& titles, const MenuTable<int16_t>& hiWords);

// One step: draws when menuState is kMenuDrawAfresh, then reads one key and the mouse once.
// menuKey receives the key ("" none, one character, or character 0 and the scan code), 13 for a
// choice, 27 for ESC, 26 for a click outside the bar and the open box (with its cell in
// mouseRow/mouseCol); menuState comes back as kMenuFinished for a choice or ESC.
void MenuNavigator(std::string& titleLine, int screenRows, const MenuTable<std::string>& helpTexts,
                   const MenuTable<std::string>& titles, const MenuTable<int16_t>& hiWords, int& currentMenu,
                   int& currentEntry, std::string& menuKey, int& menuState, int& mouseRow, int& mouseCol);

}  // namespace velmora
