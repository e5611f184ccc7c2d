// The message, Yes/No and input boxes: geometry, colours, answers, hidden input, the fatal stop.
#include "dialogic/standard_boxes.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/screen.h"
#include "dialog_fixture.h"
#include "platform/program_end.h"

namespace velmora {
namespace {

// Opens the ready-made boxes and checks their layout, their answers and the screen they leave
// behind. A box call returns only once the box is answered or refused, so keys, clicks and
// WhenIdle() callbacks are queued before it. The callbacks look at the open box and then send the
// key that closes it. Loops that open several boxes reset the dialog engine before each one.
class StandardBoxesTest : public DialogTest {};

// The text is padded to 7 + 9 + 7 = 23 characters. A box 33 wide is centred at column (80 - 33) /
// 2 + 1 = 24, and 9 rows high it starts at (25 - 9) / 2 + 1 = 9.
TEST_F(StandardBoxesTest, MessageBoxGeometryAndColours) {
  const std::string title(20, 'T');
  std::vector<uint16_t> before = Screen();
  host().WhenIdle([&] {
    // Shorter than the title + 1: 7 blanks each side, f = 24, W = 33, OK at relative column 14.
    EXPECT_EQ(At(1).Width, 33);
    EXPECT_EQ(At(1).Col, 24);
    EXPECT_EQ(At(1).Row, 9);
    EXPECT_EQ(At(3).Col, 24 - 1 + 14);
    EXPECT_EQ(Text(16, 37, 6), "< OK >");
    EXPECT_EQ(Attr(16, 37), 127);  // the default button's highlight
    EXPECT_EQ(Text(12, 29, 23), std::string(7, ' ') + "Disk full" + std::string(7, ' '));
    EXPECT_EQ(Text(9, 29, 22), " " + title + " ");
    EXPECT_EQ(Attr(9, 30), 113);
    // The box covers rows 9 to 17 and columns 24 to 56, so this cell lies diagonally outside its
    // bottom right corner.
    EXPECT_EQ(Attr(18, 57), 8);  // shadow
    host().Keys(kEnter);
  });
  std::string result;
  MessageBox(title, "Disk full", result, *items, lines);
  EXPECT_EQ(result, kEnter);
  // Closing must bring back each cell, shadow included, and free the dialog level.
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(DialogLevelOpen(), 0);
}

// The row follows the text mode, which has to be set before the box opens. The column is taken
// from the item, since only the row is of interest here.
TEST_F(StandardBoxesTest, BoxesCentreInTheScreensRows) {
  SetTextMode(50);
  host().WhenIdle([&] {
    EXPECT_EQ(At(1).Row, 21);  // (50 - 9) / 2 + 1
    EXPECT_EQ(Char(21, At(1).Col), 0xDA);
    host().Keys(kEnter);
  });
  std::string result;
  MessageBox("Note", "Fifty rows", result, *items, lines);
  EXPECT_EQ(result, kEnter);
}

// The hot letter works in lower case, with or without Alt, and gives the same result as Enter. Esc
// is told apart by its own result.
TEST_F(StandardBoxesTest, MessageBoxEndsOnEnterEscAndItsHotLetter) {
  struct Case {
    const char* name;
    KeyStroke key;
    std::string result;
  } cases[] = {
      {"Enter", CharKey('\r'), kEnter},
      {"Esc", CharKey(27), kEsc},
      {"O", CharKey('o'), kEnter},
      {"Alt+O", AltKey('o'), kEnter},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    host().Key(c.key);
    std::string result;
    MessageBox("Note", "Saved.", result, *items, lines);
    EXPECT_EQ(result, c.result) << c.name;
  }
}

// The box starts at (80 - 20) / 2 + 1 = 31, so the button begins at 38 and the click at column 40
// hits the letter O.
TEST_F(StandardBoxesTest, MessageBoxClickOnOk) {
  // "Saved." is not shorter than "Note" + 1: two blanks each side, f = 11, W = 20, OK at 8.
  host().Click(16, 38 + 2);  // "<" at 31 - 1 + 8
  std::string result;
  MessageBox("Note", "Saved.", result, *items, lines);
  EXPECT_EQ(result, kEnter);
}

// The buttons keep their place on the screen whatever the width: a box of 42 starts at column 20
// and one of 80 at column 1, and both put Yes at 30 and No at 45.
TEST_F(StandardBoxesTest, YesNoBoxGeometry) {
  struct Case {
    int length;
    int width;
    int yesCol, noCol;  // relative
  } cases[] = {
      {10, 42, 11, 26},
      {66, 80, 30, 45},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    std::string question(c.length, 'q');
    // action starts at 9 and level at 0 so that the checks for 0 and 1 show that the box has set
    // them.
    int answer = 0, level = 0, action = 9, focus = 0;
    std::string result;
    host().WhenIdle([&] {
      EXPECT_EQ(At(1).Width, c.width) << c.length;
      EXPECT_EQ(At(1).Col, (80 - c.width) / 2 + 1) << c.length;
      // At() gives screen columns; this turns them back into columns relative to the box, counted
      // from 1.
      EXPECT_EQ(At(3).Col - At(1).Col + 1, c.yesCol) << c.length;
      EXPECT_EQ(At(4).Col - At(1).Col + 1, c.noCol) << c.length;
      EXPECT_EQ(Text(16, At(3).Col, 7), "< Yes >");
      EXPECT_EQ(Text(16, At(4).Col, 6), "< No >");
      host().Keys(kEnter);
    });
    YesNoBox(answer, *items, lines, "Title", question, result, level, action, focus);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(action, 0);
    // The box empties the caller's question, so a caller that asks again must fill it in anew.
    EXPECT_EQ(question, "");
  }
}

// Yes is -1 with the result of Enter, and No is 0 with that of Esc, whichever key was used. Enter
// on the question itself counts as Yes, the default.
TEST_F(StandardBoxesTest, YesNoBoxAnswers) {
  struct Case {
    const char* name;
    std::vector<KeyStroke> keys;
    int answer;
    std::string result;
  } cases[] = {
      {"Enter", {CharKey('\r')}, -1, kEnter},
      {"Esc", {CharKey(27)}, 0, kEsc},
      {"N", {CharKey('n')}, 0, kEsc},
      {"Alt+Y", {AltKey('y')}, -1, kEnter},
      {"Tab to No, Enter", {CharKey('\t'), CharKey('\r')}, 0, kEsc},
      {"Tab past No to the question, Enter",
       {CharKey('\t'), CharKey('\t'), CharKey('\r')},
       -1,
       kEnter},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    for (const KeyStroke& k : c.keys) host().Key(k);
    std::string question = "Delete the file?", result;
    // 7 is neither answer, so a box that left the variable alone would fail the check.
    int answer = 7, level = 0, action = 0, focus = 0;
    YesNoBox(answer, *items, lines, "Confirm", question, result, level, action, focus);
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
}

// An empty question ends the program through a ProgramEnd exception, after one tune of a single
// 100 Hz tone and a message on the screen. If the call returns normally, FAIL() reports it.
TEST_F(StandardBoxesTest, YesNoBoxWithoutAQuestionStopsTheProgram) {
  std::string question, result;
  int answer = 0, level = 0, action = 0, focus = 0;
  try {
    YesNoBox(answer, *items, lines, "Title", question, result, level, action, focus);
    FAIL() << "the box opened";
  } catch (const ProgramEnd& end) {
    EXPECT_NE(end.exitCode, 0);
  }
  ASSERT_EQ(host().Tunes().size(), 1u);
  EXPECT_EQ(host().Tunes()[0].hz, std::vector<int>{100});
  bool shown = false;
  for (int row = 1; row <= 25; ++row)
    shown = shown || Row(row).find("Fatal error: Text has no width...") != std::string::npos;
  EXPECT_TRUE(shown);
}

// A separate item array keeps both levels open while the boxes are given the fixture's own items.
// Each box then has no level left: it must return as if cancelled, sound one tune and leave the
// screen as it was.
TEST_F(StandardBoxesTest, WithBothLevelsInUseTheBoxesAreRefusedAsCancelled) {
  auto outer = std::make_unique<DialogItems>();
  for (int level = 1; level <= 2; ++level) {
    DialogItem& w = (*outer)[level][1];
    w.Kind = ItemWindow, w.Row = 2 + level, w.Col = 5, w.Height = 5, w.Width = 20, w.Style = 1;
    DialogItem& b = (*outer)[level][2];
    b.Kind = ItemButton, b.Row = 3, b.Col = 3, b.Caption = "~OK";
    int action = DialogOpen, focus = 2;
    std::string result;
    RunDialog(*outer, lines, action, focus, result);
  }
  ASSERT_EQ(DialogLevelOpen(), 2);
  std::vector<uint16_t> screen = Screen();

  std::string result, question = "Sure?", key, text;
  MessageBox("Note", "Full", result, *items, lines);
  EXPECT_EQ(result, kEsc);
  // Starts as Yes, so the 0 checked below can only come from the refusal.
  int answer = -1, level = 0, action = 0, focus = 0;
  YesNoBox(answer, *items, lines, "Note", question, result, level, action, focus);
  EXPECT_EQ(answer, 0);
  InputBox(key, "Name:", " kept ", text, 20, *items, lines, false);
  EXPECT_EQ(key, kEsc);
  // Even when refused, the input box hands back the initial text, trimmed.
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(host().Tunes().size(), 3u);
  EXPECT_EQ(Screen(), screen);
}

// The initial text is selected on entry, so the first key, here a blank, replaces "old". The
// blanks round the name are trimmed from the returned text.
TEST_F(StandardBoxesTest, InputBoxReturnsTheTrimmedLine) {
  host().WhenIdle([&] {
    EXPECT_EQ(Text(10, 13, 12), "Your name:  ");  // the prompt label at relative (2, 3)
    EXPECT_EQ(Text(15, 29, 6), "< OK >");
    EXPECT_EQ(Text(15, 45, 10), "< Cancel >");
    host().Keys("  Ada  \r");
  });
  std::string key, text;
  InputBox(key, "Your name:", "old", text, 40, *items, lines, false);
  EXPECT_EQ(key, kEnter);
  EXPECT_EQ(text, "Ada");
}

// The first callback checks the initial text and types; the second, queued from inside it, runs
// after the typing and checks the whole width of the field. Columns 13 to 20 cover the seven
// letters of "initial" and the cell behind them.
TEST_F(StandardBoxesTest, HiddenInputShowsNothingAndStillReturnsTheText) {
  std::vector<uint16_t> before = Screen();
  host().WhenIdle([&] {
    // Initial text, selected on entry: hidden as well.
    for (int col = 13; col <= 20; ++col) EXPECT_EQ(Attr(12, col), 51) << col;
    host().Keys("secret");
    host().WhenIdle([&] {
      for (int col = 13; col <= 68; ++col) EXPECT_EQ(Attr(12, col), 51) << col;
      host().Keys(kEnter);
    });
  });
  std::string key, text;
  InputBox(key, "Password:", "initial", text, 20, *items, lines, true);
  EXPECT_EQ(key, kEnter);
  EXPECT_EQ(text, "secret");
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(At(2).Text.Trimmed(), "") << "the secret stays in the description array";

  ResetDialogEngine();
  host().Keys("abc");
  host().Pause(100'000);
  host().Keys(kEsc);
  // Esc is reported as the key, yet the text typed so far is still returned.
  InputBox(key, "Password:", "", text, 20, *items, lines, true);
  EXPECT_EQ(key, kEsc);
  EXPECT_EQ(text, "abc");
}

TEST_F(StandardBoxesTest, HiddenInputIsNowhereInVideoMemoryOnAnyAdapter) {
  // Characters that neither the box nor the patterned screen holds.
  const std::string preset = "zq", typed = "jx9$";
  // The low byte of a video word is its character; the attribute in the high byte is ignored.
  auto holdsAny = [](const std::string& chars) {
    for (int i = 0; i < kVideoWords; ++i)
      if (chars.find(char(TheMachine().VideoWord(i) & 0xFF)) != std::string::npos) return true;
    return false;
  };
  for (Adapter adapter : {Adapter::Mda, Adapter::Hercules, Adapter::Cga, Adapter::EgaMono,
                          Adapter::Ega, Adapter::VgaMono, Adapter::Vga, Adapter::Mcga}) {
    TearDown();
    Reset(adapter);
    ResetDialogEngine();
    items = std::make_unique<DialogItems>();
    ASSERT_FALSE(holdsAny(preset + typed));
    // One key at a time, each looked at before the next: the screen never holds a typed
    // character, and the cursor steps on as it does with visible text.
    int firstCol = 0;
    // Checks the state after n keys, sends the next key and queues itself for the following idle
    // moment, until all four are typed and Enter ends the box. The callbacks hold a reference to
    // this function, so it has to outlive the InputBox() call.
    std::function<void(size_t)> typeFrom = [&](size_t n) {
      EXPECT_FALSE(holdsAny(preset + typed)) << n << " typed, adapter " << int(adapter);
      if (n == 0) firstCol = CursorCol() - int(preset.size());
      // Before any key the cursor stands behind the two preset characters. The first key replaces
      // them, so from then on the offset is the number of keys typed: 2, 1, 2, 3, 4.
      EXPECT_EQ(CursorCol(), firstCol + int(n == 0 ? preset.size() : n)) << n << " typed";
      if (n == typed.size()) {
        host().Keys(kEnter);
        return;
      }
      host().Keys(typed.substr(n, 1));
      host().WhenIdle([&typeFrom, n] { typeFrom(n + 1); });
    };
    host().WhenIdle([&] { typeFrom(0); });
    std::string key, text;
    InputBox(key, "Password:", preset, text, 20, *items, lines, true);
    EXPECT_EQ(key, kEnter);
    EXPECT_EQ(text, typed) << "adapter " << int(adapter);
  }
}

}  // namespace
}  // namespace velmora
