// The line search the loader and GoBatch share: the next line of Raw that holds a pattern.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// Scans lines[start..] for the first line that contains pattern, without regard to case and with
// "?" matching any one character. count is the number of lines the caller believes the array
// holds; it comes back as the match's offset from start, or -1 when nothing matches, the array's
// highest index is below count, count is negative or the pattern is empty.
void FindEntryLine(const std::vector<std::string>& lines, int start, int& count, const std::string& pattern);

}  // namespace velmora
