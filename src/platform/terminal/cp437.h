// Code page 437 and Unicode: the character table, its reverse, UTF-8 and an ASCII fallback.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The character a code page 437 byte shows. 0x00 shows as a blank; 0x01-0x1F and 0x7F are the
// PC's symbols (smileys, arrows, the house), not control codes.
char32_t Cp437ToUnicode(uint8_t byte);

// The code page 437 byte that shows this character, -1 when none does. Control codes have no
// byte; a few look-alikes (Greek beta for sharp s, micro sign and mu, ...) share one.
int UnicodeToCp437(char32_t codePoint);

// A plain ASCII stand-in for a terminal without UTF-8: box pieces become + - |, the shades
// . : # and the full block @ (so a scroll bar's thumb stands out from its track), other blocks
// #, accented letters their base letter.
char Cp437ToAscii(uint8_t byte);

// The name in the VT100 alternate character set (a key of terminfo's acsc) of the character
// that shows this byte, or the nearest line of the same shape; 0 when the set has none.
char Cp437ToAcsName(uint8_t byte);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// A code page 437 text in UTF-8.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace velmora
