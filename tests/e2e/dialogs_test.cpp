// velmora-dialogs in a pseudo-terminal: every standard box and the full dialog, keys and mouse.
#include <gtest/gtest.h>

#include <string>

#include "harness/pty_session.h"

namespace velmora::e2e {
namespace {

const std::string kDialogs = std::string(VELMORA_BIN_DIR) + "/velmora-dialogs";

bool RowHas(const PtySession& s, int row, const std::string& text) {
  return s.Row(row).find(text) != std::string::npos;
}

TEST(Dialogs, EveryBoxAndEveryKindOfElement) {
  PtySession s({kDialogs});
  ASSERT_TRUE(s.WaitForText("A message box: Enter or Esc closes it.")) << s.Dump();
  ASSERT_TRUE(s.WaitForText("< OK >")) << s.Dump();
  s.Send("\r");

  ASSERT_TRUE(s.WaitForText("Go on to the input boxes?")) << s.Dump();
  ASSERT_TRUE(s.WaitForText("< Yes >")) << s.Dump();
  s.Send("y");

  ASSERT_TRUE(s.WaitForText("Type a line of text:")) << s.Dump();
  s.Send("Hello world");
  ASSERT_TRUE(s.WaitForText("Hello world")) << s.Dump();
  s.Send("\r");

  // The password box: what is typed has the colour of its background.
  ASSERT_TRUE(s.WaitForText("Type a password (it does not show):")) << s.Dump();
  s.Send("secret");
  ASSERT_TRUE(s.Settle()) << s.Dump();
  for (int col = 13; col <= 18; ++col) {
    ScreenCell cell = s.Cell(12, col);
    EXPECT_EQ(cell.fg, cell.bg) << col << "\n" << s.Dump();
  }
  s.Send("\r");

  // The form: 70 x 21 centred, offsets 2 and 5. Focus starts on the Name field.
  ASSERT_TRUE(s.WaitForText("Every kind of element")) << s.Dump();
  ASSERT_TRUE(s.WaitForText("< OK >")) << s.Dump();
  EXPECT_TRUE(RowHas(s, 5, "Name")) << s.Dump();
  EXPECT_TRUE(RowHas(s, 5, "Black")) << s.Dump();
  EXPECT_TRUE(RowHas(s, 11, " Options ")) << s.Dump();
  EXPECT_TRUE(RowHas(s, 18, "Line 1")) << s.Dump();
  // Colours as xterm shows them: the default button's markers white on grey, the shadow dark
  // grey on black, the name field white on blue.
  ScreenCell marker = s.Cell(18, 59), shadow = s.Cell(10, 77), field = s.Cell(5, 30);
  EXPECT_EQ(marker.text, "<") << s.Dump();
  EXPECT_EQ(marker.fg, 15);
  EXPECT_EQ(marker.bg, 7);
  EXPECT_EQ(shadow.fg, 8);
  EXPECT_EQ(shadow.bg, 0);
  EXPECT_EQ(field.fg, 15);
  EXPECT_EQ(field.bg, 4);
  s.Send("Ada");
  ASSERT_TRUE(s.WaitUntil([&] { return s.Cell(5, 18).text + s.Cell(5, 20).text == "Aa"; }))
      << s.Dump();

  // Tab to the colour field, Tab to its pick list, two lines down: the field follows.
  s.Send("\t\t");
  ASSERT_TRUE(s.Settle()) << s.Dump();
  s.Send("\x1bOB\x1bOB");
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(8).find("Green") != std::string::npos; })) << s.Dump();

  // Tab past the group box to Sound, Space ticks it.
  s.Send("\t");
  ASSERT_TRUE(s.Settle()) << s.Dump();
  s.Send(" ");
  ASSERT_TRUE(s.WaitUntil([&] { return s.Cell(12, 11).text == "X"; })) << s.Dump();

  // Pick the first speed by clicking its label.
  s.Click(12, 35);
  ASSERT_TRUE(s.WaitUntil([&] { return s.Cell(12, 31).text == "\u2022"; })) << s.Dump();
  EXPECT_EQ(s.Cell(13, 31).text, " ") << s.Dump();

  // Scroll the three-column list with its right arrow: a column per click.
  for (int click = 0; click < 3; ++click) {
    s.Click(21, 51);
    ASSERT_TRUE(s.Settle()) << s.Dump();
  }
  ASSERT_TRUE(s.WaitUntil([&] { return RowHas(s, 18, "Line 10"); })) << s.Dump();
  EXPECT_EQ(s.Cell(18, 10).text + s.Cell(18, 15).text, "L4") << s.Dump();
  EXPECT_FALSE(RowHas(s, 18, "Line 1 ")) << s.Dump();

  s.Click(18, 61);  // OK
  ASSERT_TRUE(s.WaitForExit()) << s.Dump();
  EXPECT_EQ(s.ExitStatus(), 0);
  const std::string expected[] = {
      "message box: Enter",
      "yes/no box: Yes",
      "input box: Enter \"Hello world\"",
      "password box: Enter, 6 characters",
      "form: Enter",
      "name: \"Ada\"",
      "colour: \"Green\"",
      "sound: on",
      "animation: off",
      "speed: Slow",
      "colour list: 3",
      "line list: 10",
  };
  for (const std::string& line : expected)
    EXPECT_NE(s.Dump().find(line), std::string::npos) << line << "\n" << s.Dump();
}

TEST(Dialogs, APasswordNeverReachesTheTerminalsCells) {
  // The issue's case: a monochrome screen, where colour hides nothing, and colour, where the
  // characters would still sit in the cells for anything that reads the screen.
  for (const char* adapter : {"MDA", "VGAMONO", "VGA"}) {
    SessionOptions options;
    options.env["VELMADAPTER"] = adapter;
    PtySession s({kDialogs}, options);
    ASSERT_TRUE(s.WaitForText("A message box: Enter or Esc closes it.")) << s.Dump();
    s.Send("\r");
    ASSERT_TRUE(s.WaitForText("< Yes >")) << s.Dump();
    s.Send("y");
    ASSERT_TRUE(s.WaitForText("Type a line of text:")) << s.Dump();
    s.Send("\r");
    ASSERT_TRUE(s.WaitForText("Type a password (it does not show):")) << s.Dump();
    s.Send("Q7$@");
    ASSERT_TRUE(s.Settle()) << s.Dump();
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(s.Row(row).find_first_of("Q7$@"), std::string::npos)
          << adapter << ", row " << row << "\n" << s.Dump();
    EXPECT_EQ(s.CursorCol(), 17) << adapter << "\n" << s.Dump();  // four cells on from 13
  }
}

TEST(Dialogs, EscapeAnswersEveryBoxAndCancelsTheForm) {
  PtySession s({kDialogs});
  ASSERT_TRUE(s.WaitForText("A message box: Enter or Esc closes it.")) << s.Dump();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForText("Go on to the input boxes?")) << s.Dump();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForText("Type a line of text:")) << s.Dump();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForText("Type a password")) << s.Dump();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForText("Every kind of element")) << s.Dump();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForExit()) << s.Dump();
  EXPECT_EQ(s.ExitStatus(), 0);
  for (const char* line : {"message box: Esc", "yes/no box: No", "input box: Esc \"\"",
                           "password box: Esc, 0 characters", "form: Esc", "speed: Medium"})
    EXPECT_NE(s.Dump().find(line), std::string::npos) << line << "\n" << s.Dump();
}

}  // namespace
}  // namespace velmora::e2e
