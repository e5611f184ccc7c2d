// velmora-shell: the menu shell, one pass per run.
#include <string>

#include "platform/terminal/terminal.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  // The DOS command tail: the arguments as one line.
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return velmora::RunOnTerminal("velmora-shell", [&] { return velmora::ShellMain(tail); });
}
