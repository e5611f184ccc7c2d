// Running dialogs: the focus loop, buttons, check boxes, option groups, hot letters, nesting.
#include <gtest/gtest.h>

#include <cstring>

#include "dialog_fixture.h"
#include "dialogic/standard_boxes.h"

namespace velmora {
namespace {

// A form at rows 3-14, columns 11-60 (offsets 2 and 10): relative (r, c) is absolute (r+2, c+10).
class DialogInteractionTest : public DialogTest {
 protected:
  // Items 3, 5, 6 and 7 can take the focus; the window, the group box and the label at 4 cannot.
  // OK is the default and has no result text of its own, so pressing it gives "\r".
  void BuildForm() {
    AddWindow(1, 3, 11, 12, 50);
    DialogItem& box = At(2);
    box.Kind = ItemGroupBox;
    box.Row = 2;
    box.Col = 2;
    box.Height = 5;
    box.Width = 24;
    box.Style = 1;
    AddCheckBox(3, 3, 4, "~Alpha");
    AddLabel(4, 4, 4, "Plain text");
    AddCheckBox(5, 5, 4, "~Beta");
    AddButton(6, 10, 5, "~OK", "", true);
    AddButton(7, 10, 20, "~Quit", "quit");
  }
  static constexpr int kOkRow = 12, kOkCol = 15;      // "<" of OK
  static constexpr int kQuitRow = 12, kQuitCol = 30;  // "<" of Quit
};

// Shift+Tab is an extended key, a scan code with the shift bit, so it cannot go through Type as a
// plain Tab does.
KeyStroke ShiftTab() {
  return ExtendedKey(scan::kTab, kShiftBit);
}

// The focus order is 3, 5, 6, 7 and round again. Starting from the window, item 1, the focus first
// settles on 3, so four Tabs end on 3 and three back-tabs pass 7 and 6 to end on 5.
TEST_F(DialogInteractionTest, TabAndShiftTabWrapPastPassiveItems) {
  struct Case {
    const char* name;
    int tabs;
    int backTabs;
    int focus;
  } cases[] = {
      {"first focusable", 0, 0, 3}, {"label skipped", 1, 0, 5},   {"to OK", 2, 0, 6},
      {"to Quit", 3, 0, 7},         {"wraps to first", 4, 0, 3},  {"back wraps", 0, 1, 7},
      {"back twice", 0, 2, 6},      {"back past label", 0, 3, 5}, {"back round", 0, 4, 3},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh engine and description, as the previous run changed positions and
    // perhaps values.
    ResetDialogEngine();
    *items = DialogItems();
    BuildForm();
    for (int i = 0; i < c.tabs; ++i) Type("\t");
    for (int i = 0; i < c.backTabs; ++i) host().Key(ShiftTab());
    Type(kEsc);
    EXPECT_EQ(RunModal(1), kEsc) << c.name;
    EXPECT_EQ(lastFocus, c.focus) << c.name;
  }
}

// Five Tabs go 3, 5, 6, 7, 3, 5, so the last case presses Enter on Beta after Quit has held the
// highlight, and OK must be the default again. The focus ends on the button that was pressed, not
// on the item where Enter was typed.
TEST_F(DialogInteractionTest, EnterPressesTheFocusButtonOrElseTheDefault) {
  struct Case {
    const char* name;
    int tabs;
    std::string result;
    int focus;
  } cases[] = {
      {"on a check box: the default", 0, "\r", 6},
      {"on OK", 2, "\r", 6},
      {"on Quit", 3, "quit", 7},
      {"back from Quit to a check box", 5, "\r", 6},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    *items = DialogItems();
    BuildForm();
    for (int i = 0; i < c.tabs; ++i) Type("\t");
    Type(kEnter);
    EXPECT_EQ(RunModal(1), c.result) << c.name;
    EXPECT_EQ(lastFocus, c.focus) << c.name;
  }
}

TEST_F(DialogInteractionTest, HighlightFollowsTheFocusButton) {
  BuildForm();
  Type("\t\t\t");  // to Quit
  Type(kEsc);
  // The dialog is left open so that its colours can still be read; closing would restore the old
  // screen.
  RunModal(1, DialogRunOpen);
  EXPECT_EQ(Attr(kQuitRow, kQuitCol), 127);
  EXPECT_EQ(Attr(kOkRow, kOkCol), 116);
  EXPECT_EQ(At(7).Value, -1);
  EXPECT_EQ(At(6).Value, 0);
  // While a button other than the default has the highlight, defaultButton is negative.
  EXPECT_LT(TheDialogEngine().defaultButton, 0);
  // Tab on to a check box: the default takes the highlight back.
  Type("\t");
  Type(kEsc);
  std::string result;
  // Carries on with the dialog still on the screen. Opening it again would add the window offsets
  // to positions that are already absolute.
  int action = DialogRunAgain;
  RunDialog(*items, lines, action, lastFocus, result);
  EXPECT_EQ(lastFocus, 3);
  EXPECT_EQ(Attr(kOkRow, kOkCol), 127);
  EXPECT_EQ(Attr(kQuitRow, kQuitCol), 116);
  EXPECT_EQ(At(6).Value, -1);
  Close();
}

// The press takes two polls: the first reads the Space and draws the button pressed, the second
// needs no further key and returns the button's result.
TEST_F(DialogInteractionTest, SpaceOnAButtonShowsItPressedAndFiresOnTheNextPoll) {
  BuildForm();
  Open(7);
  Type(" ");
  std::string result;
  EXPECT_EQ(Step(result), DialogStepNotable);
  EXPECT_EQ(result, " ");
  // "< Quit >" is eight cells wide, columns 30 to 37, and the pressed colour covers them all.
  for (int col = kQuitCol; col <= kQuitCol + 7; ++col) EXPECT_EQ(Attr(kQuitRow, col), 7) << col;
  int presents = host().Presents();
  int64_t pressed = machine().NowMicros();
  EXPECT_EQ(Step(result), DialogStepNotable);
  EXPECT_EQ(result, "quit");
  // The pressed look was shown, and stayed a moment, before the button acted.
  EXPECT_GT(host().Presents(), presents);
  EXPECT_GE(machine().NowMicros() - pressed, 90'000);
  // After firing, the button is back to its focus look: markers in 127, caption in 112.
  EXPECT_EQ(Attr(kQuitRow, kQuitCol), 127);
  EXPECT_EQ(Attr(kQuitRow, kQuitCol + 2), 112);
  Close();
}

// The Tab is already waiting when the button should fire. It must neither cancel the press nor
// move the focus first. No Esc is queued, so only the button can end this run.
TEST_F(DialogInteractionTest, SpaceTypedAheadOfOtherKeysStillFires) {
  BuildForm();
  Type(" \t");
  EXPECT_EQ(RunModal(7), "quit");
}

// What counts is the cell where the mouse button comes up: leaving and coming back still fires,
// while a release on another item does not, whatever kind of item it is.
TEST_F(DialogInteractionTest, MousePressFiresOnlyWhenReleasedOnTheButton) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> heldPath;  // cells the held pointer passes, after the press
    std::string result;
  } cases[] = {
      {"click", {}, "quit"},
      {"dragged off the window", {{20, 70}}, kEsc},
      {"dragged off and back", {{20, 70}, {kQuitRow, kQuitCol + 3}}, "quit"},
      {"dragged onto a plain label", {{6, 15}}, kEsc},
      {"dragged onto a text field", {{10, 44}}, kEsc},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    *items = DialogItems();
    BuildForm();
    AddTextField(8, 7, 30, 10, "");  // text row 10, columns 41 to 49
    host().Mouse(kQuitRow, kQuitCol + 2, 1);
    // Tracks the last held cell, so that the release happens where the path ended; with an empty
    // path that is the cell of the press.
    int row = kQuitRow, col = kQuitCol + 2;
    for (auto [r, cl] : c.heldPath) {
      host().Mouse(r, cl, 1);
      row = r;
      col = cl;
    }
    host().Mouse(row, col, 0);
    host().Pause(200'000);
    // Ends the runs in which no button fired, which is why those cases expect Esc as the result.
    Type(kEsc);
    EXPECT_EQ(RunModal(1), c.result) << c.name;
  }
}

// Up and Right set the box and Down and Left clear it, whatever it held before, while Space and a
// click toggle. The clearing cases therefore check the box first, or a key that did nothing would
// pass too.
TEST_F(DialogInteractionTest, CheckBoxKeysAndMouse) {
  struct Case {
    const char* name;
    std::vector<KeyStroke> keys;
    bool click;
    int value;
  } cases[] = {
      {"space toggles on the next poll", {CharKey(' ')}, false, -1},
      {"space with Tab typed ahead", {CharKey(' '), CharKey('\t')}, false, -1},
      {"up checks", {ExtendedKey(scan::kUp)}, false, -1},
      {"right checks", {ExtendedKey(scan::kRight)}, false, -1},
      {"down clears", {ExtendedKey(scan::kUp), ExtendedKey(scan::kDown)}, false, 0},
      {"left clears", {ExtendedKey(scan::kUp), ExtendedKey(scan::kLeft)}, false, 0},
      {"click toggles", {}, true, -1},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    *items = DialogItems();
    BuildForm();
    for (const KeyStroke& k : c.keys) host().Key(k);
    if (c.click) host().Click(5, 15);  // "[ ]" of Alpha at row 5, column 14
    // Leaves time for the poll that completes a Space or a click before Esc arrives.
    host().Pause(200'000);
    Type(kEsc);
    RunModal(3);
    EXPECT_EQ(At(3).Value, c.value) << c.name;
    // Beta must stay clear: with a Tab typed ahead, the toggle still belongs to the box that had
    // the focus when Space was read.
    EXPECT_EQ(At(5).Value, 0) << c.name;
  }
}

// As with a button, the first poll only shows the press, here character 15 between the brackets,
// and the second changes the value and draws the X.
TEST_F(DialogInteractionTest, CheckBoxShowsThePressMarkerWhileSpaceHolds) {
  BuildForm();
  Open(3);
  Type(" ");
  std::string result;
  Step(result);
  EXPECT_EQ(Char(5, 15), 15);
  EXPECT_EQ(Attr(5, 15), 116);  // ColourD
  Step(result);
  EXPECT_EQ(Char(5, 15), 'X');
  EXPECT_EQ(At(3).Value, -1);
  Close();
}

// Labels link to the group by item number and name one of its options, so a label can stand in for
// the mark beside it. The group starts at option 3, so that choosing 1 or 2 shows as a change and
// a single step forward already has to wrap.
class OptionDialogTest : public DialogTest {
 protected:
  // An option group of three under its labels, as in the options form.
  void BuildOptions() {
    AddWindow(1, 3, 11, 12, 50);
    AddOptionGroup(2, 3, "3,3,4,3,5,3").Value = 3;
    AddLabel(3, 3, 7, "~Normal Mouse Support", 2, 1);
    AddLabel(4, 4, 7, "~Fast Mouse", 2, 2);
    AddLabel(5, 5, 7, "N~o Mouse", 2, 3);
    AddButton(6, 10, 5, "~OK", "", true);
  }
};

TEST_F(OptionDialogTest, AltLetterOnALabelSelectsItsOptionAndTakesTheFocus) {
  BuildOptions();
  host().Key(AltKey('n'));
  Type(kEsc);
  RunModal(6, DialogRunOpen);
  EXPECT_EQ(At(2).Value, 1);
  // The focus stays on the label rather than going to the group it belongs to.
  EXPECT_EQ(lastFocus, 3);
  EXPECT_EQ(Char(5, 14), 7);  // the mark of option 1 at row 5, column 13 + 1
  // Option 3, selected at the start, has lost its mark at row 7.
  EXPECT_EQ(Char(7, 14), ' ');
  // Right then acts on the group through its label.
  Press(scan::kRight);
  Type(kEsc);
  std::string result;
  int action = DialogRunAgain;
  RunDialog(*items, lines, action, lastFocus, result);
  EXPECT_EQ(At(2).Value, 2);
  Close();
}

// From option 3, one Down wraps to 1, and three Lefts go 2, 1, 3. Down, Right and PgDn step
// forward; Up, Left and PgUp step back.
TEST_F(OptionDialogTest, ArrowsCycleThroughTheOptions) {
  struct Case {
    uint8_t scan;
    int presses;
    int value;
  } cases[] = {
      {scan::kDown, 1, 1}, {scan::kRight, 2, 2}, {scan::kPgDn, 3, 3},
      {scan::kUp, 1, 2},   {scan::kLeft, 3, 3},  {scan::kPgUp, 2, 1},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    *items = DialogItems();
    BuildOptions();
    for (int i = 0; i < c.presses; ++i) Press(c.scan);
    Type(kEsc);
    RunModal(2);
    EXPECT_EQ(At(2).Value, c.value) << int(c.scan) << " x" << c.presses;
  }
}

TEST_F(OptionDialogTest, ClickingAMarkOrALabelSelectsTheOption) {
  struct Case {
    const char* name;
    int row, col;
    int value;
  } cases[] = {
      {"mark of option 1", 5, 14, 1},
      {"left bracket of option 2", 6, 13, 2},
      {"label of option 2", 6, 19, 2},
      {"label of option 1", 5, 20, 1},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    *items = DialogItems();
    BuildOptions();
    host().Click(c.row, c.col);
    host().Pause(200'000);
    Type(kEsc);
    // The focus starts on OK, so the option can only change through the click.
    RunModal(6);
    EXPECT_EQ(At(2).Value, c.value) << c.name;
  }
}

TEST_F(DialogInteractionTest, RepeatedHotLetterCyclesThroughItsItems) {
  BuildForm();
  At(5).Caption = "~Also";  // items 3 and 5 now share A
  // Starts on a button, where a plain letter counts as a hot letter.
  Open(6);
  std::string result;
  std::vector<int> focus;
  for (int i = 0; i < 3; ++i) {
    Type("a");
    Step(result);
    focus.push_back(lastFocus);
  }
  EXPECT_EQ(focus, (std::vector<int>{3, 5, 3}));
  // Shared letters move the focus without ticking the boxes.
  EXPECT_EQ(At(3).Value, 0);
  EXPECT_EQ(At(5).Value, 0);
  Close();
}

// A letter that belongs to one check box ticks it, with or without Alt, and the dialog goes on
// until Esc. A letter that belongs to a button ends the run with that button's result, before Esc
// is needed.
TEST_F(DialogInteractionTest, HotLettersOfCheckBoxesAndButtons) {
  struct Case {
    const char* name;
    int focus;
    KeyStroke key;
    std::string result;
    int alphaValue;
  } cases[] = {
      {"plain letter on a button ticks the box", 6, CharKey('a'), kEsc, -1},
      {"Alt letter on a check box", 5, AltKey('a'), kEsc, -1},
      {"plain letter on a check box", 5, CharKey('a'), kEsc, -1},
      {"a button's letter presses it", 3, AltKey('q'), "quit", 0},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    *items = DialogItems();
    BuildForm();
    host().Key(c.key);
    Type(kEsc);
    EXPECT_EQ(RunModal(c.focus), c.result) << c.name;
    EXPECT_EQ(At(3).Value, c.alphaValue) << c.name;
  }
}

// The focus decides what the same key means. Starting from the window it settles on the text
// field, which takes the "1", and Enter then presses the default. Starting from OK, the "1"
// presses the button that carries it.
TEST_F(DialogInteractionTest, DigitTypesIntoATextFieldButIsAHotLetterOnAButton) {
  AddWindow(1, 3, 11, 12, 50);
  AddTextField(2, 2, 3, 20, "");
  AddButton(3, 10, 5, "~1st", "first");
  AddButton(4, 10, 20, "~OK", "", true);
  Type("1");
  Type(kEnter);
  EXPECT_EQ(RunModal(1), kEnter);
  EXPECT_EQ(At(2).Text.Trimmed(), "1");

  ResetDialogEngine();
  *items = DialogItems();
  AddWindow(1, 3, 11, 12, 50);
  AddTextField(2, 2, 3, 20, "");
  AddButton(3, 10, 5, "~1st", "first");
  AddButton(4, 10, 20, "~OK", "", true);
  Type("1");
  EXPECT_EQ(RunModal(4), "first");
  EXPECT_EQ(At(2).Text.Trimmed(), "");
}

TEST_F(DialogInteractionTest, AcceleratorKeyPressesItsButtonFromAnywhere) {
  BuildForm();
  // A button's result text is also a key that presses it, so Z works although the caption's hot
  // letter is Q.
  At(7).Text = "Z";
  Type("Z");
  EXPECT_EQ(RunModal(3), "Z");
  EXPECT_EQ(lastFocus, 7);
}

TEST_F(DialogInteractionTest, NestedBoxLeavesTheOuterDialogIntact) {
  BuildForm();
  Open(1);
  Type("\t");
  std::string result;
  Step(result);  // the focus passes Alpha on to Beta
  Step(result);
  ASSERT_EQ(lastFocus, 5);
  // Taken with the outer dialog drawn and Beta in focus; the screen must match it cell for cell
  // once the box has gone.
  std::vector<uint16_t> outerScreen = Screen();
  int rowOffset = TheDialogEngine().Current().rowOffset;
  int spots = TheDialogEngine().Current().hotSpots.Count();

  // The box shares the outer dialog's arrays, as the shell's one pair is shared: it is described
  // at level 2 and leaves level 1 alone.
  DialogLevelItems outerItems = (*items)[1];
  int answer = 0, level = 0, action = 0, focus = 0;
  std::string question = "Really?";
  // Queued first, because YesNoBox does not return until it is answered.
  Type("y");
  YesNoBox(answer, *items, lines, "Question", question, result, level, action, focus);
  EXPECT_EQ(answer, -1);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(DialogLevelOpen(), 1);
  EXPECT_EQ(Screen(), outerScreen);
  // Current() is the outer level again, so its offset and number of hot spots must be the ones
  // noted before the box opened.
  EXPECT_EQ(TheDialogEngine().Current().rowOffset, rowOffset);
  EXPECT_EQ(TheDialogEngine().Current().hotSpots.Count(), spots);
  EXPECT_EQ(lastFocus, 5);
  for (int n = 1; n <= 7; ++n)
    EXPECT_EQ(std::memcmp(&(*items)[1][n], &outerItems[n], sizeof(DialogItem)), 0) << n;

  // The outer dialog goes on: its own Enter button, its own hot spots.
  Type(kEnter);
  // Enter on Beta presses the default, OK. In polled use a result does not close the dialog, so
  // the steps below can go on.
  Step(result);
  EXPECT_EQ(result, kEnter);
  EXPECT_EQ(lastFocus, 6);
  host().Click(kQuitRow, kQuitCol + 2);
  // A click needs several polls for its press, release and firing, so this steps until the result
  // shows, five times at most.
  for (int poll = 0; poll < 5 && result != "quit"; ++poll) Step(result);
  EXPECT_EQ(result, "quit");
  Close();
  EXPECT_EQ(DialogLevelOpen(), 0);
}

// The 0.5 and 0.8 second cases lie on either side of the limit of 0.7. A second click on row 7 is
// quick enough but hits another line, so it does not count as a double click.
TEST_F(DialogInteractionTest, DoubleClickNeedsTwoPressesOnOneCellWithinSevenTenths) {
  struct Case {
    const char* name;
    int64_t gapMicros;
    int secondRow;
    std::string result;
  } cases[] = {
      {"at once", 0, 6, "chosen"},
      {"half a second apart", 500'000, 6, "chosen"},
      {"0.8 seconds apart", 800'000, 6, kEsc},
      {"on another line", 0, 7, kEsc},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    *items = DialogItems();
    AddWindow(1, 3, 11, 12, 50);
    DialogItem& list = At(2);
    list.Kind = ItemListBox;
    list.Row = 3;
    list.Col = 3;
    list.Height = 5;
    list.Width = 1;
    list.MaxLength = 20;
    // Extra and LastLine are the first and last indexes shown from lines, here 1 to 5.
    list.Extra = 1;
    list.LastLine = 5;
    list.Value = 1;
    list.Colour = 112;
    list.ColourA = 112;
    list.ColourC = 31;
    // The result a double click on a line returns.
    list.Text = "chosen";
    for (int i = 1; i <= 5; ++i) lines[i] = "line " + std::to_string(i);
    AddButton(3, 10, 5, "~OK", "", true);
    // The list's lines start at row 6, column 14.
    host().Click(6, 16);
    if (c.gapMicros > 0) host().Pause(c.gapMicros);
    host().Click(c.secondRow, 16);
    host().Pause(1'000'000);
    Type(kEsc);
    EXPECT_EQ(RunModal(3), c.result) << c.name;
  }
}

// The run starts on OK, so "Ada" reaches the field only if the label has passed the focus on.
// Unlike a label of an option group, this one does not keep the focus itself.
TEST_F(DialogInteractionTest, LabelHandsTheFocusToItsTarget) {
  AddWindow(1, 3, 11, 12, 50);
  AddLabel(2, 2, 3, "~Name:", 3);
  AddTextField(3, 2, 10, 20, "");
  AddButton(4, 10, 5, "~OK", "", true);
  struct Case {
    const char* name;
    bool click;
  } cases[] = {{"Alt+letter", false}, {"click", true}};
  for (const Case& c : cases) {
    ResetDialogEngine();
    // The items are built once, outside the loop, and the first run made their positions absolute;
    // putting the relative ones back lets the second run open in the same place.
    At(2).Row = 2, At(2).Col = 3, At(3).Row = 2, At(3).Col = 10, At(4).Row = 10, At(4).Col = 5;
    At(3).Text = "";
    if (c.click)
      host().Click(4, 14);  // "Name:" at row 4, column 13
    else
      host().Key(AltKey('n'));
    // Lets the click or key move the focus before the typing starts.
    host().Pause(100'000);
    Type("Ada\r");
    EXPECT_EQ(RunModal(4), kEnter) << c.name;
    EXPECT_EQ(At(3).Text.Trimmed(), "Ada") << c.name;
  }
}

TEST_F(DialogInteractionTest, RedrawShowsChangedValuesAndOtherActionsBeep) {
  BuildForm();
  Open(1);
  At(3).Value = -1;
  std::string result;
  int action = DialogRedraw;
  RunDialog(*items, lines, action, lastFocus, result);
  // A redraw hands back DialogRunAgain, the action that continues an open dialog.
  EXPECT_EQ(action, DialogRunAgain);
  EXPECT_EQ(Char(5, 15), 'X');

  action = 9;
  RunDialog(*items, lines, action, lastFocus, result);
  // An unknown action comes back unchanged, with one beep as the only sign of refusal.
  EXPECT_EQ(action, 9);
  EXPECT_EQ(host().Tunes().size(), 1u);

  // Two levels are open at most: a third opening is refused the same way, and so is any action
  // on a dialog when none is open.
  auto second = std::make_unique<DialogItems>();
  (*second)[2] = (*items)[1];
  int focus = 1;
  action = DialogOpen;
  RunDialog(*second, lines, action, focus, result);
  ASSERT_EQ(DialogLevelOpen(), 2);
  (*second)[2] = DialogItems()[1];
  action = DialogOpen;
  RunDialog(*second, lines, action, focus, result);
  // A refused opening keeps its action and leaves both open levels as they were.
  EXPECT_EQ(action, DialogOpen);
  EXPECT_EQ(DialogLevelOpen(), 2);
  EXPECT_EQ(host().Tunes().size(), 2u);
  // The inner level has to close first, through its own array; Close then ends the outer one.
  action = DialogClose;
  RunDialog(*second, lines, action, focus, result);
  Close();
  for (int refused : {DialogStep, DialogClose, DialogRedraw, DialogRunAgain}) {
    action = refused;
    RunDialog(*items, lines, action, lastFocus, result);
    EXPECT_EQ(action, refused);
  }
  // One beep for action 9, one for the third opening and four from the loop make six; the
  // successful calls add none.
  EXPECT_EQ(host().Tunes().size(), 6u);
}

}  // namespace
}  // namespace velmora
