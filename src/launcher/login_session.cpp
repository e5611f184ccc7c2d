// The launcher as a login shell or an sshd ForceCommand: a menu-only account runs no command.
#include "launcher/login_session.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace velmora {

namespace {

constexpr const char* kRefusedSshCommand =
    "velmora: this account runs the menus only: the command given to ssh is not run\n";

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const struct passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

}  // namespace

std::string RefusedSshCommand() {
  // Under ForceCommand sshd sets it only when the client asked for a command.
  return std::getenv("SSH_ORIGINAL_COMMAND") ? kRefusedSshCommand : "";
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
