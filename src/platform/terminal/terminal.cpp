// Running a program on the real terminal: set-up, restore on every way out, the final screen.
#include "platform/terminal/terminal.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "platform/machine.h"
#include "platform/terminal/presenter.h"
#include "platform/program_end.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminal_environment.h"
#include "platform/terminal/tty.h"

namespace velmora {

namespace {

void Complain(const char* programName, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", programName, text.c_str());
}

}  // namespace

int RunOnTerminal(const char* programName, const std::function<int()>& body) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    Complain(programName, "standard input and output must be a terminal");
    return 1;
  }
  // Only the character set follows the locale: numbers and messages stay as they are.
  std::setlocale(LC_CTYPE, "");
  std::string error;
  std::unique_ptr<Tty> tty = Tty::Open(error);
  if (!tty) {
    Complain(programName, error);
    return 1;
  }
  std::string warning;
  Adapter adapter = ChooseAdapter(std::getenv("VELMADAPTER"), std::getenv("NO_COLOR"),
                                  tty->Caps().colours >= 8, warning);
  if (!warning.empty()) Complain(programName, warning);
  bool soundOn = SoundWanted(std::getenv("VELMSOUND"));

  int status = 0;
  std::string finalText;
  std::string failure;
  {
    SignalGuard signals;
    // The machine is made first, so what it reports while reading its settings (a bad drive
    // map entry) goes to the normal screen, where the user still sees it after the run.
    InstallMachine(
        std::make_unique<Machine>(std::make_unique<TerminalBackend>(*tty, soundOn), adapter));
    tty->Start();
    try {
      status = body();
    } catch (const ProgramEnd& end) {
      status = end.exitCode;
    } catch (const std::exception& e) {
      failure = e.what();
      status = 1;
    } catch (...) {
      failure = "ended by an unexpected exception";
      status = 1;
    }
    // An ending signal leaves no trace: no final screen, the usual status.
    if (int sig = TerminationSignal()) {
      status = 128 + sig;
    } else {
      finalText = FinalScreenText(TheMachine(), tty->Utf8());
    }
    InstallMachine(nullptr);
    tty->Stop();
  }
  std::fputs(finalText.c_str(), stdout);
  std::fflush(stdout);
  if (!failure.empty()) Complain(programName, failure);
  return status;
}

}  // namespace velmora
