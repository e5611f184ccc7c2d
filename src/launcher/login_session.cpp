// The launcher as a login shell or an sshd ForceCommand: a menu-only account runs no command.
#include "launcher/login_session.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace velmora {

namespace {

constexpr const char* kRefusedOption =
    "velmora: this account runs the menus only: a command given with -c is not run\n";
constexpr const char* kRefusedSshCommand =
    "velmora: this account runs the menus only: the command given to ssh is not run\n";

// A cluster of short options holding c ("-c", "-lc"), before the words end the options.
bool AsksForCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--" || arg == "--batch" || arg.size() < 2 || arg[0] != '-') return false;
    if (arg[1] != '-' && arg.find('c') != std::string::npos) return true;
    if (arg == "--shell") ++i;  // its program is no option
  }
  return false;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const struct passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

}  // namespace

std::string RefusedCommand(int argc, char** argv) {
  // Under ForceCommand sshd sets it only when the client asked for a command.
  if (std::getenv("SSH_ORIGINAL_COMMAND")) return kRefusedSshCommand;
  if (AsksForCommand(argc, argv)) return kRefusedOption;
  return "";
}

std::string EnterHomeWhenLogin(const char* argv0) {
  if (!argv0 || argv0[0] != '-') return "";
  const std::string home = HomeFolder();
  if (home.empty()) return "velmora: no home folder is known: the menus start here\n";
  if (chdir(home.c_str()) != 0)
    return "velmora: " + home + ": " + std::strerror(errno) + ": the menus start here\n";
  return "";
}

}  // namespace velmora
