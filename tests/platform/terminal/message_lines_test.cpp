// Messages wrapped for the terminal: breaks only at blanks.
#include "platform/terminal/message_lines.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Checks WrapAtBlanks against a table of text, width and expected lines. Width 7 just holds "one
// two", a word longer than the width stands uncut on its own line, and empty text still gives one
// newline.
TEST(WrapAtBlanks, BreaksOnlyBetweenWords) {
  struct Case {
    const char* text;
    int width;
    const char* lines;
  } cases[] = {
      {"short", 80, "short\n"},
      {"one two three", 7, "one two\nthree\n"},
      {"one two three", 8, "one two\nthree\n"},
      {"exactly ten", 11, "exactly ten\n"},
      {"a longwordthatdoesnotfit b", 10, "a\nlongwordthatdoesnotfit\nb\n"},
      {"  blanks   between  ", 9, "blanks\nbetween\n"},
      {"", 80, "\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WrapAtBlanks(c.text, c.width), c.lines) << '"' << c.text << "\" at " << c.width;
}

}  // namespace
}  // namespace velmora
