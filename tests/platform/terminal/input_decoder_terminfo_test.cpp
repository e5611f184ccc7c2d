// Input decoder against the terminfo database: every key string terminals are recorded as
// sending decodes to its BIOS pair.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/terminal/input_decoder.h"

// Last: term.h defines capability names as macros.
#include <curses.h>
#include <term.h>

namespace velmora {
namespace {

// Takes key strings from the terminfo entries installed on the host and expects each to decode to
// exactly one key event. For each terminal name, setupterm makes the entry current, tigetstr reads
// the capabilities of kCaps from it, and del_curterm releases it, so the calls must stay in that
// order. Terminals that are not installed are skipped, as are capabilities an entry lacks.
constexpr uint8_t S = kShiftBit, C = kCtrlBit, A = kAltBit;

// key holds character, scan code and modifiers: {8, 14, 0} is a key with character 8, and {0, 115,
// C} has no character and counts only with Ctrl set.
struct CapKey {
  const char* cap;
  KeyStroke key;
};

// Standard key capabilities and the xterm-style extended ones (kLFT5 is Ctrl+Left, kRIT is
// Shift+Right, kUP3 is Alt+Up).
const CapKey kCaps[] = {
    {"kcuu1", {0, 72, 0}},  {"kcud1", {0, 80, 0}},  {"kcub1", {0, 75, 0}},  {"kcuf1", {0, 77, 0}},
    {"khome", {0, 71, 0}},  {"kend", {0, 79, 0}},   {"kpp", {0, 73, 0}},    {"knp", {0, 81, 0}},
    {"kich1", {0, 82, 0}},  {"kdch1", {0, 83, 0}},  {"kf1", {0, 59, 0}},    {"kf2", {0, 60, 0}},
    {"kf3", {0, 61, 0}},    {"kf4", {0, 62, 0}},    {"kf5", {0, 63, 0}},    {"kf6", {0, 64, 0}},
    {"kf7", {0, 65, 0}},    {"kf8", {0, 66, 0}},    {"kf9", {0, 67, 0}},    {"kf10", {0, 68, 0}},
    {"kf11", {0, 133, 0}},  {"kf12", {0, 134, 0}},  {"kcbt", {0, 15, S}},   {"kbs", {8, 14, 0}},
    {"kent", {13, 28, 0}},  {"kLFT5", {0, 115, C}}, {"kRIT5", {0, 116, C}}, {"kUP5", {0, 141, C}},
    {"kDN5", {0, 145, C}},  {"kHOM5", {0, 119, C}}, {"kEND5", {0, 117, C}}, {"kPRV5", {0, 132, C}},
    {"kNXT5", {0, 118, C}}, {"kLFT", {0, 75, S}},   {"kRIT", {0, 77, S}},   {"kHOM", {0, 71, S}},
    {"kEND", {0, 79, S}},   {"kDC", {0, 83, S}},    {"kIC", {0, 82, S}},    {"kUP3", {0, 152, A}},
    {"kDN3", {0, 154, A}},  {"kLFT3", {0, 155, A}}, {"kRIT3", {0, 157, A}},
};

const char* const kTerminals[] = {"xterm-256color", "xterm",        "linux",
                                  "rxvt",           "rxvt-unicode", "screen",
                                  "tmux-256color",  "putty",        "vt220"};

std::string Escaped(const std::string& bytes) {
  std::string s;
  char buf[8];
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      s += "ESC ";
    } else if (c > 0x20 && c < 0x7F) {
      s += char(c);
      s += ' ';
    } else {
      std::snprintf(buf, sizeof buf, "\\x%02x ", c);
      s += buf;
    }
  }
  return s;
}

TEST(InputDecoderTerminfo, EveryRecordedKeyString) {
  int terminalsFound = 0;
  for (const char* name : kTerminals) {
    int error = 0;
    // With a non-null error pointer setupterm returns on failure; with a null one it would print a
    // message and exit the whole test program.
    if (setupterm(name, STDOUT_FILENO, &error) != OK) continue;  // not installed here
    ++terminalsFound;
    int checked = 0;
    for (const CapKey& c : kCaps) {
      char* value = tigetstr(const_cast<char*>(c.cap));
      // Null means the entry has no such string, and -1 cast to a pointer means the name is not a
      // string capability. Neither may reach std::string.
      if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
      std::string bytes = value;
      ++checked;
      InputDecoder decoder;
      std::deque<InputEvent> out;
      decoder.Feed(bytes.data(), bytes.size(), out);
      // Turns a sequence still held as unfinished into its final events, so that it shows up in
      // the failure text.
      decoder.Flush(out);
      bool ok = out.size() == 1 && out[0].kind == InputEvent::Kind::Key && out[0].key == c.key;
      std::string got;
      for (const InputEvent& e : out)
        got += "(" + std::to_string(e.key.ch) + "," + std::to_string(e.key.scan) + ",mods " +
               std::to_string(e.key.mods) + ") ";
      EXPECT_TRUE(ok) << name << " " << c.cap << ": input " << Escaped(bytes) << "\n  got "
                      << (got.empty() ? "nothing" : got) << "\n  expected (" << int(c.key.ch) << ","
                      << int(c.key.scan) << ",mods " << int(c.key.mods) << ")";
    }
    // At least 11 strings must have been tried, or an almost empty entry would pass unnoticed.
    EXPECT_GT(checked, 10) << name;
    del_curterm(cur_term);
  }
  // The terminal the project is built on must be there, or this test would check nothing.
  EXPECT_GT(terminalsFound, 0);
}

}  // namespace
}  // namespace velmora
