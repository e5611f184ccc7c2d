// Messages for standard error before the screen is taken over, wrapped to the terminal.
#include "platform/terminal/message_lines.h"

namespace velmora {

std::string WrapAtBlanks(std::string_view text, int width) {
  std::string out;
  std::string line;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    if (!line.empty() && int(line.size() + 1 + word.size()) > width) {
      out += line + '\n';
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    pos = end;
  }
  if (!line.empty() || out.empty()) out += line + '\n';
  return out;
}

}  // namespace velmora
