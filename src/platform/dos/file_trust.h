// Whether an open file may decide what runs: its owner and who else may write it, from fstat.
#pragma once

#include <string>

namespace velmora {

// Who may own a file that decides what runs. The batch files are always the user's own (the
// shell writes them); menus, the paths file and the configuration may also be root's, so an
// administrator can install shared ones.
enum class TrustedOwners { User, UserOrRoot };

// Why the open descriptor's file may not decide what runs, "" when it may: a regular file owned
// by the effective user (or root where owners allow) that neither its group nor others may
// write. The descriptor itself is examined, so what is checked is what is then read, wherever a
// symbolic link on the way pointed.
std::string DistrustOf(int fd, TrustedOwners owners);

}  // namespace velmora
