// Input decoder: byte strings as real terminals send them, whole and cut across reads.
#include "platform/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Modifier bits for the expected events, joined with | when more than one is held.
constexpr uint8_t S = kShiftBit, C = kCtrlBit, A = kAltBit;

// Leaves kind at its default, which the expectations take to be Key. A ch of 0 marks a key that
// types no character, so the scan code alone tells which key it was.
InputEvent K(uint8_t ch, uint8_t scan, uint8_t mods = 0) {
  InputEvent e;
  e.key = KeyStroke{ch, scan, mods};
  return e;
}

// A key refused: a character the screen cannot show.
InputEvent R() {
  // Only the kind is set, since Same compares no other field for a refused key.
  InputEvent e;
  e.kind = InputEvent::Kind::Refused;
  return e;
}

// Columns and rows count from 0 while terminals report from 1, so "10;5" is expected as M(9, 4).
// In buttons, 1 is left, 2 is right and 4 is middle, added up when several are held.
InputEvent M(int col, int row, uint8_t buttons) {
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  e.mouse = MouseReport{col, row, buttons};
  return e;
}

// Failure text only. An empty list reads "nothing", so that a message never ends in a blank where
// events should be.
std::string Show(const std::vector<InputEvent>& events) {
  std::string s;
  char buf[64];
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::Key)
      std::snprintf(buf, sizeof buf, "key(%d,%d,mods %d) ", e.key.ch, e.key.scan, e.key.mods);
    else if (e.kind == InputEvent::Kind::Refused)
      std::snprintf(buf, sizeof buf, "refused ");
    else
      std::snprintf(buf, sizeof buf, "mouse(%d,%d,buttons %d) ", e.mouse.col, e.mouse.row,
                    e.mouse.buttons);
    s += buf;
  }
  return s.empty() ? "nothing" : s;
}

// Makes raw input readable in a failure message. A space comes out as \x20, because plain blanks
// already separate the bytes.
std::string Escaped(const std::string& bytes) {
  std::string s;
  char buf[8];
  // The bytes must be read as unsigned: a negative char would be widened to an int and print as
  // ffffffc3 instead of c3.
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      s += "ESC ";
    } else if (c >= 0x21 && c < 0x7F) {
      s += char(c);
      s += ' ';
    } else {
      std::snprintf(buf, sizeof buf, "\\x%02x ", c);
      s += buf;
    }
  }
  return s;
}

// Compares only the part of an event that its kind uses, so leftover values in the other part
// cannot fail a test. The size check comes first because the loop indexes both lists by the length
// of the first.
bool Same(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind) return false;
    if (a[i].kind == InputEvent::Kind::Key && !(a[i].key == b[i].key)) return false;
    if (a[i].kind == InputEvent::Kind::Mouse && !(a[i].mouse == b[i].mouse)) return false;
  }
  return true;
}

// Feeds the pieces one Feed call each, then lets the Esc delay pass.
std::vector<InputEvent> Decode(const std::vector<std::string>& pieces, bool utf8 = true) {
  // One decoder takes all the pieces, so a sequence begun in one piece can end in the next.
  InputDecoder decoder(utf8);
  std::deque<InputEvent> out;
  for (const std::string& p : pieces) decoder.Feed(p.data(), p.size(), out);
  // Flush plays the part of the elapsed delay. Without it a trailing lone Esc would stay pending
  // and be missing from the result.
  decoder.Flush(out);
  return {out.begin(), out.end()};
}

// One row serves both the whole and the cut tests, so its result must not depend on where a read
// ends. The bytes come from a plain literal, which stops at the first NUL; an input holding a NUL
// would need an explicit length. An empty expect means the input must vanish without an event.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<InputEvent> expect;
};

