// Terminal input bytes to BIOS keystrokes and mouse reports: one key table, one sequence parser.
#include "platform/terminal/input_decoder.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/terminal/cp437.h"
#include "platform/keys.h"

namespace velmora {

namespace {

constexpr uint8_t kEscByte = 0x1B;

// The keys that are more than a character. Their order is the order of kKeyTable.
// clang-format off
enum class Key : uint8_t {
  Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Tab, Enter, Backspace, Esc,
};
// clang-format on

struct Pair {
  uint8_t ch, scan;
};

// What the BIOS reports for each key alone, with Shift, with Ctrl and with Alt. With several
// modifiers Alt wins over Ctrl and Ctrl over Shift, as in the BIOS.
struct KeyRow {
  Key key;
  Pair plain, shift, ctrl, alt;
};

// clang-format off
constexpr KeyRow kKeyTable[] = {
    {Key::Up,        {0, 72},  {0, 72},  {0, 141}, {0, 152}},
    {Key::Down,      {0, 80},  {0, 80},  {0, 145}, {0, 154}},
    {Key::Left,      {0, 75},  {0, 75},  {0, 115}, {0, 155}},
    {Key::Right,     {0, 77},  {0, 77},  {0, 116}, {0, 157}},
    {Key::Home,      {0, 71},  {0, 71},  {0, 119}, {0, 151}},
    {Key::End,       {0, 79},  {0, 79},  {0, 117}, {0, 159}},
    {Key::PgUp,      {0, 73},  {0, 73},  {0, 132}, {0, 153}},
    {Key::PgDn,      {0, 81},  {0, 81},  {0, 118}, {0, 161}},
    {Key::Ins,       {0, 82},  {0, 82},  {0, 146}, {0, 162}},
    {Key::Del,       {0, 83},  {0, 83},  {0, 147}, {0, 163}},
    {Key::F1,        {0, 59},  {0, 84},  {0, 94},  {0, 104}},
    {Key::F2,        {0, 60},  {0, 85},  {0, 95},  {0, 105}},
    {Key::F3,        {0, 61},  {0, 86},  {0, 96},  {0, 106}},
    {Key::F4,        {0, 62},  {0, 87},  {0, 97},  {0, 107}},
    {Key::F5,        {0, 63},  {0, 88},  {0, 98},  {0, 108}},
    {Key::F6,        {0, 64},  {0, 89},  {0, 99},  {0, 109}},
    {Key::F7,        {0, 65},  {0, 90},  {0, 100}, {0, 110}},
    {Key::F8,        {0, 66},  {0, 91},  {0, 101}, {0, 111}},
    {Key::F9,        {0, 67},  {0, 92},  {0, 102}, {0, 112}},
    {Key::F10,       {0, 68},  {0, 93},  {0, 103}, {0, 113}},
    {Key::F11,       {0, 133}, {0, 135}, {0, 137}, {0, 139}},
    {Key::F12,       {0, 134}, {0, 136}, {0, 138}, {0, 140}},
    {Key::Tab,       {9, 15},  {0, 15},  {0, 148}, {0, 165}},
    {Key::Enter,     {13, 28}, {13, 28}, {10, 28}, {0, 28}},
    {Key::Backspace, {8, 14},  {8, 14},  {127, 14}, {0, 14}},
    {Key::Esc,       {27, 1},  {27, 1},  {27, 1},  {0, 1}},
};
// clang-format on
static_assert(std::size(kKeyTable) == size_t(Key::Esc) + 1);

KeyStroke Named(Key key, uint8_t mods) {
  const KeyRow& row = kKeyTable[size_t(key)];
  const Pair& pair = (mods & kAltBit)     ? row.alt
                     : (mods & kCtrlBit)  ? row.ctrl
                     : (mods & kShiftBit) ? row.shift
                                          : row.plain;
  return KeyStroke{pair.ch, pair.scan, mods};
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta). Meta counts as Alt.
uint8_t XtermMods(int param) {
  if (param < 2) return 0;
  int bits = param - 1;
  uint8_t mods = 0;
  if (bits & 1) mods |= kShiftBit;
  if (bits & (2 | 8)) mods |= kAltBit;
  if (bits & 4) mods |= kCtrlBit;
  return mods;
}

// Alt with a typewriter key gives character 0 and the scan code of the key, except on the digit
// row, whose Alt codes are 120 to 131. Alt with a key the US keyboard lacks gives nothing.
std::optional<KeyStroke> AltChar(uint8_t ch, uint8_t mods) {
  mods |= kAltBit;
  uint8_t scanCode = 0;
  if (ch >= 1 && ch <= 26) {
    scanCode = ScanCodeOf(uint8_t('a' + ch - 1));
    mods |= kCtrlBit;
  } else if (ch < 0x80) {
    scanCode = ScanCodeOf(ch);
  }
  if (scanCode == 0) return std::nullopt;
  if (scanCode >= 2 && scanCode <= 13) scanCode = uint8_t(scan::kAlt1 + scanCode - 2);
  return KeyStroke{0, scanCode, mods};
}

// Ctrl with the four symbol keys that have a control code: \ ] 6 -.
constexpr Pair kCtrlSymbols[] = {{0x1C, 43}, {0x1D, 27}, {0x1E, 7}, {0x1F, 12}};

// One byte below 0x80 as a key, with modifiers that came with it (Alt from an Esc prefix).
std::optional<KeyStroke> ByteKey(uint8_t b, uint8_t mods) {
  switch (b) {
    case '\r':
    case '\n':
      return Named(Key::Enter, mods);
    case '\t':
      return Named(Key::Tab, mods);
    case 0x7F:
    case 0x08:
      return Named(Key::Backspace, mods);
    case kEscByte:
      return Named(Key::Esc, mods);
    default:
      break;
  }
  if (mods & kAltBit) return AltChar(b, mods);
  if (b == 0) return KeyStroke{0, 3, uint8_t(mods | kCtrlBit)};  // Ctrl+@ (Ctrl+Space)
  if (b <= 26) return CtrlKey(uint8_t('a' + b - 1));
  if (b < 0x20) {
    const Pair& p = kCtrlSymbols[b - 0x1C];
    return KeyStroke{p.ch, p.scan, uint8_t(mods | kCtrlBit)};
  }
  KeyStroke key = CharKey(b);
  key.mods = mods;
  return key;
}

// A character given by its code point (CSI u, modifyOtherKeys) with its modifiers.
std::optional<KeyStroke> CodePointKey(int code, uint8_t mods) {
  switch (code) {
    case 9:
      return Named(Key::Tab, mods);
    case 13:
      return Named(Key::Enter, mods);
    case 27:
      return Named(Key::Esc, mods);
    case 8:
    case 127:
      return Named(Key::Backspace, mods);
    default:
      break;
  }
  if (code >= 0x20 && code < 0x7F) {
    uint8_t ch = uint8_t(code);
    if (mods & kAltBit) return AltChar(ch, mods);
    if ((mods & kCtrlBit) && std::isalpha(ch)) {
      KeyStroke key = CtrlKey(ch);
      key.mods |= mods;
      return key;
    }
    if ((mods & kShiftBit) && ch >= 'a' && ch <= 'z') ch = uint8_t(ch - 'a' + 'A');
    KeyStroke key = CharKey(ch);
    key.mods = mods;
    return key;
  }
  int byte = code >= 0x80 ? UnicodeToCp437(char32_t(code)) : -1;
  if (byte < 0 || (mods & kAltBit)) return std::nullopt;
  return KeyStroke{uint8_t(byte), 0, mods};
}

// The numbered keys of "CSI n ~" (xterm, tmux, the Linux console, PuTTY, rxvt), with the
// modifiers a number stands for by itself.
struct TildeEntry {
  int n;
  Key key;
  uint8_t mods = 0;
};

std::optional<TildeEntry> TildeKey(int n) {
  // 25 to 34 are F13 to F20, which the Linux console, rxvt and PuTTY send for Shift+F3 to
  // Shift+F10 (their Shift+F1 and Shift+F2 are F11 and F12, and stay those).
  // clang-format off
  static constexpr TildeEntry kTilde[] = {
      {1, Key::Home}, {2, Key::Ins},  {3, Key::Del},  {4, Key::End},  {5, Key::PgUp},
      {6, Key::PgDn}, {7, Key::Home}, {8, Key::End},  {11, Key::F1},  {12, Key::F2},
      {13, Key::F3},  {14, Key::F4},  {15, Key::F5},  {17, Key::F6},  {18, Key::F7},
      {19, Key::F8},  {20, Key::F9},  {21, Key::F10}, {23, Key::F11}, {24, Key::F12},
      {25, Key::F3, kShiftBit}, {26, Key::F4, kShiftBit}, {28, Key::F5, kShiftBit},
      {29, Key::F6, kShiftBit}, {31, Key::F7, kShiftBit}, {32, Key::F8, kShiftBit},
      {33, Key::F9, kShiftBit}, {34, Key::F10, kShiftBit},
  };
  // clang-format on
  for (const TildeEntry& e : kTilde)
    if (e.n == n) return e;
  return std::nullopt;
}

// Final bytes that name a key.
struct FinalKey {
  char final;
  Key key;
};
// Shared by CSI and SS3: the cursor keys, Home, End and F1 to F4.
constexpr FinalKey kFinals[] = {
    {'A', Key::Up},  {'B', Key::Down}, {'C', Key::Right}, {'D', Key::Left}, {'H', Key::Home},
    {'F', Key::End}, {'P', Key::F1},   {'Q', Key::F2},    {'R', Key::F3},   {'S', Key::F4},
};
// rxvt's lower-case finals: Shift+arrows after CSI, Ctrl+arrows after SS3.
constexpr FinalKey kRxvtArrows[] = {
    {'a', Key::Up}, {'b', Key::Down}, {'c', Key::Right}, {'d', Key::Left}};

template <size_t N>
std::optional<Key> Lookup(const FinalKey (&table)[N], char f) {
  for (const FinalKey& e : table)
    if (e.final == f) return e.key;
  return std::nullopt;
}

// The numeric keypad in application mode (SS3 p .. y and friends): character and scan code.
struct KeypadKey {
  char final;
  Pair pair;
};
constexpr KeypadKey kKeypad[] = {
    {'p', {'0', 82}}, {'q', {'1', 79}}, {'r', {'2', 80}}, {'s', {'3', 81}}, {'t', {'4', 75}},
    {'u', {'5', 76}}, {'v', {'6', 77}}, {'w', {'7', 71}}, {'x', {'8', 72}}, {'y', {'9', 73}},
    {'n', {'.', 83}}, {'j', {'*', 55}}, {'k', {'+', 78}}, {'m', {'-', 74}}, {'o', {'/', 53}},
    {'l', {',', 51}}, {'X', {'=', 13}},
};

// Longest sequence we wait for; anything longer is not a key and is dropped.
constexpr size_t kMaxSequence = 64;

void EmitKey(const std::optional<KeyStroke>& key, std::deque<InputEvent>& out) {
  if (!key) return;
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = *key;
  out.push_back(e);
}

// A character key, typed or given by its code point: its BIOS pair, or, for a printable
// character the screen cannot show, a refusal the user hears. With Alt such a character is no
// key at all.
void EmitCharacter(int code, uint8_t mods, std::deque<InputEvent>& out) {
  if (code >= 0xA0 && !(mods & kAltBit) && UnicodeToCp437(char32_t(code)) < 0) {
    InputEvent e;
    e.kind = InputEvent::Kind::Refused;
    out.push_back(e);
    return;
  }
  EmitKey(CodePointKey(code, mods), out);
}

}  // namespace

void InputDecoder::Feed(const char* data, size_t size, std::deque<InputEvent>& out) {
  pending_.append(data, size);
  Drain(false, out);
}

void InputDecoder::Flush(std::deque<InputEvent>& out) {
  Drain(true, out);
}

void InputDecoder::Drain(bool flushing, std::deque<InputEvent>& out) {
  std::string_view in = pending_;
  size_t pos = 0;
  while (pos < in.size()) {
    if (discarding_) {
      uint8_t b = uint8_t(in[pos]);
      if (b < 0x20 || b > 0x7E) {
        discarding_ = false;  // a control ends it and is decoded
      } else {
        discarding_ = b <= 0x3F;  // parameters and intermediates go on, the final byte ends it
        ++pos;
      }
      continue;
    }
    size_t used = DecodeOne(in.substr(pos), flushing, out);
    if (used == 0) break;  // only when not flushing: wait for the rest
    pos += used;
  }
  pending_.erase(0, pos);
}

size_t InputDecoder::DecodeOne(std::string_view in, bool flushing, std::deque<InputEvent>& out) {
  if (uint8_t(in[0]) != kEscByte) return DecodeChar(in, 0, 0, flushing, out);
  if (in.size() == 1) {
    if (!flushing) return 0;
    EmitKey(Named(Key::Esc, 0), out);
    return 1;
  }
  char next = in[1];
  if (next == '[') return DecodeCsi(in, 2, 0, flushing, out);
  if (next == 'O') return DecodeSs3(in, 2, 0, flushing, out);
  if (uint8_t(next) == kEscByte) {
    // Esc Esc [ ... is Alt with a key sequence (PuTTY, rxvt); otherwise the first Esc is a key,
    // as it is before a mouse report, which never carries Alt that way.
    if ((in.size() == 2 || (in.size() == 3 && in[2] == '[')) && !flushing) return 0;
    bool mouseNext = in.size() > 3 && in[2] == '[' && (in[3] == '<' || in[3] == 'M');
    if (in.size() > 2 && in[2] == '[' && !mouseNext)
      return DecodeCsi(in, 3, kAltBit, flushing, out);
    if (in.size() > 2 && in[2] == 'O') return DecodeSs3(in, 3, kAltBit, flushing, out);
    EmitKey(Named(Key::Esc, 0), out);
    return 1;
  }
  if (next == '\t') {
    // The Linux console's Shift+Tab. Alt+Tab would read the same, but window managers keep it.
    EmitKey(Named(Key::Tab, kShiftBit), out);
    return 2;
  }
  return DecodeChar(in, 1, kAltBit, flushing, out);
}

size_t InputDecoder::DecodeChar(std::string_view in, size_t at, uint8_t mods, bool flushing,
                                std::deque<InputEvent>& out) {
  uint8_t b = uint8_t(in[at]);
  if (b < 0x80) {
    EmitKey(ByteKey(b, mods), out);
    return at + 1;
  }
  // A UTF-8 terminal sends UTF-8 whatever the locale says, so a valid sequence is always the
  // character.
  const Utf8Sequence seq = ReadUtf8Sequence(in.substr(at));
  const size_t valid = seq.valid;
  if (seq.Complete()) {
    EmitCharacter(int(seq.codePoint), mods, out);
    return at + seq.length;
  }
  if (valid > 0 && at + valid == in.size() && !flushing) return 0;  // the rest may follow
  if (!utf8_) {
    // Outside a UTF-8 locale a byte that starts no valid sequence is a meta (Alt) key.
    EmitKey(ByteKey(b & 0x7F, mods | kAltBit), out);
    return at + 1;
  }
  // In a UTF-8 locale it is noise: dropped, with the broken sequence's bytes before the one
  // that broke it.
  return at + std::max<size_t>(valid, 1);
}

size_t InputDecoder::DecodeCsi(std::string_view in, size_t at, uint8_t mods, bool flushing,
                               std::deque<InputEvent>& out) {
  size_t i = at;
  size_t n = in.size();
  // A sequence cut off by the Esc delay: "Esc [" alone was Alt+[; anything longer is dropped.
  auto cutOff = [&]() -> size_t {
    if (!flushing) return 0;
    if (at == n) EmitKey(AltChar('[', mods), out);
    return n;
  };
  if (i >= n) return cutOff();
  if (in[i] == '[') {  // Linux console F1 .. F5: CSI [ A .. CSI [ E
    if (i + 1 >= n) return cutOff();
    char f = in[i + 1];
    if (f >= 'A' && f <= 'E') EmitKey(Named(Key(size_t(Key::F1) + (f - 'A')), mods), out);
    return i + 2;
  }
  if (in[i] == 'M') {  // X10 mouse: CSI M and three bytes, each offset by 32
    if (i + 3 >= n) return cutOff();
    Mouse(uint8_t(in[i + 1]) - 32, uint8_t(in[i + 2]) - 33, uint8_t(in[i + 3]) - 33, false, out);
    return i + 4;
  }
  char marker = 0;
  if (in[i] == '<' || in[i] == '=' || in[i] == '>' || in[i] == '?') marker = in[i++];
  std::vector<int> params;
  int value = 0;
  bool subParameter = false;  // kitty's ":" parts are not used
  bool intermediate = false;
  char final = 0;
  for (; i < n && final == 0; ++i) {
    if (i - at > kMaxSequence) {
      discarding_ = true;
      return i;
    }
    char c = in[i];
    if (c >= '0' && c <= '9') {
      if (!subParameter) value = std::min(value * 10 + (c - '0'), 99999);
    } else if (c == ';') {
      params.push_back(value);
      value = 0;
      subParameter = false;
    } else if (c == ':') {
      subParameter = true;
    } else if (c == '$' && marker == 0) {
      final = c;  // rxvt: Shift with a numbered key
    } else if (c >= 0x20 && c <= 0x2F) {
      intermediate = true;
    } else if (c >= 0x40 && c <= 0x7E) {
      final = c;
    } else {
      return i;  // a control inside the sequence: drop what came so far, decode the control
    }
  }
  if (final == 0) return cutOff();
  params.push_back(value);
  auto param = [&](size_t k) { return k < params.size() ? params[k] : 0; };

  if (marker == '<') {  // SGR mouse: CSI < b ; x ; y M (press, motion) or m (release)
    if ((final == 'M' || final == 'm') && params.size() == 3)
      Mouse(param(0), param(1) - 1, param(2) - 1, final == 'm', out);
    return i;
  }
  if (marker != 0 || intermediate) return i;  // reports and replies we never asked for

  uint8_t keyMods = mods | XtermMods(param(1));
  if (auto key = Lookup(kFinals, final)) {
    // CSI r ; c R is also a cursor position report; only CSI 1 ; m R is F3 with modifiers.
    if (final != 'R' || (params.size() == 2 && param(0) == 1)) EmitKey(Named(*key, keyMods), out);
  } else if (auto arrow = Lookup(kRxvtArrows, final)) {
    EmitKey(Named(*arrow, mods | kShiftBit), out);
  } else if (final == 'Z') {
    EmitKey(Named(Key::Tab, keyMods | kShiftBit), out);
  } else if (final == '~' && param(0) == 27) {  // xterm modifyOtherKeys: CSI 27 ; m ; code ~
    EmitCharacter(param(2), keyMods, out);
  } else if (final == '~' || final == '$' || final == '^' || final == '@') {
    uint8_t rxvtMods = final == '$'   ? kShiftBit
                       : final == '^' ? kCtrlBit
                       : final == '@' ? kCtrlBit | kShiftBit
                                      : 0;
    if (auto entry = TildeKey(param(0)))
      EmitKey(Named(entry->key, keyMods | rxvtMods | entry->mods), out);
  } else if (final == 'u') {  // CSI code ; m u
    EmitCharacter(param(0), keyMods, out);
  } else if (final == 'M' && params.size() == 3) {  // urxvt mouse: CSI b ; x ; y M
    Mouse(param(0) - 32, param(1) - 1, param(2) - 1, false, out);
  }
  return i;
}

size_t InputDecoder::DecodeSs3(std::string_view in, size_t at, uint8_t mods, bool flushing,
                               std::deque<InputEvent>& out) {
  size_t n = in.size();
  size_t i = at;
  int value = 0;  // a modifier some terminals put in: SS3 2 P, SS3 1 ; 5 A
  while (i < n && ((in[i] >= '0' && in[i] <= '9') || in[i] == ';')) {
    if (i - at > kMaxSequence) {
      discarding_ = true;
      return i;
    }
    value = in[i] == ';' ? 0 : std::min(value * 10 + (in[i] - '0'), 99999);
    ++i;
  }
  if (i >= n) {
    if (!flushing) return 0;
    if (at == n) EmitKey(AltChar('O', mods), out);  // "Esc O" alone was Alt+O
    return n;
  }
  char f = in[i];
  if (f < 0x40 || f > 0x7E) return i;
  uint8_t keyMods = mods | XtermMods(value);
  if (auto key = Lookup(kFinals, f)) {
    EmitKey(Named(*key, keyMods), out);
  } else if (auto arrow = Lookup(kRxvtArrows, f)) {
    EmitKey(Named(*arrow, keyMods | kCtrlBit), out);
  } else if (f == 'M') {
    EmitKey(Named(Key::Enter, keyMods), out);
  } else {
    for (const KeypadKey& k : kKeypad)
      if (k.final == f) EmitKey(KeyStroke{k.pair.ch, k.pair.scan, keyMods}, out);
  }
  return i + 1;
}

void InputDecoder::Mouse(int code, int col, int row, bool release, std::deque<InputEvent>& out) {
  if (code < 0 || (code & (64 | 128))) return;         // wheel and extra buttons: not a PC mouse
  static constexpr uint8_t kButtonBit[3] = {1, 4, 2};  // terminal order: left, middle, right
  int button = code & 3;
  if (button == 3) {
    buttons_ = 0;  // X10 release, or motion with nothing held
  } else if (release) {
    buttons_ &= uint8_t(~kButtonBit[button]);
  } else {
    buttons_ |= kButtonBit[button];
  }
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  e.mouse = MouseReport{std::max(col, 0), std::max(row, 0), buttons_};
  out.push_back(e);
}

}  // namespace velmora
