// Small shell helpers: a text justified in a field, and whether the display is monochrome.
#include "runwide/shell_strings.h"

#include <algorithm>

#include "console/screen.h"

namespace velmora {

namespace {

constexpr int kMda = 1;
constexpr int kHercules = 2;

}  // namespace

void JustifyText(std::string& text, int width, int mode, int fill) {
  size_t begin = text.find_first_not_of(' ');
  // Text that is empty or all blanks comes back empty, not padded to width.
  if (begin == std::string::npos) {
    text.clear();
    return;
  }
  text = text.substr(begin, text.find_last_not_of(' ') - begin + 1);
  // A negative width counts as 0; converted to size_t in the resize below, it would become a huge
  // length.
  width = std::max(width, 0);
  if (int(text.size()) >= width) {
    text.resize(size_t(width));
    return;
  }
  const size_t d = size_t(width) - text.size();
  const char c = char(fill);
  switch (mode) {
    case kJustifyLeft:
      text.append(d, c);
      break;
    case kJustifyRight:
      text.insert(0, d, c);
      break;
    case kJustifyCentre:
      // An odd d puts the extra fill behind: "abcd" in width 7 has d = 3, so one in front and two
      // behind.
      text = std::string(d / 2, c) + text + std::string(d - d / 2, c);
      break;
    default:
      break;
  }
}

bool IsMono() {
  // Asked anew on each call; no answer is kept here.
  int adapter = DetectAdapter();
  return adapter == kMda || adapter == kHercules;
}

}  // namespace velmora
