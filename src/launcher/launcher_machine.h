// The machine the launcher keeps for its DOS name space: drives, directories, names. It shows
// nothing and reads no keys.
#pragma once

namespace velmora {

// Installs a fresh machine, started as the shell starts its own: in the drive and directory of
// the host working directory, with the drive map of VELMDRIVES.
void InstallLauncherMachine();

}  // namespace velmora
