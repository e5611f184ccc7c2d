// Messages for standard error before the screen is taken over, wrapped to the terminal.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The text in lines of at most width characters, each ending in a newline, broken only at
// blanks (a word longer than a line stays whole). The blanks at a break are dropped.
std::string WrapAtBlanks(std::string_view text, int width);

}  // namespace velmora
