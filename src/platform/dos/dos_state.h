// What DOS holds for the machine: drive map, current directories, name resolution, open handles.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_names.h"
#include "platform/dos/file_trust.h"

namespace velmora {

// Failure codes: 1 to 18 are DOS's own error codes, the rest the services' reasons.
namespace dosfail {
inline constexpr int kInvalidFunction = 1;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kCurrentDirectory = 16;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kBadName = 19;
inline constexpr int kFileExists = 20;
inline constexpr int kDiskFull = 21;
inline constexpr int kDirectoryFull = 22;
inline constexpr int kShortRead = 23;
inline constexpr int kEmptyDrive = 26;
inline constexpr int kEmptyBuffer = 27;
inline constexpr int kNoNetwork = 29;
inline constexpr int kLockViolation = 30;
inline constexpr int kSharingViolation = 31;
inline constexpr int kReadOnly = 32;
inline constexpr int kOther = 33;
}  // namespace dosfail

// Critical-error codes, as DOS hands them to the critical-error handler.
namespace doscritical {
inline constexpr int kWriteProtected = 0;
inline constexpr int kDriveNotReady = 2;
inline constexpr int kGeneralFailure = 12;
}  // namespace doscritical

// The outcome of one host operation in DOS terms.
struct DosStatus {
  int failure = 0;    // failure code, 0 = success
  int critical = -1;  // critical-error code, -1 when the device did not fail
  bool Ok() const { return failure == 0 && critical < 0; }
};

// One directory entry as a DOS search reports it.
struct DosEntry {
  std::string name;  // DOS form: NAME.EXT, upper case, or the entry's alias
  uint8_t attributes = 0;
  uint32_t size = 0;
};

class DosState {
 public:
  static constexpr int kDrives = 26;   // A to Z, drive 0 = A
  static constexpr int kHandles = 20;  // handles 0 to 19, as with FILES=20
  static constexpr int kFirstFileHandle = 5;

  // Reads the drive map from VELMDRIVES (default C: = "/") and starts in the drive and
  // directory of the host working directory.
  DosState();
  ~DosState();  // closes every handle still open
  DosState(const DosState&) = delete;
  DosState& operator=(const DosState&) = delete;

  // What the services keep between calls.
  int errorNumber = 0;
  bool criticalFlag = false;  // a critical error happened in the running service

  // --- drive map ---
  // Takes a VELMDRIVES text ("C=/;D=/srv/menus"); a bad entry is skipped with a line on standard
  // error. Returns the number of drives mapped. The map is replaced only when at least one entry is
  // good.
  int LoadDriveMap(std::string_view spec);
  void ClearDrives();  // no drive at all: then map some with MapDrive
  void MapDrive(int drive, const std::string& hostDirectory);
  // Current drive and directory from the host working directory: the drive whose host directory
  // holds it (the deepest when several do). Leaves them alone when no drive holds it.
  void FollowHostDirectory();
  int LastDrive() const;  // the highest mapped drive, -1 when none
  bool DriveMapped(int drive) const;

  // --- drives and directories ---
  int CurrentDrive() const { return currentDrive_; }
  // False when the drive cannot be selected (beyond the last mapped drive). Moves the host
  // working directory to the drive's current directory when it can.
  bool SelectDrive(int drive);
  // The drive's current directory as DOS names joined by "\", "" at the root.
  DosStatus CurrentDir(int drive, std::string& path);
  DosStatus ChangeDir(std::string_view path);
  DosStatus DiskFree(int drive, int& bytesPerSector, int& sectorsPerCluster, int& freeClusters,
                     int& totalClusters);

  // --- names ---
  // Entries that match spec (wildcards allowed in its last part) and whose hidden, system and
  // directory bits are all in searchAttributes, in directory order. Nothing matched: failure 2.
  DosStatus Find(std::string_view spec, uint8_t searchAttributes, std::vector<DosEntry>& entries);
  DosStatus Attributes(std::string_view name, uint8_t& attributes);
  DosStatus SetAttributes(std::string_view name, uint8_t attributes);
  DosStatus Delete(std::string_view name);
  // The host path a DOS name means: the parts that exist by their host names, a missing last
  // part as given. Fails as the other services do when the drive or a directory is missing.
  DosStatus HostPathOf(std::string_view name, std::string& hostPath);
  // A host path as a DOS path ("C:\DIR\FILE.EXT"), "" when no drive reaches it.
  std::string DosPathOf(const std::string& hostPath);
  // The running program file as a DOS path, "" when no drive reaches it.
  std::string ProgramPath();

  // --- handles ---
  DosStatus Open(std::string_view name, int& handle);
  DosStatus Create(std::string_view name);  // creates or truncates, then closes
  // Writes the whole file under a temporary name in its directory, then renames it over the old
  // one, so a crash leaves either the old file or the new one. ownerOnly: mode 0600.
  DosStatus Replace(std::string_view name, std::string_view bytes, bool ownerOnly);
  // Removes the temporary files Replace left in a directory (a DOS path, "" for the current
  // one) when their writer was killed: only the user's own, by their name, and only once no
  // writer holds them. Those files are no DOS entries at all: no listing or name finds them.
  void RemoveStaleTemporaries(std::string_view directory);
  DosStatus Close(int handle);
  DosStatus Read(int handle, void* data, int32_t count, int32_t& got);
  DosStatus Write(int handle, const void* data, int32_t count, int32_t& written);
  // origin 0 = from the start, 1 = from the current position, 2 = from the end.
  DosStatus Seek(int handle, int32_t offset, int origin, int32_t& position);
  DosStatus Size(int handle, int64_t& size);  // the open file's length, whatever it is
  // Why the file open on handle may not decide what runs, "" when it may (DistrustOf).
  DosStatus Distrust(int handle, TrustedOwners owners, std::string& reason);

 private:
  struct Drive {
    std::string root;                  // host directory, "" when the letter has no disk
    std::vector<std::string> current;  // host names from the root down to the current dir
  };
  struct Handle {
    int fd = -1;
    DosStatus writeRefusal;  // what a write meets: opened for reading only
  };
  struct Resolved;

  DosStatus Resolve(std::string_view name, Resolved& out);
  // Resolve for a name whose entry must be there, with the entry's host status.
  DosStatus ResolveEntry(std::string_view name, Resolved& out, struct stat& info);
  DosStatus WritableTarget(std::string_view name, std::string& target, bool& exists);
  DosStatus DriveReady(int drive) const;
  DosStatus FileHandle(int handle, Handle*& out);
  std::string HostDirectory(int drive, const std::vector<std::string>& parts) const;
  void MoveHostDirectory();

  std::array<Drive, kDrives> drives_;
  std::map<std::string, GivenAliases> aliases_;  // by host directory: what listings gave out
  std::array<Handle, kHandles> handles_;
  int currentDrive_ = 2;
};

}  // namespace velmora
