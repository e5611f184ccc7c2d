// The launcher as a login shell or an sshd ForceCommand: a menu-only account runs no command.
#pragma once

#include <string>

namespace velmora {

// A command handed to the launcher as to a shell: `velmora -c COMMAND` (what scp, sftp and
// `ssh host command` send to a login shell) or SSH_ORIGINAL_COMMAND under sshd's ForceCommand.
// Returns the one line that refuses it, or "" when there is none. The command is never run.
std::string RefusedCommand(int argc, char** argv);

// A login shell (argv[0] beginning with "-") starts in the user's home folder, as a login does.
// Returns a warning line when that folder cannot be entered, else "".
std::string EnterHomeWhenLogin(const char* argv0);

}  // namespace velmora
