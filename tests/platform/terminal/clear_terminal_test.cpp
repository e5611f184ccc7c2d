// ClearTerminal: the clear string of TERM's terminfo entry, or nothing when there is none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/terminal/tty.h"

namespace velmora {
namespace {

// What ClearTerminal writes for TERM=term into a pipe, and whether it said it cleared.
std::string ClearedBytes(const char* term, bool& cleared) {
  const char* before = std::getenv("TERM");
  const std::string saved = before ? before : "";
  setenv("TERM", term, 1);
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  cleared = ClearTerminal(fds[1]);
  close(fds[1]);
  std::string bytes;
  char buffer[64];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, size_t(n));
  close(fds[0]);
  if (before) setenv("TERM", saved.c_str(), 1); else unsetenv("TERM");
  return bytes;
}

TEST(ClearTerminalTest, WritesTheEntrysClearStringOrNothing) {
  struct Case {
    const char* term;
    bool cleared;
    std::string bytes;
  };
  const Case cases[] = {
      {"xterm-256color", true, "\x1b[H\x1b[2J"},
      {"vt100", true, "\x1b[H\x1b[J"},  // its padding ($<50>) is a delay, not bytes
      {"linux", true, "\x1b[H\x1b[J"},
      {"dumb", false, ""},              // a terminal that cannot clear
      {"no-such-terminal", false, ""},  // no entry
  };
  for (const Case& c : cases) {
    bool cleared = !c.cleared;
    EXPECT_EQ(ClearedBytes(c.term, cleared), c.bytes) << c.term;
    EXPECT_EQ(cleared, c.cleared) << c.term;
  }
}

}  // namespace
}  // namespace velmora
