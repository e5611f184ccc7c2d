// Around the menus: the background, the key line with its clock, and key-line clicks.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

inline constexpr int kDrawMenus = 1;
inline constexpr int kDrawSetup = 2;
inline constexpr int kDrawTakeStartScreen = 99;

// The row of the key line: the last row, or the one above it when the help line takes the last.
int KeyLineRow();

void DrawScreen(int mode);
void ShowClock();
// The time of day as 8 characters of 12-hour text: " 9:05 AM", "12:30 PM".
std::string ClockText();
// The same for a given time on the 24-hour clock.
std::string ClockText(int hour, int minute);
// Today's date as mm-dd-yyyy.
std::string DateText();
// When the minute the last ShowClock drew runs out, on the machine's clock (microseconds).
int64_t ClockChangeDue();
// The key a click on the key line stands for (mode 1: F9, F1, F2, ESC; mode 2: F10, ESC), or
// "InvalidMouse".
std::string KeyLineClick(int row, int col, int mode);
inline constexpr const char* kInvalidMouse = "InvalidMouse";

}  // namespace velmora
