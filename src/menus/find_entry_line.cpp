// The line search the loader and GoBatch share.
#include "menus/find_entry_line.h"

#include "console/text_utils.h"

namespace velmora {

// Tests the lines from start on and turns count from a claimed size into a distance: start 3 with
// a hit at index 5 gives 2.
void FindEntryLine(const std::vector<std::string>& lines, int start, int& count, const std::string& pattern) {
  const int highest = int(lines.size()) - 1;
  if (highest < count || count < 0 || pattern.empty() || start < 0) {
    count = -1;
    return;
  }
  for (int i = start; i <= highest; ++i) {
    if (InstrWildNoCase(1, lines[size_t(i)], pattern) > 0) {
      count = i - start;
      return;
    }
  }
  count = -1;
}

}  // namespace velmora
