// Around the menus: the background fill, the key line with its clock, and key-line clicks.
#include "shell/screen_painting.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "console/screen.h"
#include "console/timing.h"
#include "dialogic/event_reader.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/per_run.h"
#include "runwide/product.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"

namespace velmora {

namespace {

constexpr char kSquare = char(254);
constexpr char kBullet = char(249);
constexpr int kClockColumn = 18;

// Columns 1 to 40 are the same in both modes; 41 to 80 hold the mode's key legend.
const std::string kKeyLineStart =
    std::string(1, kSquare) + " " + kProductName + "  v" + kProductVersion + std::string(24, ' ');
constexpr const char* kMenuLegend = "F1=Help F2=Options ALT+HiLite ESC=Exit ";
constexpr const char* kSetupLegend = "F10=Save & Exit, ESC=Quit without Save ";

// The screen as the shell found it, and the minute the clock shows, for the whole run.
struct Painting {
  bool startTaken = false;
  SaveBuffer startScreen;
  int startRows = 0;
  int64_t clockChangeDue = 0;
};

Painting& ThePainting() {
  return PerRun<Painting>();
}

// One reading of the local clock, so a time and its date always belong together.
struct LocalNow {
  std::tm tm{};
  int64_t microsIntoMinute = 0;
};

LocalNow ReadLocalClock() {
  const int64_t now = TheMachine().WallClockMicros();
  const std::time_t seconds = std::time_t(now / 1'000'000);
  LocalNow local;
  localtime_r(&seconds, &local.tm);
  local.microsIntoMinute = int64_t(local.tm.tm_sec) * 1'000'000 + now % 1'000'000;
  return local;
}

std::string DateOf(const std::tm& tm) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return text;
}

// A click on the key line: the columns that count, the key, and the part lit while it is pressed.
struct KeyLineSpot {
  int mode;
  int first, last;
  uint8_t scan;  // 0 for ESC
  int paintFirst, paintLast, attr;
};

// F2 answers on column 59, the blank after "F2=Options", which stays unlit.
constexpr KeyLineSpot kKeyLineSpots[] = {
    {kDrawMenus, 3, 10, scan::kF9, 3, 10, 15},  // the product name: back to the main menu
    {kDrawMenus, 70, 79, 0, 70, 79, 14},          {kDrawMenus, 49, 59, scan::kF2, 49, 58, 9},
    {kDrawMenus, 41, 47, scan::kF1, 41, 47, 15},  {kDrawSetup, 58, 78, 0, 58, 78, 14},
    {kDrawSetup, 41, 56, scan::kF10, 41, 56, 12},
};

}  // namespace

int KeyLineRow() {
  return TheShell().ScreenRows + (TheSettings().HelpLines ? -1 : 0);
}

std::string ClockText(int hour, int minute) {
  const char* suffix = hour >= 12 ? "PM" : "AM";
  int shown = hour % 12 == 0 ? 12 : hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%2d:%02d %s", shown, minute, suffix);
  return text;
}

std::string ClockText() {
  const LocalNow now = ReadLocalClock();
  return ClockText(now.tm.tm_hour, now.tm.tm_min);
}

std::string DateText() {
  return DateOf(ReadLocalClock().tm);
}

int64_t ClockChangeDue() {
  return ThePainting().clockChangeDue;
}

void ShowClock() {
  const LocalNow now = ReadLocalClock();
  const std::string text =
      ClockText(now.tm.tm_hour, now.tm.tm_min) + " " + kBullet + " " + DateOf(now.tm);
  WriteAt(text, KeyLineRow(), kClockColumn, TheSettings().ColourNormal);
  ThePainting().clockChangeDue = TheMachine().NowMicros() + 60'000'000 - now.microsIntoMinute;
}

void DrawScreen(int mode) {
  Painting& painting = ThePainting();
  const int rows = TheShell().ScreenRows;
  if (!painting.startTaken) {
    SaveRect0(1, 1, rows, 80, painting.startScreen);
    painting.startRows = rows;
    painting.startTaken = true;
  }
  if (mode == kDrawTakeStartScreen) return;

  const Settings& settings = TheSettings();
  const int keyLine = KeyLineRow();
  if (TheShell().NoFill) {
    RestoreRect0(1, 1, std::min(rows, painting.startRows), 80, painting.startScreen);
  } else {
    // One run of fill characters from row 2 on; the key line then covers the last row of it.
    WriteAt(std::string(size_t(std::max(keyLine - 1, 0)) * 80, char(settings.BackgroundChar)), 2, 1,
            settings.BackgroundColour);
  }
  std::string keyLineText =
      kKeyLineStart + (mode == kDrawSetup ? kSetupLegend : kMenuLegend) + kSquare;
  WriteAt(keyLineText, keyLine, 1, settings.ColourNormal);
  if (settings.HelpLines) {
    SetCursorPos(rows, 1);
    SetCursorVisible(false);
    WriteAt(std::string(80, ' '), rows, 1, 1);
  }
  if (mode == kDrawMenus) ShowClock();
}

std::string KeyLineClick(int row, int col, int mode) {
  const int keyLine = KeyLineRow();
  if (row != keyLine) return kInvalidMouse;
  for (const KeyLineSpot& spot : kKeyLineSpots) {
    if (spot.mode != mode || col < spot.first || col > spot.last) continue;
    SaveBuffer saved;
    SaveRect0(keyLine, 1, keyLine, 80, saved);
    PaintRect(keyLine, spot.paintFirst, keyLine, spot.paintLast, spot.attr);
    DelayTicks(3);
    RestoreRect0(keyLine, 1, keyLine, 80, saved);
    return spot.scan == 0 ? kKeyEsc : ExtendedKeyString(spot.scan);
  }
  return kInvalidMouse;
}

}  // namespace velmora
