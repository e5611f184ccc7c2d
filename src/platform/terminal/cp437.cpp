// Code page 437 to Unicode in one 256-entry table, the reverse lookup and the ASCII fallback.
#include "platform/terminal/cp437.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <utility>

namespace velmora {

namespace {

// clang-format off
constexpr std::array<char16_t, 256> kUnicode = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// One character per byte, sixteen to a row.
constexpr char kAscii[] =
    " oo****.#o#mfdd*"   // 00
    "><|!PS_|^v><L-^v"   // 10
    " !\"#$%&'()*+,-./"  // 20
    "0123456789:;<=>?"   // 30
    "@ABCDEFGHIJKLMNO"   // 40
    "PQRSTUVWXYZ[\\]^_"  // 50
    "`abcdefghijklmno"   // 60
    "pqrstuvwxyz{|}~^"   // 70
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--%%!<>"   // A0
    ".:#||++++||+++++"   // B0
    "++++-++++++++-++"   // C0
    "+++++++++++@####"   // D0
    "aBGpSsutFOOd8oen"   // E0
    "=+><()/~o..vn2# ";  // F0
// clang-format on
static_assert(sizeof(kAscii) == 257);

// Characters terminals send that look like a code page 437 character but are not the one in
// the table.
constexpr std::pair<char32_t, uint8_t> kLookAlikes[] = {
    {0x03B2, 0xE1},  // Greek beta for sharp s
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x2126, 0xEA},  // ohm sign for omega
    {0x03D5, 0xED},  // phi symbol
    {0x2205, 0xED},  // empty set
    {0x2208, 0xEE},  // element of
    {0x2211, 0xE4},  // n-ary sum
};

// The VT100 alternate-character-set names (the keys of terminfo's acsc) of the code page 437
// characters a terminal may draw from that set. Double and mixed lines have no names of their
// own: they take the single line of the same shape, as curses does.
struct AcsEntry {
  uint8_t byte;
  char name;
};
constexpr AcsEntry kAcs[] = {
    // single, double and mixed lines: horizontal, vertical, corners, tees, crossing
    {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'},
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'},
    {0xBF, 'k'}, {0xBB, 'k'}, {0xB8, 'k'}, {0xB7, 'k'},
    {0xC0, 'm'}, {0xC8, 'm'}, {0xD4, 'm'}, {0xD3, 'm'},
    {0xD9, 'j'}, {0xBC, 'j'}, {0xBE, 'j'}, {0xBD, 'j'},
    {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'},
    {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},
    {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'},
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD8, 'n'}, {0xD7, 'n'},
    // shades and blocks: board of squares, checker board, solid block
    {0xB0, 'h'}, {0xB1, 'a'}, {0xDB, '0'},
    // arrows and the triangles that point the same way
    {0x18, '-'}, {0x1E, '-'}, {0x19, '.'}, {0x1F, '.'},
    {0x1A, '+'}, {0x10, '+'}, {0x1B, ','}, {0x11, ','},
    // symbols
    {0x04, '`'}, {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'},
    {0x9C, '}'}, {0xFA, '~'}, {0xF9, '~'}, {0x07, '~'},
};

struct ReverseEntry {
  char32_t codePoint;
  uint8_t byte;
  bool operator<(const ReverseEntry& other) const { return codePoint < other.codePoint; }
};

// Sorted by code point; built once from the table above.
const std::array<ReverseEntry, 255 + std::size(kLookAlikes)>& ReverseTable() {
  static const auto table = [] {
    std::array<ReverseEntry, 255 + std::size(kLookAlikes)> t{};
    size_t n = 0;
    for (int b = 1; b < 256; ++b) t[n++] = {kUnicode[b], uint8_t(b)};
    for (const auto& [cp, b] : kLookAlikes) t[n++] = {cp, b};
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  return kUnicode[byte];
}

int UnicodeToCp437(char32_t codePoint) {
  const auto& table = ReverseTable();
  auto it = std::lower_bound(table.begin(), table.end(), ReverseEntry{codePoint, 0});
  if (it == table.end() || it->codePoint != codePoint) return -1;
  return it->byte;
}

char Cp437ToAscii(uint8_t byte) {
  return kAscii[byte];
}

char Cp437ToAcsName(uint8_t byte) {
  for (const AcsEntry& e : kAcs)
    if (e.byte == byte) return e.name;
  return 0;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | cp >> 18);
    out += char(0x80 | (cp >> 12 & 0x3F));
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Cp437ToUnicode(uint8_t(c)));
  return out;
}

std::string Cp437TextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (uint8_t(c) < 0x80)
      out += c;
    else
      AppendUtf8(out, Cp437ToUnicode(uint8_t(c)));
  }
  return out;
}

Utf8Sequence ReadUtf8Sequence(std::string_view bytes) {
  Utf8Sequence seq;
  if (bytes.empty()) return seq;
  const uint8_t b = uint8_t(bytes[0]);
  uint8_t low = 0x80, high = 0xBF;
  if (b < 0x80) {
    seq.length = 1, seq.codePoint = b;
  } else if (b >= 0xC2 && b <= 0xDF) {
    seq.length = 2, seq.codePoint = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    seq.length = 3, seq.codePoint = b & 0x0F;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    seq.length = 4, seq.codePoint = b & 0x07;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return seq;
  }
  seq.valid = 1;
  while (seq.valid < seq.length && seq.valid < bytes.size()) {
    const uint8_t c = uint8_t(bytes[seq.valid]);
    if (c < (seq.valid == 1 ? low : 0x80) || c > (seq.valid == 1 ? high : 0xBF)) break;
    seq.codePoint = seq.codePoint << 6 | (c & 0x3F);
    ++seq.valid;
  }
  return seq;
}

Utf8Survey SurveyUtf8(std::string_view text, bool afterLetter) {
  // afterLetter: what a combining mark may follow, a letter or a mark after one.
  Utf8Survey survey;
  auto invalid = [&](size_t at) {
    if (survey.Valid()) survey.firstInvalid = at;
  };
  for (size_t at = 0; at < text.size();) {
    // Runs of ASCII, the bulk of any file, eight bytes at a time.
    const size_t runStart = at;
    while (at + 8 <= text.size()) {
      uint64_t word;
      std::memcpy(&word, text.data() + at, 8);
      if (word & 0x8080808080808080u) break;
      at += 8;
    }
    if (at > runStart) afterLetter = std::isalnum(static_cast<unsigned char>(text[at - 1])) != 0;
    if (at >= text.size()) break;
    const unsigned char c = text[at];
    if (c < 0x80) {
      afterLetter = std::isalnum(c) != 0;
      ++at;
      continue;
    }
    const Utf8Sequence seq = ReadUtf8Sequence(text.substr(at));
    if (!seq.Complete()) {
      invalid(at);
      afterLetter = false;
      at += std::max<size_t>(seq.valid, 1);
      continue;
    }
    const char32_t cp = seq.codePoint;
    const bool combining = cp >= 0x0300 && cp <= 0x036F;
    // Code page box pieces pair up into such marks (a double tee, then a single line: U+0333);
    // with no letter to sit on they are no text.
    if (combining && !afterLetter) {
      invalid(at);
    } else {
      survey.multiByte = true;
      if (UnicodeToCp437(cp) >= 0) survey.pcCharacter = true;
    }
    afterLetter = combining ? afterLetter : cp >= 0xA0 && cp != 0xFEFF;
    at += seq.length;
  }
  survey.endsAfterLetter = afterLetter;
  return survey;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    if (uint8_t(text[at]) < 0x80) {
      out += text[at++];
      continue;
    }
    const Utf8Sequence seq = ReadUtf8Sequence(text.substr(at));
    if (!seq.Complete()) {
      out += char(kCp437StandIn);
      at += std::max<size_t>(seq.valid, 1);
      continue;
    }
    at += seq.length;
    const char32_t cp = seq.codePoint;
    if ((cp >= 0x0300 && cp <= 0x036F) || cp == 0xFEFF) continue;
    const int byte = UnicodeToCp437(cp);
    out += char(byte > 0 ? byte : kCp437StandIn);
  }
  return out;
}

}  // namespace velmora