// The modifier parameter is one more than a sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. In
// "\x1b[1;6C" 6 - 1 = 5 is Shift and Ctrl, and the 9 of Meta+Up leaves 8, which is reported as
// Alt. Modifiers can change the scan code too: Right is 77 plain or with Shift but 116 with Ctrl,
// and Ctrl decides when Shift is held as well.
const std::vector<Case>& Cases() {
  // SGR button codes add 32 for motion, so 35 is motion with nothing held, and a final m is a
  // release. X10 adds 32 to every value: in " *%" the space is button 0, '*' is 42 - 32 = column
  // 10 and '%' is 37 - 32 = row 5, hence M(9, 4). The urxvt form offsets only the button. A
  // doubled Esc before a key sequence means Alt, but before a mouse report the first Esc is a key
  // of its own.
  static const std::vector<Case> cases = {
      // xterm, normal and application cursor mode
      {"xterm Up", "\x1b[A", {K(0, 72)}},
      {"xterm Down", "\x1b[B", {K(0, 80)}},
      {"xterm Right", "\x1b[C", {K(0, 77)}},
      {"xterm Left", "\x1b[D", {K(0, 75)}},
      {"xterm app Up", "\x1bOA", {K(0, 72)}},
      {"xterm app Left", "\x1bOD", {K(0, 75)}},
      {"xterm Home", "\x1b[H", {K(0, 71)}},
      {"xterm End", "\x1b[F", {K(0, 79)}},
      {"xterm app Home", "\x1bOH", {K(0, 71)}},
      {"xterm app End", "\x1bOF", {K(0, 79)}},
      {"xterm Ins", "\x1b[2~", {K(0, 82)}},
      {"xterm Del", "\x1b[3~", {K(0, 83)}},
      {"xterm PgUp", "\x1b[5~", {K(0, 73)}},
      {"xterm PgDn", "\x1b[6~", {K(0, 81)}},
      {"xterm F1", "\x1bOP", {K(0, 59)}},
      {"xterm F2", "\x1bOQ", {K(0, 60)}},
      {"xterm F3", "\x1bOR", {K(0, 61)}},
      {"xterm F4", "\x1bOS", {K(0, 62)}},
      {"xterm F5", "\x1b[15~", {K(0, 63)}},
      {"xterm F6", "\x1b[17~", {K(0, 64)}},
      {"xterm F7", "\x1b[18~", {K(0, 65)}},
      {"xterm F8", "\x1b[19~", {K(0, 66)}},
      {"xterm F9", "\x1b[20~", {K(0, 67)}},
      {"xterm F10", "\x1b[21~", {K(0, 68)}},
      {"xterm Shift+F1", "\x1b[1;2P", {K(0, 84, S)}},
      {"xterm Shift+F3", "\x1b[1;2R", {K(0, 86, S)}},
      {"xterm Ctrl+F5", "\x1b[15;5~", {K(0, 98, C)}},
      {"xterm Alt+F10", "\x1b[21;3~", {K(0, 113, A)}},
      {"xterm Shift+Tab", "\x1b[Z", {K(0, 15, S)}},
      {"xterm Ctrl+Left", "\x1b[1;5D", {K(0, 115, C)}},
      {"xterm Ctrl+Right", "\x1b[1;5C", {K(0, 116, C)}},
      {"xterm Ctrl+Up", "\x1b[1;5A", {K(0, 141, C)}},
      {"xterm Ctrl+Down", "\x1b[1;5B", {K(0, 145, C)}},
      {"xterm Ctrl+Home", "\x1b[1;5H", {K(0, 119, C)}},
      {"xterm Ctrl+End", "\x1b[1;5F", {K(0, 117, C)}},
      {"xterm Ctrl+PgUp", "\x1b[5;5~", {K(0, 132, C)}},
      {"xterm Ctrl+PgDn", "\x1b[6;5~", {K(0, 118, C)}},
      {"xterm Shift+Right", "\x1b[1;2C", {K(0, 77, S)}},
      {"xterm Shift+End", "\x1b[1;2F", {K(0, 79, S)}},
      {"xterm Shift+Del", "\x1b[3;2~", {K(0, 83, S)}},
      {"xterm Ctrl+Shift+Right", "\x1b[1;6C", {K(0, 116, S | C)}},
      {"xterm Alt+PgUp", "\x1b[5;3~", {K(0, 153, A)}},
      {"xterm Meta+Up", "\x1b[1;9A", {K(0, 152, A)}},
      {"xterm Alt+q", "\x1bq", {K(0, 16, A)}},
      {"xterm Alt+a",
       "\x1b"
       "a",
       {K(0, 30, A)}},
      {"xterm Alt+m", "\x1bm", {K(0, 50, A)}},
      {"xterm Alt+Shift+x", "\x1bX", {K(0, 45, A)}},
      {"xterm Alt+1",
       "\x1b"
       "1",
       {K(0, 120, A)}},
      {"xterm Alt+0",
       "\x1b"
       "0",
       {K(0, 129, A)}},
      {"xterm Alt+Enter", "\x1b\r", {K(0, 28, A)}},
      {"xterm Enter", "\r", {K(13, 28)}},
      {"xterm Ctrl+J is Enter", "\n", {K(13, 28)}},
      {"xterm Tab", "\t", {K(9, 15)}},
      {"xterm Backspace", "\x7f", {K(8, 14)}},
      {"xterm Ctrl+H is Backspace", "\x08", {K(8, 14)}},
      {"xterm Ctrl+A", "\x01", {K(1, 30, C)}},
      {"xterm Ctrl+C", "\x03", {K(3, 46, C)}},
      {"xterm Ctrl+Z", "\x1a", {K(26, 44, C)}},
      {"xterm Ctrl+Backslash", "\x1c", {K(28, 43, C)}},
      {"xterm printable", "aZ ~", {K('a', 30), K('Z', 44), K(' ', 57), K('~', 41)}},
      {"xterm e acute", "\xc3\xa9", {K(0x82, 0)}},
      {"xterm box piece", "\xe2\x94\x80", {K(0xC4, 0)}},
      // A character the screen cannot show is refused, and the keys around it still count; a C1
      // control code is no key at all, and Alt with a character is not one either.
      {"xterm euro has no byte", "\xe2\x82\xac", {R()}},
      {"xterm umlauts around a euro",
       "\xc3\xa4\xe2\x82\xac\xc3\xb6",
       {K(0x84, 0), R(), K(0x94, 0)}},
      {"xterm CJK character", "\xe6\x97\xa5", {R()}},
      {"xterm C1 control", "\xc2\x9b", {}},
      {"xterm Alt+euro", "\x1b\xe2\x82\xac", {}},
      {"xterm sequence then text", "\x1b[Ab", {K(0, 72), K('b', 48)}},
      {"xterm modifyOtherKeys Ctrl+Tab", "\x1b[27;5;9~", {K(0, 148, C)}},
      {"CSI u Ctrl+a", "\x1b[97;5u", {K(1, 30, C)}},
      {"CSI u Shift+Enter", "\x1b[13;2u", {K(13, 28, S)}},
      {"CSI u e acute", "\x1b[233u", {K(0x82, 0)}},
      {"CSI u euro is refused", "\x1b[8364u", {R()}},
      {"modifyOtherKeys euro is refused", "\x1b[27;2;8364~", {R()}},
      {"CSI u Alt+euro is no key", "\x1b[8364;3u", {}},
      // sequences that are not keys, or broken ones, vanish whole
      {"unknown final", "\x1b[1;5X", {}},
      {"device attributes reply", "\x1b[?1;2c", {}},
      {"cursor position report", "\x1b[12;40R", {}},
      {"bracketed paste start", "\x1b[200~", {}},
      {"focus in", "\x1b[I", {}},
      {"unknown SS3", "\x1bOz", {}},
      {"Linux console unknown", "\x1b[[Z", {}},
      {"cut by a new sequence", "\x1b[1;\x1b[A", {K(0, 72)}},
      {"stray UTF-8 byte",
       "\xff"
       "a",
       {K('a', 30)}},
      {"broken UTF-8",
       "\xc3"
       "A",
       {K('A', 30)}},
      {"overlong UTF-8", "\xc1\x81\xe0\x81\x81", {}},
      // tmux
      {"tmux Home", "\x1b[1~", {K(0, 71)}},
      {"tmux End", "\x1b[4~", {K(0, 79)}},
      {"tmux Ctrl+Right", "\x1b[1;5C", {K(0, 116, C)}},
      {"tmux Shift+F5", "\x1b[15;2~", {K(0, 88, S)}},
      {"tmux F12", "\x1b[24~", {K(0, 134)}},
      // Linux console
      {"linux F1", "\x1b[[A", {K(0, 59)}},
      {"linux F2", "\x1b[[B", {K(0, 60)}},
      {"linux F3", "\x1b[[C", {K(0, 61)}},
      {"linux F4", "\x1b[[D", {K(0, 62)}},
      {"linux F5", "\x1b[[E", {K(0, 63)}},
      {"linux F6", "\x1b[17~", {K(0, 64)}},
      {"linux Alt+x", "\x1bx", {K(0, 45, A)}},
      {"linux Shift+Tab", "\x1b\t", {K(0, 15, S)}},
      {"linux Shift+F3 (F13)", "\x1b[25~", {K(0, 86, S)}},
      {"linux Shift+F5 (F15)", "\x1b[28~", {K(0, 88, S)}},
      {"linux Shift+F10 (F20)", "\x1b[34~", {K(0, 93, S)}},
      {"linux F11, also its Shift+F1", "\x1b[23~", {K(0, 133)}},
      {"CSI 30 ~ names no key", "\x1b[30~", {}},
      // PuTTY
      {"putty F1", "\x1b[11~", {K(0, 59)}},
      {"putty F4", "\x1b[14~", {K(0, 62)}},
      {"putty Alt+Up", "\x1b\x1b[A", {K(0, 152, A)}},
      {"putty Alt+Home", "\x1b\x1b[1~", {K(0, 151, A)}},
      {"putty Alt+F1", "\x1b\x1bOP", {K(0, 104, A)}},
      {"putty keypad 1", "\x1bOq", {K('1', 79)}},
      {"putty keypad Enter", "\x1bOM", {K(13, 28)}},
      {"putty keypad minus", "\x1bOm", {K('-', 74)}},
      // rxvt
      {"rxvt Home", "\x1b[7~", {K(0, 71)}},
      {"rxvt End", "\x1b[8~", {K(0, 79)}},
      {"rxvt F5", "\x1b[15~", {K(0, 63)}},
      {"rxvt Shift+Up", "\x1b[a", {K(0, 72, S)}},
      {"rxvt Ctrl+Left", "\x1bOd", {K(0, 115, C)}},
      {"rxvt Shift+Del", "\x1b[3$", {K(0, 83, S)}},
      {"rxvt Ctrl+PgUp", "\x1b[5^", {K(0, 132, C)}},
      {"rxvt Ctrl+Shift+Home", "\x1b[7@", {K(0, 119, S | C)}},
      // mouse
      {"SGR left press", "\x1b[<0;10;5M", {M(9, 4, 1)}},
      {"SGR press, drag, release",
       "\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<0;2;1m",
       {M(0, 0, 1), M(1, 0, 1), M(1, 0, 0)}},
      {"SGR right click", "\x1b[<2;3;3M\x1b[<2;3;3m", {M(2, 2, 2), M(2, 2, 0)}},
      {"SGR middle press", "\x1b[<1;3;3M", {M(2, 2, 4)}},
      {"SGR two buttons",
       "\x1b[<0;4;4M\x1b[<2;4;4M\x1b[<0;4;4m",
       {M(3, 3, 1), M(3, 3, 3), M(3, 3, 2)}},
      {"SGR motion, nothing held", "\x1b[<35;7;8M", {M(6, 7, 0)}},
      {"SGR Ctrl+click", "\x1b[<16;1;1M", {M(0, 0, 1)}},
      {"SGR wheel ignored", "\x1b[<64;3;3M\x1b[<65;3;3M", {}},
      {"SGR short report", "\x1b[<0;3M", {}},
      {"X10 press and release", "\x1b[M *%\x1b[M#*%", {M(9, 4, 1), M(9, 4, 0)}},
      {"urxvt press", "\x1b[32;10;5M", {M(9, 4, 1)}},
      {"Esc just before a mouse report", "\x1b\x1b[<35;2;2M", {K(27, 1), M(1, 1, 0)}},
  };
  // The table is built once and lives until the program ends, so the tests can hold references
  // into it.
  return cases;
}

