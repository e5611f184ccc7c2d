/*
 * Runs one table of searches over a small array of menu lines. The count passed in limits the
 * search and comes back as the result.
 */
#include "menus/find_entry_line.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(FindEntryLine, FindsTheFirstLineHoldingThePatternInAnyCase) {
  const std::vector<std::string> raw{"", "DEF", "%Files", "%Edit a letter", "+EDIT %1", "%edit files"};
  struct Case {
    const char* name;
    int start;
    int count;
    const char* pattern;
    // Offset from start, not an index: "%Edit a letter" is raw[3], so start 1 gives 2.
    int expected;
  } cases[] = {
      {"exact", 1, 5, "%Edit a letter", 2},
      {"case folded", 1, 5, "%EDIT A", 2},
      {"search goes on from start", 4, 5, "%Edit", 1},
      {"question mark is any one character", 1, 5, "%F?les", 1},
      {"no match", 1, 5, "%Print", -1},
      {"count beyond the array", 1, 6, "DEF", -1},
      {"negative count", 1, -1, "DEF", -1},
      {"empty pattern", 1, 5, "", -1},
  };
  for (const Case& c : cases) {
    int count = c.count;
    FindEntryLine(raw, c.start, count, c.pattern);
    EXPECT_EQ(count, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace velmora
