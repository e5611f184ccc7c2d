// One line read from standard input without echo, for a secret typed at a command line.
#include "platform/terminal/hidden_line.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iterator>

namespace velmora {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

struct termios savedModes;
struct sigaction savedActions[std::size(kEndingSignals)];

// Ctrl+C at the prompt: the echo comes back before the program ends as the signal would end it.
void RestoreAndEnd(int signal) {
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
  (void)!write(STDERR_FILENO, "\n", 1);  // the line the prompt began
  for (size_t i = 0; i < std::size(kEndingSignals); ++i)
    if (kEndingSignals[i] == signal) sigaction(signal, &savedActions[i], nullptr);
  raise(signal);
}

bool ReadLine(std::string& line) {
  line.clear();
  char c;
  bool any = false;
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    any = true;
    if (c == '\n') break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

}  // namespace

bool ReadHiddenLine(const std::string& prompt, std::string& line) {
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedModes) != 0) return ReadLine(line);
  struct sigaction action {};
  action.sa_handler = RestoreAndEnd;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    sigaction(kEndingSignals[i], nullptr, &savedActions[i]);
    // A signal ignored from the start stays ignored.
    if (savedActions[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &action, nullptr);
  }
  struct termios quiet = savedModes;
  quiet.c_lflag &= tcflag_t(~(ECHO | ECHONL));
  quiet.c_lflag |= ICANON;
  // Echo goes off before the prompt shows: what is typed as soon as it shows stays hidden.
  tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  std::fputs(prompt.c_str(), stderr);
  std::fflush(stderr);
  const bool read = ReadLine(line);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i)
    sigaction(kEndingSignals[i], &savedActions[i], nullptr);
  std::fputs("\n", stderr);  // the Enter that was not echoed
  return read;
}

}  // namespace velmora