// Each input arrives in a single read here, which separates plain decoding errors from the ones
// that only a cut brings out.
TEST(InputDecoder, TerminalSequences) {
  for (const Case& c : Cases()) {
    std::vector<InputEvent> got = Decode({c.bytes});
    EXPECT_TRUE(Same(got, c.expect)) << c.name << ": input " << Escaped(c.bytes) << "\n  got "
                                     << Show(got) << "\n  expected " << Show(c.expect);
  }
}

// A read may end anywhere, so the decoder has to keep an unfinished sequence and not settle it
// early. "\x1b[A" is cut after Esc and after the bracket; neither piece may turn into an Esc key
// or Alt+[.
TEST(InputDecoder, SequencesCutAcrossReads) {
  for (const Case& c : Cases()) {
    // Both pieces stay non-empty, since the cut runs from 1 to one short of the size. One-byte
    // inputs skip this loop and are covered by the byte-by-byte pass.
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      std::vector<InputEvent> got = Decode({c.bytes.substr(0, cut), c.bytes.substr(cut)});
      EXPECT_TRUE(Same(got, c.expect)) << c.name << ": input " << Escaped(c.bytes.substr(0, cut))
                                       << "| " << Escaped(c.bytes.substr(cut)) << "\n  got "
                                       << Show(got) << "\n  expected " << Show(c.expect);
    }
    // One byte per read stops at every intermediate state in a single run, which a two-way cut
    // cannot do.
    std::vector<std::string> bytes;
    for (char b : c.bytes) bytes.push_back(std::string(1, b));
    std::vector<InputEvent> got = Decode(bytes);
    EXPECT_TRUE(Same(got, c.expect))
        << c.name << " byte by byte: input " << Escaped(c.bytes) << "\n  got " << Show(got);
  }
}

