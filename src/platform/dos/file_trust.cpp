// Whether an open file may decide what runs: its owner and who else may write it, from fstat.
#include "platform/dos/file_trust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

constexpr uid_t kRoot = 0;

}  // namespace

std::string DistrustOf(int fd, TrustedOwners owners) {
  struct stat info;
  if (fstat(fd, &info) != 0) return std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  const bool ownOwner = info.st_uid == geteuid() ||
                        (owners == TrustedOwners::UserOrRoot && info.st_uid == kRoot);
  if (!ownOwner) return "it belongs to another user";
  if (info.st_mode & (S_IWGRP | S_IWOTH)) return "others may write to it";
  return "";
}

}  // namespace velmora
