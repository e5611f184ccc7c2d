// ReadBatchFile: the ownership and permission checks on the open descriptor, then the lines.
#include "launcher/batch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/file_trust.h"

namespace velmora {

namespace {

// Turns a host batch file into lines in two steps. ReadBatchFile opens the path once and makes its
// checks with fstat on that descriptor, so the file checked is the file read even if the name is
// replaced meanwhile. Only after a full read does it hand the bytes to BatchLines, so a refusal or
// read error leaves the list empty and the reason in refusal.
constexpr char kCtrlZ = 0x1A;

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

// A final line end adds no empty line: "a\r\n\r\nb\n" gives "a", "" and "b", and empty input gives
// none. Without a Ctrl-Z, find returns npos and substr keeps the whole text.
std::vector<std::string> BatchLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string text = bytes.substr(0, bytes.find(kCtrlZ));
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

bool ReadBatchFile(const std::string& hostPath, std::vector<std::string>& lines,
                   std::string& refusal) {
  lines.clear();
  refusal.clear();
  // Non-blocking, so that a FIFO put in the file's place cannot hold the open.
  Descriptor file{open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) {
    refusal = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    return false;
  }
  refusal = DistrustOf(file.fd, TrustedOwners::User);
  if (!refusal.empty()) return false;
  const int flags = fcntl(file.fd, F_GETFL);
  if (flags >= 0) fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);

  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(file.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      refusal = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, size_t(n));
  }
  lines = BatchLines(bytes);
  return true;
}

}  // namespace velmora
