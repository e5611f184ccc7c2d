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

// A code page 437 text in UTF-8, every byte its PC character (control codes their symbols): text
// for the screen.
std::string Cp437ToUtf8(std::string_view text);

// A code page 437 text for the host (a command, a file name, a printed report): ASCII as it
// stands, control codes included, every other byte its character in UTF-8.
std::string Cp437TextToUtf8(std::string_view text);

// The byte drawn for a character the PC screen has none for: the small square, which looks like
// the box a font draws for a missing glyph and is no syntax character of any file the shell
// reads ("?" would turn into a wildcard or a prompt line).
inline constexpr uint8_t kCp437StandIn = 0xFE;

// The UTF-8 sequence at the start of bytes. The lead byte gives the length and the valid range
// of the second byte, which rules out overlong forms, surrogates and code points past U+10FFFF.
struct Utf8Sequence {
  size_t length = 0;       // what the lead byte announces; 0 when it starts no sequence
  size_t valid = 0;        // how many bytes from the start are right, up to length
  char32_t codePoint = 0;  // when complete
  bool Complete() const { return length > 0 && valid == length; }
};
Utf8Sequence ReadUtf8Sequence(std::string_view bytes);

// What a text holds: characters beyond ASCII as valid UTF-8, and bytes that are not UTF-8. The
// whole text is looked at, so both can be found in one text. A combining mark that follows no
// letter counts as not UTF-8: that is how box pieces of the code page can pair up.
struct Utf8Survey {
  bool multiByte = false;  // at least one valid sequence of two bytes or more
  // One of them is a character code page 437 has (an accented letter, a box piece): text meant as
  // UTF-8, unlike the chance pairs of code-page bytes that form valid sequences of odd letters.
  bool pcCharacter = false;
  size_t firstInvalid = std::string_view::npos;  // offset of the first byte that is not UTF-8
  bool endsAfterLetter = false;  // a mark may follow: a text read in pieces passes it on
  bool Valid() const { return firstInvalid == std::string_view::npos; }
};
Utf8Survey SurveyUtf8(std::string_view text, bool afterLetter = false);

// A valid UTF-8 text in code page 437: each character its byte, or kCp437StandIn where the set
// has none. Combining marks and the byte-order mark take no cell of their own and are dropped.
// A byte that is not UTF-8 becomes the stand-in too.
std::string Utf8ToCp437(std::string_view text);

}  // namespace velmora
