// A machine without a screen: the launcher needs DOS's name space, not its display.
#include "launcher/launcher_machine.h"

#include <memory>

#include "platform/machine.h"
#include "platform/program_end.h"

namespace velmora {

namespace {

// The launcher links nothing that reads a key or shows a dialog (a test looks for the dialog
// engine in its program); should a change bring in a wait for a key, the wait ends the call
// instead of hanging on a screen nobody sees.
constexpr int kWaitedForKey = 99;

class NoScreenBackend : public Backend {
 public:
  void ReadInput(std::deque<InputEvent>&, int64_t timeoutMicros) override {
    if (timeoutMicros > 0) throw ProgramEnd{kWaitedForKey};
  }
  void Present(const Machine&) override {}
  // Time passes only in the waits, at once: nothing here is worth waiting for.
  int64_t NowMicros() override { return now_; }
  void Sleep(int64_t micros) override { now_ += micros; }
  void Speaker(int) override {}

 private:
  int64_t now_ = 0;
};

}  // namespace

void InstallLauncherMachine() {
  InstallMachine(std::make_unique<Machine>(std::make_unique<NoScreenBackend>(), Adapter::Vga));
}

}  // namespace velmora
