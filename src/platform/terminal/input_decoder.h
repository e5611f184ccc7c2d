// Terminal input bytes to keystrokes and mouse reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/backend.h"

namespace velmora {

// Decodes what xterm, tmux, the Linux console, PuTTY and rxvt send: characters (UTF-8 or 8-bit),
// control keys, CSI and SS3 key sequences with xterm modifier parameters, Esc-prefixed and meta
// (8th bit) Alt keys, and SGR, X10 and urxvt mouse reports. Keys become BIOS pairs with the
// modifier bits the terminal reported; unknown or malformed sequences are swallowed whole.
class InputDecoder {
 public:
  // Valid UTF-8 is read as the character in every locale. utf8: the locale is UTF-8, so a byte
  // that starts no valid sequence is noise; otherwise it is a meta (Alt) key.
  explicit InputDecoder(bool utf8 = true) : utf8_(utf8) {}
  void SetUtf8(bool utf8) { utf8_ = utf8; }

  // Feeds bytes read from the terminal; complete events are appended to out. A sequence may be
  // cut anywhere across calls.
  void Feed(const char* data, size_t size, std::deque<InputEvent>& out);
  // No more bytes came for the Esc delay: a lone Esc is delivered as the Esc key, "Esc [" and
  // "Esc O" as Alt+[ and Alt+O, any other cut-off sequence is dropped.
  void Flush(std::deque<InputEvent>& out);
  // An incomplete sequence is waiting for more bytes (the caller then waits only the Esc delay).
  bool Pending() const { return !pending_.empty(); }

 private:
  // Decodes one event (or one swallowed sequence) at the front of pending_ and returns the
  // bytes it used; 0 when the bytes there are only the start of something and more may come.
  size_t DecodeOne(std::string_view in, bool flushing, std::deque<InputEvent>& out);
  size_t DecodeChar(std::string_view in, size_t at, uint8_t mods, bool flushing,
                    std::deque<InputEvent>& out);
  size_t DecodeCsi(std::string_view in, size_t at, uint8_t mods, bool flushing,
                   std::deque<InputEvent>& out);
  size_t DecodeSs3(std::string_view in, size_t at, uint8_t mods, bool flushing,
                   std::deque<InputEvent>& out);
  void Drain(bool flushing, std::deque<InputEvent>& out);
  void Mouse(int code, int col, int row, bool release, std::deque<InputEvent>& out);

  std::string pending_;
  bool utf8_;
  bool discarding_ = false;  // inside an over-long sequence: dropping bytes up to its end
  uint8_t buttons_ = 0;      // mouse buttons held, as the reports so far say
};

}  // namespace velmora
