// Fuzz target: terminal input bytes give the same events whole or cut into pieces.
#include <cstdlib>
#include <deque>

#include "platform/terminal/input_decoder.h"

namespace {

bool Same(const velmora::InputEvent& a, const velmora::InputEvent& b) {
  if (a.kind != b.kind) return false;
  return a.kind == velmora::InputEvent::Kind::Key ? a.key == b.key : a.mouse == b.mouse;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte chooses the locale and the cut points; the rest is what the terminal sent.
  const bool utf8 = data[0] & 1;
  const unsigned step = (data[0] >> 1) % 7 + 1;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const size_t n = size - 1;

  velmora::InputDecoder whole(utf8), pieces(utf8);
  std::deque<velmora::InputEvent> a, b;
  whole.Feed(bytes, n, a);
  whole.Flush(a);
  for (size_t at = 0; at < n; at += step) pieces.Feed(bytes + at, std::min<size_t>(step, n - at), b);
  pieces.Flush(b);

  if (a.size() != b.size()) std::abort();
  for (size_t i = 0; i < a.size(); ++i)
    if (!Same(a[i], b[i])) std::abort();
  return 0;
}
