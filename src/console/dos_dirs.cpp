// DOS name and directory services: searches, listings, delete, attributes, drives, directories.
#include <algorithm>

#include "console/dos_call.h"
#include "console/dos_services.h"

namespace velmora {

namespace {

constexpr uint8_t kFileSearch = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;  // 0x27
constexpr size_t kNameSlot = 12;  // NAME.EXT

// The drive a text names by its first letter; "" is the current drive, anything else no drive.
int DriveOf(std::string_view drive) {
  if (drive.empty()) return Dos().CurrentDrive();
  char c = drive[0];
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return -1;
}

// A plain directory as the listings take it: no attribute but the directory bit.
bool PlainDirectory(const DosEntry& e) {
  return e.attributes == kAttrDirectory && !e.name.empty() && e.name[0] != '.';
}

// Searches spec; nothing found (failure 2) is no error and leaves entries empty.
bool Search(DosCall& call, std::string_view spec, uint8_t attributes,
            std::vector<DosEntry>& entries) {
  if (!call.NameOk(spec)) return false;
  DosStatus status = Dos().Find(spec, attributes, entries);
  if (status.critical < 0 &&
      (status.failure == dosfail::kFileNotFound || status.failure == dosfail::kNoMoreFiles))
    return true;
  return call.Ok(status);
}

// Writes the names into the elements after list[element]; false when a slot is missing or
// shorter than a name can be (failure 27, which ends the listing).
bool StoreNames(DosCall& call, std::vector<std::string>& list, int element,
                const std::vector<DosEntry>& entries, bool dirsOnly, int& stored) {
  stored = 0;
  for (const DosEntry& e : entries) {
    if (dirsOnly && !PlainDirectory(e)) continue;
    size_t slot = size_t(element) + 1 + size_t(stored);
    if (slot >= list.size() || list[slot].size() < kNameSlot)
      return call.Fail(dosfail::kEmptyBuffer);
    std::string& s = list[slot];
    std::fill(s.begin(), s.end(), ' ');
    std::copy(e.name.begin(), e.name.end(), s.begin());
    ++stored;
  }
  return true;
}

void ReadNames(std::vector<std::string>& list, int element, bool dirsOnly) {
  DosCall call;
  if (element < 0 || size_t(element) >= list.size()) {
    call.Fail(dosfail::kEmptyBuffer);
    return;
  }
  std::string spec = list[size_t(element)];
  if (!call.NameOk(spec)) return;
  std::vector<DosEntry> entries;
  if (!call.Ok(Dos().Find(spec, dirsOnly ? kAttrDirectory : kFileSearch, entries))) return;
  int stored = 0;
  if (StoreNames(call, list, element, entries, dirsOnly, stored) && stored == 0)
    call.Fail(dosfail::kFileNotFound);
}

}  // namespace

int FileExists(std::string_view spec) {
  DosCall call;
  std::vector<DosEntry> entries;
  if (!Search(call, spec, kFileSearch, entries)) return 0;
  return entries.empty() ? 0 : -1;
}

int NamedFileExists(std::string_view name) {
  if (HasWildcards(name)) {
    DosCall call;
    return 0;
  }
  return FileExists(name);
}

int32_t FileSizeByName(std::string_view spec) {
  DosCall call;
  if (!call.NameOk(spec)) return -1;
  std::vector<DosEntry> entries;
  if (!call.Ok(Dos().Find(spec, kFileSearch, entries))) return -1;
  return int32_t(std::min<uint32_t>(entries.front().size, INT32_MAX));
}

int CountFiles(std::string_view spec) {
  DosCall call;
  std::vector<DosEntry> entries;
  if (!Search(call, spec, kFileSearch, entries)) return 0;
  return int(entries.size());
}

int CountDirs(std::string_view spec) {
  DosCall call;
  std::vector<DosEntry> entries;
  if (!Search(call, spec, kAttrDirectory, entries)) return 0;
  return int(std::count_if(entries.begin(), entries.end(), PlainDirectory));
}

void ReadFileNames(std::vector<std::string>& list, int element) {
  ReadNames(list, element, false);
}

void ReadDirNames(std::vector<std::string>& list, int element) {
  ReadNames(list, element, true);
}

void DeleteFile(std::string_view name) {
  DosCall call;
  if (call.NameOk(name)) call.Ok(Dos().Delete(name));
}

void SetAttributes(std::string_view name, int attributes) {
  DosCall call;
  if (call.NameOk(name)) call.Ok(Dos().SetAttributes(name, uint8_t(attributes)));
}

void ChangeDir(std::string_view path) {
  DosCall call;
  if (call.NameOk(path)) call.Ok(Dos().ChangeDir(path));
}

std::string CurrentDir(std::string_view drive) {
  DosCall call;
  std::string path;
  if (!call.Ok(Dos().CurrentDir(DriveOf(drive), path))) return "";
  return "\\" + path;
}

int CurrentDrive() {
  DosCall call;
  return 'A' + Dos().CurrentDrive();
}

void SelectDrive(std::string_view drive) {
  DosCall call;
  if (drive.empty()) {
    call.Fail(dosfail::kEmptyDrive);
    return;
  }
  int wanted = DriveOf(drive);
  Dos().SelectDrive(wanted);
  if (Dos().CurrentDrive() != wanted) call.Fail(dosfail::kInvalidDrive);
}

int LastDrive() {
  DosCall call;
  // Every letter up to the last mapped drive can be selected (a drive without a disk
  // included), so stepping up from the current drive ends there.
  return 'A' + std::max(Dos().CurrentDrive(), Dos().LastDrive());
}

void DiskFree(std::string_view drive, int& bytesPerSector, int& sectorsPerCluster,
              int& freeClusters, int& totalClusters) {
  DosCall call;
  DosStatus status = Dos().DiskFree(DriveOf(drive), bytesPerSector, sectorsPerCluster, freeClusters,
                                    totalClusters);
  if (!call.Ok(status)) bytesPerSector = sectorsPerCluster = freeClusters = totalClusters = 0;
}

}  // namespace velmora
