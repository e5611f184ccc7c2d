// Running a program on the real terminal: set-up, restore on every way out, the final screen.
#include "platform/terminal/terminal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/machine.h"
#include "platform/program_end.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/message_lines.h"
#include "platform/terminal/presenter.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminal_environment.h"
#include "platform/terminal/tty.h"

namespace velmora {

namespace {

// A warning printed before the screen is taken over stays readable this long, or until a key.
constexpr int kWarningPauseMillis = 3000;

struct RunState {
  bool outputRedirected = false;
  bool utf8 = false;
};

RunState& State() {
  static RunState state;
  return state;
}

void Complain(const char* programName, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", programName, text.c_str());
}

std::string HostText(std::string_view text, bool utf8) {
  if (utf8) return Cp437ToUtf8(text);
  std::string out;
  for (char c : text) out += Cp437ToAscii(uint8_t(c));
  return out;
}

}  // namespace

bool OutputRedirected() {
  return State().outputRedirected;
}

void WriteOutputLine(std::string_view text) {
  std::string line = HostText(text, State().utf8) + '\n';
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

int RunOnTerminal(const char* programName, const std::function<int()>& body, Streams streams) {
  bool streamsAreTerminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  if (streams == Streams::Terminal && !streamsAreTerminal) {
    Complain(programName, "standard input and output must be a terminal");
    return kCannotRunExitCode;
  }
  std::string error;
  std::unique_ptr<Tty> tty = Tty::Open(error);
  if (!tty) {
    Complain(programName, error);
    return kCannotRunExitCode;
  }
  State().outputRedirected = !isatty(STDOUT_FILENO);
  State().utf8 = tty->Utf8();

  int status = 0;
  std::string finalText;
  std::string failure;
  {
    SignalGuard signals;
    std::string warning;
    Adapter adapter = ChooseAdapter(std::getenv("VELMADAPTER"), std::getenv("NO_COLOR"),
                                    tty->Caps().colours >= 8, warning);
    if (!warning.empty()) {
      // Said before the screen is taken over, where the user sees it, and long enough to read.
      int rows = 0, cols = 0;
      tty->Size(rows, cols);
      std::string text = WrapAtBlanks(std::string(programName) + ": " + warning, cols);
      std::fputs(text.c_str(), stderr);
      tty->PauseForReading(kWarningPauseMillis);
    }
    bool soundOn = SoundWanted(std::getenv("VELMSOUND"));
    // The machine is made first, so what it reports while reading its settings (a bad drive
    // map entry) goes to the normal screen, where the user still sees it after the run.
    InstallMachine(
        std::make_unique<Machine>(std::make_unique<TerminalBackend>(*tty, soundOn), adapter));
    if (!TerminationSignal()) {
      tty->Start();
      status = RunToEnd(body, failure);
    }
    // An ending signal leaves no trace: no final screen, the usual status.
    if (int sig = TerminationSignal()) {
      status = 128 + sig;
    } else {
      finalText = FinalScreenText(TheMachine(), tty->Utf8());
    }
    InstallMachine(nullptr);
    tty->RestoreSize();
    tty->Stop();
  }
  // With its output in a file, the program's screen is still the terminal's.
  if (State().outputRedirected) {
    tty->Write(finalText);
  } else {
    std::fputs(finalText.c_str(), stdout);
    std::fflush(stdout);
  }
  if (!failure.empty()) Complain(programName, failure);
  return status;
}

}  // namespace velmora