// Esc is both a key and the start of longer sequences, so Feed alone cannot decide. Pending tells
// the caller that something waits, and Flush settles it as the key once no more bytes have come.
TEST(InputDecoder, EscAloneWaitsForTheDelay) {
  InputDecoder decoder;
  std::deque<InputEvent> out;
  decoder.Feed("\x1b", 1, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.Pending());
  decoder.Flush(out);
  EXPECT_FALSE(decoder.Pending());
  // An assertion that ends the test, because the next line reads the first element.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key, (KeyStroke{27, 1, 0}));

  // The same decoder is used again to show that a flush leaves no Esc behind that would turn Up
  // into Alt+Up. Feed appends, so the list is emptied first.
  out.clear();
  decoder.Feed("\x1b[A", 3, out);
  EXPECT_FALSE(decoder.Pending());  // a complete sequence leaves nothing waiting
  EXPECT_EQ(out.size(), 1u);
}

// What a flush does depends on whether the unfinished bytes mean something as keys. Esc with "["
// or "O" becomes Alt with that key, while a longer piece of a sequence, a mouse report or a UTF-8
// character is dropped whole, so none of its digits show up as typed text.
TEST(InputDecoder, WhatTheEscDelayCutsOff) {
  struct Flushed {
    const char* name;
    std::string bytes;
    std::vector<InputEvent> expect;
  } cases[] = {
      {"Esc twice", "\x1b\x1b", {K(27, 1), K(27, 1)}},
      {"Esc then a key",
       "\x1b\x1b"
       "a",
       {K(27, 1), K(0, 30, A)}},
      {"Alt+[", "\x1b[", {K(0, 26, A)}},
      {"Alt+Shift+O", "\x1bO", {K(0, 24, A)}},
      {"cut-off CSI", "\x1b[1;", {}},
      {"cut-off SGR mouse", "\x1b[<0;12", {}},
      {"cut-off UTF-8", "\xe2\x94", {}},
      {"cut-off X10 mouse", "\x1b[M !", {}},
  };
  for (const Flushed& c : cases) {
    std::vector<InputEvent> got = Decode({c.bytes});
    EXPECT_TRUE(Same(got, c.expect)) << c.name << ": input " << Escaped(c.bytes) << "\n  got "
                                     << Show(got) << "\n  expected " << Show(c.expect);
  }
}

