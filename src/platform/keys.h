// BIOS scan codes and the keystrokes the host keys become.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace velmora {

namespace scan {
inline constexpr uint8_t kEsc = 1;
inline constexpr uint8_t kBackspace = 14;
inline constexpr uint8_t kTab = 15;  // also Shift+Tab, with character 0
inline constexpr uint8_t kEnter = 28;
inline constexpr uint8_t kSpace = 57;
inline constexpr uint8_t kF1 = 59;
inline constexpr uint8_t kF2 = 60;
inline constexpr uint8_t kF3 = 61;
inline constexpr uint8_t kF4 = 62;
inline constexpr uint8_t kF5 = 63;
inline constexpr uint8_t kF6 = 64;
inline constexpr uint8_t kF7 = 65;
inline constexpr uint8_t kF8 = 66;
inline constexpr uint8_t kF9 = 67;
inline constexpr uint8_t kF10 = 68;
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPgUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPgDn = 81;
inline constexpr uint8_t kIns = 82;
inline constexpr uint8_t kDel = 83;
inline constexpr uint8_t kCtrlLeft = 115;
inline constexpr uint8_t kCtrlRight = 116;
inline constexpr uint8_t kCtrlEnd = 117;
inline constexpr uint8_t kCtrlPgDn = 118;
inline constexpr uint8_t kCtrlHome = 119;
inline constexpr uint8_t kAlt1 = 120;  // Alt+1 .. Alt+9, Alt+0 are 120 .. 129
inline constexpr uint8_t kCtrlPgUp = 132;
inline constexpr uint8_t kCtrlUp = 141;
inline constexpr uint8_t kCtrlDown = 145;
// Alt+letter: the scan code of the letter's key, with character 0.
inline constexpr uint8_t kAltQ = 16, kAltW = 17, kAltE = 18, kAltR = 19, kAltT = 20, kAltY = 21,
                         kAltU = 22, kAltI = 23, kAltO = 24, kAltP = 25;
inline constexpr uint8_t kAltA = 30, kAltS = 31, kAltD = 32, kAltF = 33, kAltG = 34, kAltH = 35,
                         kAltJ = 36, kAltK = 37, kAltL = 38;
inline constexpr uint8_t kAltZ = 44, kAltX = 45, kAltC = 46, kAltV = 47, kAltB = 48, kAltN = 49,
                         kAltM = 50;
}  // namespace scan

// Scan code of the key that types this ASCII character on a US keyboard (0 when none).
uint8_t ScanCodeOf(uint8_t ch);

// Keystrokes as the BIOS reports them.
KeyStroke CharKey(uint8_t ch);  // a typed character (code page 437 byte)
KeyStroke ExtendedKey(uint8_t scanCode, uint8_t mods = 0);  // character byte 0
KeyStroke AltKey(uint8_t ch);       // Alt+letter or Alt+digit, 0 when neither
KeyStroke CtrlKey(uint8_t letter);  // Ctrl+A .. Ctrl+Z: characters 1 .. 26

}  // namespace velmora
