// Applying the display settings: screen lines per adapter, mouse mode, Num Lock.
#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "shell/startup.h"

namespace velmora {

namespace {

bool EgaOrVga(int adapter) {
  return adapter >= 4 && adapter <= 7;
}
bool Ega(int adapter) {
  return adapter == 4 || adapter == 5;
}
bool Vga(int adapter) {
  return adapter == 6 || adapter == 7;
}

void SwitchRows(int rows) {
  ShellState& shell = TheShell();
  if (shell.ScreenRows != rows) SetTextMode(rows);
  shell.ScreenRows = rows;
}

// Chooses the line count from ScreenLines, falling back as the adapter and the menu require.
void ChooseLines(int adapter) {
  Settings& settings = TheSettings();
  ShellState& shell = TheShell();
  auto fits = [&](int lines) { return shell.RowsNeeded == 0 || lines >= shell.RowsNeeded; };
  // Only a damaged configuration holds another value; it is read as 25 lines.
  if (settings.ScreenLines < 1 || settings.ScreenLines > 3) settings.ScreenLines = 1;
  for (;;) {
    switch (settings.ScreenLines) {
      case 1:
        if (!fits(25)) {
          settings.ScreenLines = 3;
          continue;
        }
        SwitchRows(25);
        return;
      case 2:
        if (!fits(43)) {
          settings.ScreenLines = 3;
          continue;
        }
        if (EgaOrVga(adapter)) {
          SwitchRows(43);
        } else {
          settings.ScreenLines = 1;
        }
        return;
      default:
        if (Ega(adapter)) {
          settings.ScreenLines = 2;
          SwitchRows(43);
        } else if (Vga(adapter)) {
          SwitchRows(50);
        } else {
          settings.ScreenLines = 1;
        }
        return;
    }
  }
}

void ApplyMouseMode(int mode) {
  if (mode == 0) return;
  int present;
  MouseReset(present);
  TheShell().MousePresent = present;
  if (mode == 4) {
    MouseTextPointer(-1, -1);  // clicks still count, the pointer shows nothing
    return;
  }
  MouseTextPointer(-2, -2);
  if (mode == 2) MouseSpeed(5);
  if (mode == 3) MouseSpeed(2);
}

}  // namespace

void ApplyDisplaySettings() {
  int adapter = DetectAdapter();
  int mode, page, pageBytes, rows, cols;
  VideoState(mode, page, pageBytes, rows, cols);
  TheShell().ScreenRows = rows;
  ChooseLines(adapter);
  ApplyMouseMode(TheSettings().MouseMode);
  if (TheSettings().NumLockOffOnEntry) NumLockOff();
}

}  // namespace velmora
