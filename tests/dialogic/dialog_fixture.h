// Test fixture for dialogs: a patterned screen, a description at level 1, builders, key helpers.
#pragma once

#include <string>
#include <vector>

#include "console/mouse.h"
#include "dialogic/dialogic.h"
#include "dialogic/engine.h"
#include "platform/keys.h"
#include "support/boxes_test.h"
#include "support/headless_test.h"

namespace velmora {

// Tests built on this start from a patterned 80 by 25 screen and an empty description, fill level
// 1 through the Add builders, queue keys or mouse events on the host and then drive RunDialog,
// either modally or one step at a time. A modal run returns only when something ends it, so its
// input is queued beforehand or from an idle callback. The helpers share items, lines and
// lastFocus, so each call starts from the values and focus the last one left. Opening turns
// relative positions into absolute ones, so a description is rebuilt before it is opened again.
class DialogTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetForBoxes();
    // Every cell different from its neighbours, so a restore that is off by one shows.
    for (int i = 0; i < 80 * 25; ++i)
      machine().VideoWord(i) = uint16_t(('A' + i % 26) | ((i % 7 + 1) << 12));
    items = std::make_unique<DialogItems>();
    lines.assign(51, "");
  }
  void TearDown() override {
    // A failed ASSERT leaves a test before its Close, so a dialog may still be open here.
    ResetDialogEngine();
    HeadlessTest::TearDown();
  }

  DialogItem& At(int n, int level = 1) { return (*items)[level][n]; }

  // Copies the cells row by row: (row, col), counted from 1, is at index (row - 1) * 80 + col - 1,
  // so row 3, column 11 is cell 170.
  std::vector<uint16_t> Screen() const {
    std::vector<uint16_t> cells;
    for (int i = 0; i < 80 * 25; ++i) cells.push_back(machine().VideoWord(i));
    return cells;
  }
  // Screen() is const and needs this overload. Declaring it hides the inherited machine(), which
  // the using line brings back.
  const Machine& machine() const { return TheMachine(); }
  using HeadlessTest::machine;

  // A window at (row, col) with its size; colours as the standard boxes use them.
  DialogItem& AddWindow(int n, int row, int col, int height, int width) {
    DialogItem& w = At(n);
    w.Kind = ItemWindow;
    w.Row = int16_t(row);
    w.Col = int16_t(col);
    w.Height = int16_t(height);
    w.Width = int16_t(width);
    w.Style = 1;
    // The frame colour. Tests that want a shadow negate it: -112 still draws the frame in 112.
    w.ColourA = 112;
    // The interior colour. Negated, it also asks for the separator above the bottom border.
    w.Colour = 112;
    w.ColourB = 112;
    return w;
  }
  DialogItem& AddButton(int n, int row, int col, const std::string& caption,
                        const std::string& result, bool isDefault = false) {
    DialogItem& b = At(n);
    b.Kind = ItemButton;
    b.Row = int16_t(row);
    b.Col = int16_t(col);
    b.Caption = caption;
    // With an empty result the button answers "\r", as Enter does.
    b.Text = result;
    b.Colour = 112;
    b.ColourA = 116;
    b.ColourB = 127;
    b.ColourC = 7;
    b.HotColour = 126;
    b.Value = isDefault ? -1 : 0;
    return b;
  }
  DialogItem& AddCheckBox(int n, int row, int col, const std::string& caption) {
    DialogItem& c = At(n);
    c.Kind = ItemCheckBox;
    c.Row = int16_t(row);
    c.Col = int16_t(col);
    c.CaptionRow = int16_t(row);
    // The brackets and mark take three cells and a blank follows, so a box at column 4 has its
    // caption at column 8.
    c.CaptionCol = int16_t(col + 4);
    c.Caption = caption;
    c.CaptionColour = 112;
    c.HotColour = 126;
    c.ColourA = 112;
    c.ColourC = 113;
    c.ColourD = 116;
    return c;
  }
  DialogItem& AddOptionGroup(int n, int options, const std::string& positions) {
    DialogItem& g = At(n);
    g.Kind = ItemOptionGroup;
    g.Extra = int16_t(options);
    // One "row,col" pair per option, relative to the window; opening rewrites this string with
    // absolute pairs.
    g.Text = positions;
    g.Colour = 112;
    g.ColourC = 113;
    g.ColourD = 112;
    return g;
  }
  DialogItem& AddLabel(int n, int row, int col, const std::string& caption, int link = 0,
                       int option = 0) {
    DialogItem& l = At(n);
    l.Kind = ItemLabel;
    l.Row = int16_t(row);
    l.Col = int16_t(col);
    l.Caption = caption;
    l.CaptionColour = 112;
    l.HotColour = 126;
    l.Link = int16_t(link);
    l.Extra = int16_t(option);
    return l;
  }
  DialogItem& AddTextField(int n, int row, int col, int width, const std::string& text,
                           int maxLength = 40) {
    DialogItem& f = At(n);
    f.Kind = ItemTextField;
    // Row and Col are the frame's corner; the text starts one row down and one column in.
    f.Row = int16_t(row);
    f.Col = int16_t(col);
    f.Width = int16_t(width);
    f.Style = 1;
    f.ColourA = 112;
    f.Colour = 113;
    f.ColourC = 7;
    f.Text = text;
    f.MaxLength = int16_t(maxLength);
    return f;
  }

  // Runs the description modally from the given focus; returns the result.
  std::string RunModal(int focus, int action = DialogRunAndClose) {
    std::string result;
    // Goes in as the starting focus and comes back as the item that had it at the end.
    lastFocus = focus;
    RunDialog(*items, lines, action, lastFocus, result);
    return result;
  }

  // Polled use: one step; returns the action it came back with.
  int Step(std::string& result) {
    // Set afresh each time because RunDialog overwrites it; lastFocus is left alone so the focus
    // carries over between steps.
    int action = DialogStep;
    RunDialog(*items, lines, action, lastFocus, result);
    return action;
  }
  void Open(int focus) {
    std::string result;
    int action = DialogOpen;
    lastFocus = focus;
    RunDialog(*items, lines, action, lastFocus, result);
  }
  void Close() {
    std::string result;
    int action = DialogClose;
    RunDialog(*items, lines, action, lastFocus, result);
  }

  void Press(uint8_t scanCode, uint8_t mods = 0) { host().Key(ExtendedKey(scanCode, mods)); }
  void Type(const std::string& text) { host().Keys(text); }

  std::unique_ptr<DialogItems> items;
  ListLines lines;
  int lastFocus = 0;
};

inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";

}  // namespace velmora
