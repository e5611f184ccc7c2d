// Terminal input bytes to keystrokes and mouse reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/backend.h"

namespace velmora {

class InputDecoder {
 public:
  // Feeds bytes read from the terminal; complete events are appended to out.
  void Feed(const char* data, size_t size, std::deque<InputEvent>& out);
  // No more bytes came for the Esc delay: a lone Esc (or a cut-off sequence) is delivered.
  void Flush(std::deque<InputEvent>& out);
  // An incomplete sequence is waiting for more bytes (the caller then waits only the Esc delay).
  bool Pending() const;
};

}  // namespace velmora