// With utf8 off, a valid UTF-8 sequence is still one character, and any other high byte is Alt
// with the byte less 0x80: 0xE1 gives 0x61, Alt+a. As 0xE1 could also begin a three-byte
// character, it has to wait for the next byte or the flush. In "\xc3" "A" the A rules a character
// out, so 0xC3 becomes Alt with 0x43, which is C, and the A then counts as its own key.
TEST(InputDecoder, EightBitModeReadsUtf8AsCharactersAndOtherHighBytesAsMeta) {
  // Holds a list of reads instead of one string, because here a high byte's meaning can hang on
  // what the next read brings.
  struct Meta {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<InputEvent> expect;
  } cases[] = {
      {"Meta+a", {"\xe1"}, {K(0, 30, A)}},
      {"Meta+a then b", {"\xe1", "b"}, {K(0, 30, A), K('b', 48)}},
      {"e acute from a UTF-8 terminal", {"\xc3\xa9"}, {K(0x82, 0)}},
      {"e acute cut across reads", {"\xc3", "\xa9"}, {K(0x82, 0)}},
      {"box piece", {"\xe2\x94\x80"}, {K(0xC4, 0)}},
      {"euro has no byte", {"\xe2\x82\xac"}, {R()}},
      {"broken sequence: meta, then the rest",
       {"\xc3"
        "A"},
       {K(0, 46, A), K('A', 30)}},
      {"overlong form is no character", {"\xc1\x81"}, {K(0, 30, A), K(0, 30, C | A)}},
      {"Meta+1", {"\xb1"}, {K(0, 120, A)}},
      {"Meta+Backspace", {"\xff"}, {K(0, 14, A)}},
      {"Esc prefix still Alt", {"\x1bq"}, {K(0, 16, A)}},
      {"sequences unchanged", {"\x1b[1;5A"}, {K(0, 141, C)}},
      {"plain text", {"ok"}, {K('o', 24), K('k', 37)}},
  };
  for (const Meta& c : cases) {
    std::vector<InputEvent> got = Decode(c.pieces, false);
    // Joined only for the message; the decoder has already had the pieces one by one.
    std::string bytes;
    for (const std::string& p : c.pieces) bytes += p;
    EXPECT_TRUE(Same(got, c.expect)) << c.name << ": input " << Escaped(bytes) << "\n  got "
                                     << Show(got) << "\n  expected " << Show(c.expect);
  }
}

