// End-to-end helper: key sequences read from the terminfo database with tigetstr.
#include "terminal_keys.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <stdexcept>

namespace velmora::e2e {

namespace {

// The key a terminal has in place of one it lacks.
struct StandIn {
  const char* capability;
  const char* instead;
};
constexpr StandIn kStandIns[] = {{"khome", "kfnd"}, {"kend", "kslt"}};

// A capability's string, "" when the entry lacks it.
std::string Capability(const std::string& name) {
  char* value = tigetstr(name.c_str());
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return value;
}

}  // namespace

std::string KeySequence(const std::string& term, const std::string& capability) {
  // setupterm asks the descriptor for the window size only: /dev/null answers nothing.
  const int fd = open("/dev/null", O_RDWR);
  int error = 0;
  const int status = setupterm(term.c_str(), fd, &error);
  if (fd >= 0) close(fd);
  if (status != OK) throw std::runtime_error("no terminfo entry for TERM=" + term);
  std::string bytes = Capability(capability);
  for (const StandIn& s : kStandIns)
    if (bytes.empty() && capability == s.capability) bytes = Capability(s.instead);
  del_curterm(cur_term);
  if (bytes.empty()) throw std::runtime_error("TERM=" + term + " has no key " + capability);
  return bytes;
}

}  // namespace velmora::e2e
