// The launcher as a login shell or an sshd ForceCommand: a menu-only account runs no command.
#pragma once

#include <string>

namespace velmora {

// What `velmora -c COMMAND` gets (what scp, sftp and `ssh host command` send to a login shell):
// the command is never run. The launcher's option parser answers -c with it.
inline constexpr const char* kRefusedOption =
    "velmora: this account runs the menus only: a command given with -c is not run\n";

// The command sshd's ForceCommand hands over in SSH_ORIGINAL_COMMAND: the one line that
// refuses it, or "" when there is none. The command is never run.
std::string RefusedSshCommand();

// A login shell (argv[0] beginning with "-") starts in the user's home folder, as a login does.
// Returns a warning line when that folder cannot be entered, else "".
std::string EnterHomeWhenLogin(const char* argv0);

}  // namespace velmora
