// BIOS scan codes of the US keyboard, for the keystrokes the host keys become.
#include "platform/keys.h"

#include <cctype>

namespace velmora {

namespace {

// Scan codes by ASCII character (unshifted and shifted forms share a key).
struct KeyRow {
  const char* chars;
  uint8_t firstScan;
};

constexpr KeyRow kRows[] = {
    {"1234567890-=", 2},  {"!@#$%^&*()_+", 2},   {"qwertyuiop[]", 16}, {"QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", 30}, {"ASDFGHJKL:\"~", 30}, {"\\zxcvbnm,./", 43}, {"|ZXCVBNM<>?", 43},
};

}  // namespace

uint8_t ScanCodeOf(uint8_t ch) {
  if (ch == ' ') return scan::kSpace;
  if (ch == '\r') return scan::kEnter;
  if (ch == '\t') return scan::kTab;
  if (ch == 8) return scan::kBackspace;
  if (ch == 27) return scan::kEsc;
  for (const KeyRow& row : kRows)
    for (int i = 0; row.chars[i] != '\0'; ++i)
      if (uint8_t(row.chars[i]) == ch) return uint8_t(row.firstScan + i);
  return 0;
}

KeyStroke CharKey(uint8_t ch) {
  return KeyStroke{ch, ScanCodeOf(ch), 0};
}

KeyStroke ExtendedKey(uint8_t scanCode, uint8_t mods) {
  return KeyStroke{0, scanCode, mods};
}

KeyStroke AltKey(uint8_t ch) {
  if (ch >= '1' && ch <= '9') return KeyStroke{0, uint8_t(scan::kAlt1 + ch - '1'), kAltBit};
  if (ch == '0') return KeyStroke{0, uint8_t(scan::kAlt1 + 9), kAltBit};
  if (std::isalpha(ch)) return KeyStroke{0, ScanCodeOf(uint8_t(std::tolower(ch))), kAltBit};
  return KeyStroke{};
}

KeyStroke CtrlKey(uint8_t letter) {
  uint8_t lower = uint8_t(std::tolower(letter));
  return KeyStroke{uint8_t(lower - 'a' + 1), ScanCodeOf(lower), kCtrlBit};
}

}  // namespace velmora
