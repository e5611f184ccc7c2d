// Test fixture: one dialog at level 1, opened and stepped through RunDialog in polled use.
#pragma once

#include <string>

#include "console/keyboard.h"
#include "console/mouse.h"
#include "dialogic/dialogic.h"
#include "dialogic/engine.h"
#include "platform/keys.h"
#include "support/boxes_test.h"
#include "support/headless_test.h"

namespace velmora {

class PolledDialogTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetForBoxes();
    lines.assign(60, std::string());
    items = DialogItems{};
    count_ = 0;
  }

  // A window at (row, col) of the given size, grey with no frame effects, as item 1.
  void Window(int row, int col, int height, int width) {
    DialogItem& w = Add(ItemWindow);
    w.Row = int16_t(row), w.Col = int16_t(col), w.Height = int16_t(height),
    w.Width = int16_t(width);
    w.Style = 1, w.ColourA = 112, w.Colour = 112, w.Extra = 25;
  }
  // An OK button: every dialog needs one.
  DialogItem& Button(int row, int col) {
    DialogItem& b = Add(ItemButton);
    b.Row = int16_t(row), b.Col = int16_t(col), b.Caption = "~OK", b.Text = "\r";
    b.Colour = 112, b.ColourA = 112, b.ColourB = 127, b.ColourC = 7, b.HotColour = 127;
    return b;
  }
  DialogItem& Add(int kind) {
    DialogItem& item = items[1][++count_];
    item.Kind = int16_t(kind);
    return item;
  }
  DialogItem& Item(int n) { return items[1][n]; }

  void Open(int focusItem = 1) {
    action = DialogOpen;
    focus = focusItem;
    RunDialog(items, lines, action, focus, result);
  }
  // One poll of the focus loop.
  void Step() {
    action = DialogStep;
    RunDialog(items, lines, action, focus, result);
  }
  // Steps until the script has been delivered and read, then a few more for queued mouse samples.
  void Drain(int extra = 4) {
    for (int guard = 0; guard < 2000 && (!host().ScriptDone() || KeysWaiting() > 0); ++guard)
      Step();
    for (int i = 0; i < extra; ++i) Step();
  }
  void Close() {
    action = DialogClose;
    RunDialog(items, lines, action, focus, result);
  }

  void Key(uint8_t scanCode, uint8_t mods = 0) { host().Key(ExtendedKey(scanCode, mods)); }
  void Type(const std::string& text) { host().Keys(text); }

  TextEditorState& Editor() { return TheDialogEngine().levels[1].editor; }
  ListBoxState& ListState(int item) { return TheDialogEngine().levels[1].lists[item]; }

  DialogItems items{};
  ListLines lines;
  int action = 0, focus = 1;
  std::string result;

 private:
  int count_ = 0;
};

}  // namespace velmora
