// What DOS holds for the machine: drive map, current directories, name resolution, open handles.
#include "platform/dos/dos_state.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/dos/dos_names.h"

namespace velmora {

namespace {

constexpr int kDriveC = 2;
constexpr int kBytesPerSector = 512;
constexpr int kMaxClusters = 65535;  // what a 16-bit free-space answer can hold
constexpr int kMaxSectorsPerCluster = 128;

// Replace's temporary files: the prefix and the six letters and digits mkstemp puts after it.
constexpr std::string_view kTemporaryPrefix = ".velmora-";
constexpr size_t kTemporaryLetters = 6;
// A temporary file younger than this may belong to a writer that has not locked it yet.
constexpr time_t kStaleSeconds = 2;

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryLetters ||
      name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix)
    return false;
  return std::all_of(name.begin() + kTemporaryPrefix.size(), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

DosStatus Fail(int failure) {
  return {failure, -1};
}
DosStatus Critical(int code) {
  return {0, code};
}

// Host errors in DOS terms; device trouble comes back as a critical error.
DosStatus FromErrno(int err) {
  switch (err) {
    case ENOENT:
      return Fail(dosfail::kFileNotFound);
    case ENOTDIR:
    case ELOOP:
      return Fail(dosfail::kPathNotFound);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBUSY:
    case ENOTEMPTY:
      return Fail(dosfail::kAccessDenied);
    case ETXTBSY:  // a running program's file: another process holds it
      return Fail(dosfail::kSharingViolation);
    case EMFILE:
    case ENFILE:
      return Fail(dosfail::kTooManyFiles);
    case EBADF:
      return Fail(dosfail::kInvalidHandle);
    case ENOSPC:
    case EDQUOT:
      return Fail(dosfail::kDiskFull);
    case EEXIST:
      return Fail(dosfail::kFileExists);
    case EXDEV:
      return Fail(dosfail::kNotSameDevice);
    case ENAMETOOLONG:
      return Fail(dosfail::kBadName);
    case EROFS:
      return Critical(doscritical::kWriteProtected);
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return Critical(doscritical::kDriveNotReady);
    case EIO:
      return Critical(doscritical::kGeneralFailure);
    default:
      return Fail(dosfail::kOther);
  }
}

DosStatus LastErrno() {
  return FromErrno(errno);
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string LowerAscii(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string out(real);
  free(real);
  return out;
}

// The path made absolute from the working directory, without "." and ".." parts or a final "/".
std::string AbsolutePath(const std::string& path) {
  std::error_code ignored;
  std::string absolute = std::filesystem::absolute(path, ignored).lexically_normal().string();
  if (absolute.empty()) return path;
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  return absolute;
}

// The host names of a directory's entries, sorted by byte value, without "." and "..".
DosStatus ListDirectory(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  DIR* d = opendir(dir.c_str());
  if (!d) return errno == ENOENT ? Fail(dosfail::kPathNotFound) : LastErrno();
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    // A file being replaced is no entry: it would take a DOS name and shift the others'.
    if (name != "." && name != ".." && !IsTemporaryName(name)) names.push_back(std::move(name));
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return {};
}

// The host entry a DOS name part means, "" when there is none. The DOS names come first; a host
// name given in full, exactly or in another case, is taken as well.
DosStatus LookUp(const std::string& dir, std::string_view part, GivenAliases& given,
                 std::string& hostName) {
  hostName.clear();
  std::string_view dosForm = WithoutFinalDot(part);
  std::string upper = UpperAscii(dosForm);
  struct stat st;
  // An upper-case host name that exists is the one the plain DOS name belongs to: no other case
  // form of it sorts before it.
  if (IsValid83(upper) && stat(Join(dir, upper).c_str(), &st) == 0) {
    hostName = upper;
    return {};
  }
  std::vector<std::string> names;
  DosStatus listed = ListDirectory(dir, names);
  if (!listed.Ok()) {
    // A directory that may be entered but not listed: the name as given, or in lower case.
    for (const std::string& guess : {std::string(part), std::string(dosForm), LowerAscii(dosForm)})
      if (stat(Join(dir, guess).c_str(), &st) == 0) {
        hostName = guess;
        return {};
      }
    return listed;
  }
  std::vector<std::string> dosNames = AssignDosNames(names, &given);
  for (size_t i = 0; i < names.size(); ++i)
    if (dosNames[i] == upper) hostName = names[i];
  for (size_t i = 0; i < names.size() && hostName.empty(); ++i)
    if (names[i] == part) hostName = names[i];
  for (size_t i = 0; i < names.size() && hostName.empty(); ++i)
    if (UpperAscii(names[i]) == upper) hostName = names[i];
  return {};
}

// The DOS name of one host entry of dir. A directory that may be entered but not listed still
// gives its 8.3 names.
DosStatus DosNameOf(const std::string& dir, const std::string& hostName, GivenAliases& given,
                    std::string& dosName) {
  dosName.clear();
  std::vector<std::string> names;
  DosStatus listed = ListDirectory(dir, names);
  if (!listed.Ok()) {
    if (!IsValid83(hostName)) return listed;
    dosName = UpperAscii(hostName);
    return {};
  }
  auto it = std::lower_bound(names.begin(), names.end(), hostName);
  if (it == names.end() || *it != hostName) return Fail(dosfail::kFileNotFound);
  dosName = AssignDosNames(names, &given)[size_t(it - names.begin())];
  return {};
}

uint8_t AttributesOf(const std::string& hostName, const struct stat& st) {
  uint8_t attributes;
  if (S_ISDIR(st.st_mode)) {
    // Directories never show read-only: the shell lists only plain directories, and a
    // directory its user cannot write to is still one to walk into.
    attributes = kAttrDirectory;
  } else {
    attributes = kAttrArchive;
    if (!(st.st_mode & S_IWUSR)) attributes |= kAttrReadOnly;
  }
  if (!hostName.empty() && hostName[0] == '.') attributes |= kAttrHidden;
  return attributes;
}

bool Within(const std::string& root, const std::string& path) {
  if (root == "/") return path.size() >= 1 && path[0] == '/';
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

std::vector<std::string> PartsBelow(const std::string& root, const std::string& path) {
  std::vector<std::string> parts;
  size_t at = root == "/" ? 1 : root.size() + 1;
  while (at < path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    if (end > at) parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

int DriveOfLetter(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return -1;
}

}  // namespace

// A DOS name taken apart: the drive, the host directories down to the entry, and its last part.
struct DosState::Resolved {
  int drive = 0;
  std::vector<std::string> parents;  // host names from the drive's root
  std::string last;                  // the last part as given; "" names the directory itself
  std::string hostLast;              // the host name of the last part, "" when no entry has it
  std::string directory;             // host path of the parents
  std::string HostPath() const { return Join(directory, hostLast); }
  // The host name a new entry of that name gets: as given, less a final dot DOS ignores.
  std::string NewName() const { return std::string(WithoutFinalDot(last)); }
};

DosState::DosState() {
  const char* spec = std::getenv("VELMDRIVES");
  if (!spec || LoadDriveMap(spec) == 0) {
    ClearDrives();
    MapDrive(kDriveC, "/");
  }
  // Outside every drive the shell starts at the root of C:, or of the first drive there is.
  currentDrive_ = kDriveC;
  for (int d = 0; d < kDrives && !DriveMapped(currentDrive_); ++d)
    if (DriveMapped(d)) currentDrive_ = d;
  FollowHostDirectory();
}

DosState::~DosState() {
  for (Handle& h : handles_)
    if (h.fd >= 0) close(h.fd);
}

int DosState::LoadDriveMap(std::string_view spec) {
  std::vector<std::pair<int, std::string>> good;
  size_t at = 0;
  while (at <= spec.size()) {
    size_t end = spec.find(';', at);
    if (end == std::string_view::npos) end = spec.size();
    std::string entry(spec.substr(at, end - at));
    at = end + 1;
    if (entry.empty()) continue;
    int drive = entry.size() >= 3 && entry[1] == '=' ? DriveOfLetter(entry[0]) : -1;
    bool twice = std::any_of(good.begin(), good.end(), [&](auto& g) { return g.first == drive; });
    if (drive < 0 || twice) {
      std::fprintf(stderr, "velmora: VELMDRIVES entry \"%s\" skipped: %s\n", entry.c_str(),
                   twice ? "the drive is mapped already" : "not of the form X=/directory");
      continue;
    }
    good.emplace_back(drive, entry.substr(2));
  }
  if (good.empty()) return 0;
  ClearDrives();
  for (auto& [drive, dir] : good) {
    MapDrive(drive, dir);
    // Said now, before the screen is taken over: later the drive only reads as not ready.
    const std::string& root = drives_[drive].root;
    struct stat st;
    const char* problem = nullptr;
    if (stat(root.c_str(), &st) != 0)
      problem = errno == ENOENT || errno == ENOTDIR ? "does not exist" : std::strerror(errno);
    else if (!S_ISDIR(st.st_mode))
      problem = "is not a directory";
    if (problem)
      std::fprintf(stderr, "velmora: VELMDRIVES drive %c: \"%s\" %s; the drive is not ready\n",
                   char('A' + drive), root.c_str(), problem);
  }
  return int(good.size());
}

void DosState::ClearDrives() {
  for (Drive& d : drives_) d = Drive{};
}

void DosState::MapDrive(int drive, const std::string& hostDirectory) {
  if (drive < 0 || drive >= kDrives) return;
  // A relative root means the directory it names now: it must not move with the working
  // directory, which follows the current DOS directory.
  drives_[drive].root = hostDirectory.empty() ? "" : RealPath(AbsolutePath(hostDirectory));
  drives_[drive].current.clear();
}

void DosState::FollowHostDirectory() {
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) return;
  std::string here = cwd;
  free(cwd);
  int best = -1;
  for (int d = 0; d < kDrives; ++d) {
    const std::string& root = drives_[d].root;
    if (root.empty() || !Within(root, here)) continue;
    if (best < 0 || root.size() > drives_[best].root.size()) best = d;
  }
  if (best < 0) return;
  currentDrive_ = best;
  drives_[best].current = PartsBelow(drives_[best].root, here);
}

int DosState::LastDrive() const {
  for (int d = kDrives - 1; d >= 0; --d)
    if (!drives_[d].root.empty()) return d;
  return -1;
}

bool DosState::DriveMapped(int drive) const {
  return drive >= 0 && drive < kDrives && !drives_[drive].root.empty();
}

DosStatus DosState::DriveReady(int drive) const {
  if (drive < 0 || drive > LastDrive()) return Fail(dosfail::kInvalidDrive);
  // A letter below the last mapped one is a drive with no disk in it; so is a mapped
  // directory that is not there (an unmounted medium).
  if (!DriveMapped(drive) || !IsDirectory(drives_[drive].root))
    return Critical(doscritical::kDriveNotReady);
  return {};
}

std::string DosState::HostDirectory(int drive, const std::vector<std::string>& parts) const {
  std::string path = drives_[drive].root;
  for (const std::string& p : parts) path = Join(path, p);
  return path;
}

void DosState::MoveHostDirectory() {
  if (!DriveMapped(currentDrive_)) return;
  // A directory that cannot be entered leaves the host where it was; DOS names still resolve
  // from the DOS current directory.
  if (chdir(HostDirectory(currentDrive_, drives_[currentDrive_].current).c_str()) != 0) return;
}

bool DosState::SelectDrive(int drive) {
  if (drive < 0 || drive > LastDrive()) return false;
  currentDrive_ = drive;
  MoveHostDirectory();
  return true;
}

DosStatus DosState::Resolve(std::string_view name, Resolved& out) {
  out = Resolved{};
  out.drive = currentDrive_;
  if (name.size() >= 2 && name[1] == ':') {
    out.drive = DriveOfLetter(name[0]);
    name.remove_prefix(2);
  }
  DosStatus ready = DriveReady(out.drive);
  if (!ready.Ok()) return ready;

  if (name.empty() || !IsSeparator(name[0])) out.parents = drives_[out.drive].current;
  std::vector<std::string_view> parts;
  size_t at = 0;
  while (at <= name.size()) {
    size_t end = at;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    parts.push_back(name.substr(at, end - at));
    at = end + 1;
  }
  // Every part but the last is a directory to walk into. A root has no parent: ".." there is a
  // path that does not exist.
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    bool last = i + 1 == parts.size();
    if (part == "..") {
      if (out.parents.empty()) return Fail(dosfail::kPathNotFound);
      out.parents.pop_back();
      continue;
    }
    if (part.empty() || part == ".") continue;
    if (last) {
      out.last = part;
      break;
    }
    if (HasWildcards(part)) return Fail(dosfail::kPathNotFound);
    std::string host;
    std::string dir = HostDirectory(out.drive, out.parents);
    DosStatus found = LookUp(dir, part, aliases_[dir], host);
    if (!found.Ok()) return found;
    if (host.empty()) return Fail(dosfail::kPathNotFound);
    out.parents.push_back(host);
    if (!IsDirectory(HostDirectory(out.drive, out.parents))) return Fail(dosfail::kPathNotFound);
  }
  out.directory = HostDirectory(out.drive, out.parents);
  if (!IsDirectory(out.directory)) return Fail(dosfail::kPathNotFound);
  if (!out.last.empty() && !HasWildcards(out.last))
    return LookUp(out.directory, out.last, aliases_[out.directory], out.hostLast);
  return {};
}

DosStatus DosState::ResolveEntry(std::string_view name, Resolved& out, struct stat& info) {
  DosStatus st = Resolve(name, out);
  if (!st.Ok()) return st;
  if (out.hostLast.empty()) return Fail(dosfail::kFileNotFound);
  if (stat(out.HostPath().c_str(), &info) != 0) return LastErrno();
  return {};
}

DosStatus DosState::CurrentDir(int drive, std::string& path) {
  path.clear();
  DosStatus ready = DriveReady(drive);
  if (!ready.Ok()) return ready;
  std::string dir = drives_[drive].root;
  std::string dosPath;
  for (const std::string& part : drives_[drive].current) {
    std::string dosName;
    DosStatus named = DosNameOf(dir, part, aliases_[dir], dosName);
    if (!named.Ok())
      return named.failure == dosfail::kFileNotFound ? Fail(dosfail::kPathNotFound) : named;
    if (!dosPath.empty()) dosPath += '\\';
    dosPath += dosName;
    dir = Join(dir, part);
  }
  path = dosPath;
  return {};
}

DosStatus DosState::ChangeDir(std::string_view path) {
  Resolved r;
  DosStatus st = Resolve(path, r);
  if (!st.Ok()) return st;
  std::vector<std::string> target = r.parents;
  if (!r.last.empty()) {
    if (r.hostLast.empty() || !IsDirectory(r.HostPath())) return Fail(dosfail::kPathNotFound);
    target.push_back(r.hostLast);
  }
  // The current drive's directory is the host's working directory as well, so host and DOS
  // relative names mean the same files.
  if (r.drive == currentDrive_ && chdir(HostDirectory(r.drive, target).c_str()) != 0)
    return errno == ENOENT ? Fail(dosfail::kPathNotFound) : LastErrno();
  drives_[r.drive].current = target;
  return {};
}

DosStatus DosState::DiskFree(int drive, int& bytesPerSector, int& sectorsPerCluster,
                             int& freeClusters, int& totalClusters) {
  bytesPerSector = sectorsPerCluster = freeClusters = totalClusters = 0;
  DosStatus ready = DriveReady(drive);
  if (!ready.Ok()) return ready;
  struct statvfs fs;
  if (statvfs(drives_[drive].root.c_str(), &fs) != 0) return LastErrno();
  uint64_t total = uint64_t(fs.f_blocks) * fs.f_frsize;
  uint64_t free = uint64_t(fs.f_bavail) * fs.f_frsize;
  // The largest cluster that keeps the count within 16 bits; a bigger disk shows as full-sized.
  int perCluster = 1;
  while (perCluster < kMaxSectorsPerCluster &&
         total / (uint64_t(kBytesPerSector) * perCluster) > kMaxClusters)
    perCluster *= 2;
  uint64_t clusterBytes = uint64_t(kBytesPerSector) * perCluster;
  bytesPerSector = kBytesPerSector;
  sectorsPerCluster = perCluster;
  totalClusters = int(std::min<uint64_t>(total / clusterBytes, kMaxClusters));
  freeClusters = int(std::min<uint64_t>(free / clusterBytes, kMaxClusters));
  return {};
}

DosStatus DosState::Find(std::string_view spec, uint8_t searchAttributes,
                         std::vector<DosEntry>& entries) {
  entries.clear();
  Resolved r;
  DosStatus st = Resolve(spec, r);
  if (!st.Ok()) return st;
  if (r.last.empty()) return Fail(dosfail::kFileNotFound);

  std::vector<std::string> hostNames, dosNames;
  if (HasWildcards(r.last)) {
    std::vector<std::string> all;
    st = ListDirectory(r.directory, all);
    if (!st.Ok()) return st;
    std::vector<std::string> allDos = AssignDosNames(all, &aliases_[r.directory]);
    for (size_t i = 0; i < all.size(); ++i) {
      if (!MatchesWildcard(r.last, allDos[i])) continue;
      hostNames.push_back(all[i]);
      dosNames.push_back(allDos[i]);
    }
  } else if (!r.hostLast.empty()) {
    std::string dosName;
    st = DosNameOf(r.directory, r.hostLast, aliases_[r.directory], dosName);
    if (!st.Ok()) return st;
    hostNames.push_back(r.hostLast);
    dosNames.push_back(dosName);
  }
  const uint8_t special = kAttrHidden | kAttrSystem | kAttrDirectory;
  for (size_t i = 0; i < hostNames.size(); ++i) {
    struct stat info;
    if (stat(Join(r.directory, hostNames[i]).c_str(), &info) != 0) continue;
    // Only files and directories are DOS entries; sockets, pipes and devices stay out.
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    DosEntry e;
    e.name = dosNames[i];
    e.attributes = AttributesOf(hostNames[i], info);
    if (e.attributes & special & ~searchAttributes) continue;
    e.size = S_ISDIR(info.st_mode) ? 0 : uint32_t(std::min<off_t>(info.st_size, UINT32_MAX));
    entries.push_back(std::move(e));
  }
  return entries.empty() ? Fail(dosfail::kFileNotFound) : DosStatus{};
}

DosStatus DosState::Attributes(std::string_view name, uint8_t& attributes) {
  attributes = 0;
  Resolved r;
  struct stat info;
  DosStatus st = ResolveEntry(name, r, info);
  if (!st.Ok()) return st;
  attributes = AttributesOf(r.hostLast, info);
  return {};
}

DosStatus DosState::SetAttributes(std::string_view name, uint8_t attributes) {
  if (attributes & (kAttrVolume | kAttrDirectory)) return Fail(dosfail::kAccessDenied);
  Resolved r;
  struct stat info;
  DosStatus st = ResolveEntry(name, r, info);
  if (!st.Ok()) return st;
  const std::string host = r.HostPath();
  // Read-only is the owner's write bit; hidden comes from the name and stays as it is.
  if (S_ISDIR(info.st_mode)) return {};
  mode_t mode = info.st_mode & 07777;
  mode = attributes & kAttrReadOnly ? mode & ~S_IWUSR : mode | S_IWUSR;
  if (mode != (info.st_mode & 07777) && chmod(host.c_str(), mode) != 0) return LastErrno();
  return {};
}

DosStatus DosState::Delete(std::string_view name) {
  Resolved r;
  struct stat info;
  DosStatus st = ResolveEntry(name, r, info);
  if (!st.Ok()) return st;
  const std::string host = r.HostPath();
  // Decided here from the attribute, not by the kernel, which lets root delete anything.
  if (S_ISDIR(info.st_mode) || (AttributesOf(r.hostLast, info) & kAttrReadOnly))
    return Fail(dosfail::kAccessDenied);
  if (unlink(host.c_str()) != 0) return LastErrno();
  return {};
}

DosStatus DosState::HostPathOf(std::string_view name, std::string& hostPath) {
  hostPath.clear();
  Resolved r;
  DosStatus st = Resolve(name, r);
  if (!st.Ok()) return st;
  hostPath = r.hostLast.empty() ? Join(r.directory, r.last) : r.HostPath();
  return {};
}

std::string DosState::DosPathOf(const std::string& hostPath) {
  std::string real = RealPath(hostPath);
  int best = -1;
  for (int d = 0; d < kDrives; ++d) {
    const std::string& root = drives_[d].root;
    if (root.empty() || !Within(root, real)) continue;
    if (best < 0 || root.size() > drives_[best].root.size()) best = d;
  }
  if (best < 0) return "";
  std::string dosPath = std::string(1, char('A' + best)) + ":";
  std::string dir = drives_[best].root;
  std::vector<std::string> parts = PartsBelow(drives_[best].root, real);
  if (parts.empty()) return dosPath + "\\";
  for (const std::string& part : parts) {
    std::string dosName;
    if (!DosNameOf(dir, part, aliases_[dir], dosName).Ok()) return "";
    dosPath += "\\" + dosName;
    dir = Join(dir, part);
  }
  return dosPath;
}

std::string DosState::ProgramPath() {
  std::string self(PATH_MAX, '\0');
  ssize_t n = readlink("/proc/self/exe", self.data(), self.size());
  if (n <= 0) return "";
  self.resize(size_t(n));
  return DosPathOf(self);
}

DosStatus DosState::FileHandle(int handle, Handle*& out) {
  out = nullptr;
  if (handle < kFirstFileHandle || handle >= kHandles || handles_[handle].fd < 0)
    return Fail(dosfail::kInvalidHandle);
  out = &handles_[handle];
  return {};
}

DosStatus DosState::Open(std::string_view name, int& handle) {
  handle = -1;
  Resolved r;
  DosStatus st = Resolve(name, r);
  if (!st.Ok()) return st;
  if (r.last.empty()) return Fail(dosfail::kAccessDenied);
  if (r.hostLast.empty()) return Fail(dosfail::kFileNotFound);
  int slot = kFirstFileHandle;
  while (slot < kHandles && handles_[slot].fd >= 0) ++slot;
  if (slot == kHandles) return Fail(dosfail::kTooManyFiles);

  std::string host = r.HostPath();
  struct stat info;
  if (stat(host.c_str(), &info) != 0) return LastErrno();
  // A pipe or a device would block or never end: DOS refuses what is no file.
  if (!S_ISREG(info.st_mode)) return Fail(dosfail::kAccessDenied);
  // A file the user may not write is still read: writes meet what the open would have met.
  // The read-only attribute decides first, so that root sees it too.
  Handle h;
  if (AttributesOf(r.hostLast, info) & kAttrReadOnly) {
    h.writeRefusal = Fail(dosfail::kAccessDenied);
  } else {
    h.fd = open(host.c_str(), O_RDWR | O_CLOEXEC);
    if (h.fd < 0) {
      DosStatus refused = LastErrno();
      if (refused.failure != dosfail::kAccessDenied &&
          refused.critical != doscritical::kWriteProtected)
        return refused;
      h.writeRefusal = refused;
    }
  }
  if (h.fd < 0) h.fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (h.fd < 0) return LastErrno();
  handles_[slot] = h;
  handle = slot;
  return {};
}

// The file a create or a replace writes: an existing plain file that is not read-only, or a new
// one that takes the name as it was given. target receives its host path; exists whether it is.
DosStatus DosState::WritableTarget(std::string_view name, std::string& target, bool& exists) {
  Resolved r;
  DosStatus st = Resolve(name, r);
  if (!st.Ok()) return st;
  if (r.last.empty()) return Fail(dosfail::kAccessDenied);
  if (HasWildcards(r.last)) return Fail(dosfail::kPathNotFound);
  exists = !r.hostLast.empty();
  if (!exists) {
    target = Join(r.directory, r.NewName());
    return {};
  }
  target = r.HostPath();
  struct stat info;
  if (stat(target.c_str(), &info) != 0) return LastErrno();
  if (!S_ISREG(info.st_mode)) return Fail(dosfail::kAccessDenied);
  if (AttributesOf(r.hostLast, info) & kAttrReadOnly) return Fail(dosfail::kAccessDenied);
  return {};
}

DosStatus DosState::Create(std::string_view name) {
  std::string target;
  bool exists = false;
  DosStatus st = WritableTarget(name, target, exists);
  if (!st.Ok()) return st;
  const int fd = exists ? open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)
                        : open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && !exists && (errno == ENOSPC || errno == EDQUOT || errno == EMLINK))
    return Fail(dosfail::kDirectoryFull);
  if (fd < 0) return LastErrno();
  if (close(fd) != 0) return LastErrno();
  return {};
}

DosStatus DosState::Replace(std::string_view name, std::string_view bytes, bool ownerOnly) {
  std::string target;
  bool exists = false;
  DosStatus st = WritableTarget(name, target, exists);
  if (!st.Ok()) return st;
  const size_t slash = target.find_last_of('/');
  std::string temp = target.substr(0, slash + 1) + std::string(kTemporaryPrefix) +
                     std::string(kTemporaryLetters, 'X');
  int fd = mkstemp(temp.data());  // created 0600
  if (fd < 0) return LastErrno();
  // Held until the rename: a lock nobody holds marks a file whose writer was killed.
  flock(fd, LOCK_EX);
  mode_t mask = umask(0);
  umask(mask);
  bool ok = ownerOnly || fchmod(fd, 0666 & ~mask) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += size_t(n);
  }
  ok = ok && fsync(fd) == 0;
  int err = errno;
  // Renamed while still open and locked, the data already on the disk.
  if (ok && rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) unlink(temp.c_str());
  close(fd);
  if (!ok) return FromErrno(err);
  return {};
}