// Press, drag and release come in separate Feed calls, so the held buttons have to live in the
// decoder and not in the handling of one read. The lengths passed are exact, 9, 10 and 9 bytes,
// and leave out the literal's closing NUL.
TEST(InputDecoder, MouseButtonsCarryOverReads) {
  InputDecoder decoder;
  std::deque<InputEvent> out;
  decoder.Feed("\x1b[<0;5;5M", 9, out);
  decoder.Feed("\x1b[<32;6;5M", 10, out);
  decoder.Feed("\x1b[<0;6;5m", 9, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].mouse, (MouseReport{5, 4, 1}));  // dragging still holds the button
  EXPECT_EQ(out[2].mouse, (MouseReport{5, 4, 0}));
}

// A sequence too long to keep must still be followed to its final byte. If the decoder merely gave
// up, the remaining 1s and the ~ would come out as typed keys; only the x after them may.
TEST(InputDecoder, OverlongSequenceIsDropped) {
  std::string bytes = "\x1b[" + std::string(200, '1') + "~x";
  std::vector<InputEvent> got = Decode({bytes});
  EXPECT_TRUE(Same(got, {K('x', 45)})) << Show(got);
  // Cut after Esc, the bracket and 98 digits, so that the second read begins inside the digits and
  // must go on with the same sequence.
  got = Decode({bytes.substr(0, 100), bytes.substr(100)});
  EXPECT_TRUE(Same(got, {K('x', 45)})) << Show(got);
}

TEST(InputDecoder, ArbitraryBytesNeverDerailIt) {
  // Bytes that sequences are made of, in random order and random reads; afterwards a key must
  // still decode alone. The sanitizers watch every access on the way.
  const std::string alphabet =
      "\x1b\x1b\x1b[[[OOO<<;;;0123456789~MmABCDPRZ$^@u\x7f\r\xc3\xa9\xe2\x80";
  // The fixed seed and the plain remainders below give the same bytes on every run and with every
  // standard library, so a failure can be repeated. A distribution object could differ between
  // libraries.
  std::mt19937 random(437);
  // Both modes run, since high bytes take different paths in them.
  for (bool utf8 : {true, false}) {
    InputDecoder decoder(utf8);
    std::deque<InputEvent> out;
    for (int read = 0; read < 20000; ++read) {
      std::string bytes;
      // From 1 to 12 bytes, so that reads often end inside a sequence.
      int length = int(random() % 12) + 1;
      for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
      decoder.Feed(bytes.data(), bytes.size(), out);
      // About one read in eight is followed by a flush. The others leave unfinished sequences for
      // the next read to run into.
      if (random() % 8 == 0) decoder.Flush(out);
      // The events of random input are not checked; clearing them keeps the list from growing over
      // 20000 reads.
      out.clear();
    }
    // Settles whatever the last read left open. A waiting Esc, for example, would otherwise join
    // the next bytes and make Alt+Up out of Up.
    decoder.Flush(out);
    out.clear();
    decoder.Feed("\x1b[A", 3, out);
    // Exactly one event must come out: none would mean that the key was swallowed by old state,
    // more that old bytes came out with it.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key, (KeyStroke{0, 72, 0}));
  }
}

}  // namespace
}  // namespace velmora