void DosState::RemoveStaleTemporaries(std::string_view directory) {
  Resolved r;
  if (!Resolve(directory, r).Ok()) return;
  DIR* d = opendir(r.directory.c_str());
  if (!d) return;
  const time_t now = time(nullptr);
  while (dirent* e = readdir(d)) {
    if (!IsTemporaryName(e->d_name)) continue;
    const int fd = openat(dirfd(d), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info;
    const bool stale = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                       info.st_uid == geteuid() && now - info.st_mtime >= kStaleSeconds &&
                       flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (stale) unlinkat(dirfd(d), e->d_name, 0);
    close(fd);
  }
  closedir(d);
}

DosStatus DosState::Close(int handle) {
  Handle* h;
  DosStatus st = FileHandle(handle, h);
  if (!st.Ok()) return st;
  int fd = h->fd;
  *h = Handle{};
  if (close(fd) != 0 && errno != EINTR) return LastErrno();
  return {};
}

DosStatus DosState::Read(int handle, void* data, int32_t count, int32_t& got) {
  got = 0;
  Handle* h;
  DosStatus st = FileHandle(handle, h);
  if (!st.Ok()) return st;
  char* at = static_cast<char*>(data);
  while (got < count) {
    ssize_t n = read(h->fd, at + got, size_t(count - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastErrno();
    if (n == 0) break;
    got += int32_t(n);
  }
  return {};
}

DosStatus DosState::Write(int handle, const void* data, int32_t count, int32_t& written) {
  written = 0;
  Handle* h;
  DosStatus st = FileHandle(handle, h);
  if (!st.Ok()) return st;
  if (!h->writeRefusal.Ok()) return h->writeRefusal;
  const char* at = static_cast<const char*>(data);
  while (written < count) {
    ssize_t n = write(h->fd, at + written, size_t(count - written));
    if (n < 0 && errno == EINTR) continue;
    // A full disk is a short write, as DOS reports it; the caller sees the count.
    if (n < 0 && (errno == ENOSPC || errno == EDQUOT)) break;
    if (n < 0) return LastErrno();
    if (n == 0) break;
    written += int32_t(n);
  }
  return {};
}

DosStatus DosState::Seek(int handle, int32_t offset, int origin, int32_t& position) {
  position = -1;
  Handle* h;
  DosStatus st = FileHandle(handle, h);
  if (!st.Ok()) return st;
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) return Fail(dosfail::kInvalidFunction);
  off_t at = lseek(h->fd, offset, kWhence[origin]);
  if (at < 0) return LastErrno();
  if (at > INT32_MAX) return Fail(dosfail::kOther);
  position = int32_t(at);
  return {};
}

DosStatus DosState::Distrust(int handle, TrustedOwners owners, std::string& reason) {
  reason.clear();
  Handle* h = nullptr;
  DosStatus st = FileHandle(handle, h);
  if (!st.Ok()) return st;
  reason = DistrustOf(h->fd, owners);
  return {};
}

DosStatus DosState::Size(int handle, int64_t& size) {
  size = -1;
  Handle* h;
  DosStatus st = FileHandle(handle, h);
  if (!st.Ok()) return st;
  struct stat info;
  if (fstat(h->fd, &info) != 0) return LastErrno();
  size = int64_t(info.st_size);
  return {};
}

}  // namespace velmora
