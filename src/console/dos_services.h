// DOS file, directory, drive and system services: each call leaves a DOS error number behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_names.h"  // the attribute bits kAttrReadOnly ... kAttrArchive

namespace velmora {

// None of these services stops the program or prompts. Each clears the pending error number on
// entry and sets it when it fails (a drive that is not ready or a write-protected disk included);
// test DosErrorFlag right after the call. Names are DOS paths of 1 to 64 characters: drive "X:",
// "\" or "/" between the parts, "." and "..", wildcards where a search is meant. Drive letters may
// be given in either case. Handles 0 to 4 are the standard devices; files get handles from 5 up.

// Error numbers the callers test by name.
inline constexpr int kErrOutOfMemory = 7;
inline constexpr int kErrOutOfStringSpace = 14;
inline constexpr int kErrBadFileNumber = 52;
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrInputPastEnd = 62;
inline constexpr int kErrBadFileName = 64;
inline constexpr int kErrDriveNotReady = 71;
inline constexpr int kErrAccessDenied = 75;
inline constexpr int kErrPathNotFound = 76;
inline constexpr int kErrInvalidDrive = 77;
inline constexpr int kErrReadOnly = 87;
inline constexpr int kErrTooFewElements = 100;

// --- the error scheme ---
int DosErrorFlag();  // -1 when an error number is pending, else 0
int DosErrorNumber();
void SetDosError(int number);       // 0 clears it
std::string ErrorText(int number);  // "Undefined error" for a number without a text

// --- files through handles ---
// Opens for reading and writing; handle -1 on failure. A file the user may not write (its
// read-only attribute, a host file of someone else, a read-only file system) opens for reading:
// writes through the handle then fail with "Access denied" or "Write protect violation".
void FOpen(std::string_view name, int& handle);
// Creates the file, or cuts an existing one to length 0, and closes it at once.
void CreateFile(std::string_view name);
// Writes the whole file at once for files that must survive a crash (configuration, batch and
// resume files): a temporary file in the same directory renamed over the old one. ownerOnly
// gives the new file owner-only permissions. A read-only file is refused like a create.
void SaveFileAtomically(std::string_view name, std::string_view bytes, bool ownerOnly);
// Removes what a killed save left in the directory (a DOS path ending in "\\", "" for the
// current one); no error is reported.
void RemoveStaleTemporaries(std::string_view directory);
void CloseFile(int handle);
// Reads as many bytes as the buffer holds into it, in place; a short read leaves error 62 with
// the bytes that came at the buffer's start.
void ReadString(int handle, std::string& buffer);
void ReadFar(int handle, void* data, int32_t count);
void WriteString(int handle, std::string_view text);
void WriteFar(int handle, const void* data, int32_t count);
void SeekFile(int handle, int32_t position);  // absolute position from the file's start
int32_t FilePos(int handle);                  // -1 on failure
int32_t FileLength(int handle);  // -1 on failure; the position is kept; beyond 2 GiB INT32_MAX
int AtEof(int handle);                        // -1 at the end (or on a read error), else 0
// Whether the file open on handle may decide what runs (the paths file, menu files, the
// configuration): owned by the user or by root and writable by nobody else, so no other user of
// a shared folder can have written it. When not: false, the reason ("it belongs to another
// user", "others may write to it", ...), the handle closed and error 75 pending.
bool FileTrusted(int handle, std::string& reason);

// --- names and directories ---
// The searches take files with the attributes 0x27 (normal, read-only, hidden, system, archive).
int FileExists(std::string_view spec);          // -1 or 0; a missing file is no error
// -1 when name, read as a name and not as a pattern, is an existing file: a name with "*" or "?"
// names no file, whatever it would match.
int NamedFileExists(std::string_view name);
int32_t FileSizeByName(std::string_view spec);  // size of the first match, -1 on failure
int CountFiles(std::string_view spec);
// Plain directories only: no attribute but the directory bit, names not beginning with ".".
int CountDirs(std::string_view spec);
// list[element] holds the search spec; the names that match (up to 12 characters, "NAME.EXT")
// go into list[element + 1], list[element + 2], ... in directory order. Each of those elements
// must already hold at least 12 characters; a name is copied over its start and the rest is
// filled with blanks, so its length stays. A slot that is too short or missing stops the
// listing with error 83.
void ReadFileNames(std::vector<std::string>& list, int element);
void ReadDirNames(std::vector<std::string>& list, int element);  // the entries CountDirs counts
void DeleteFile(std::string_view name);
void SetAttributes(std::string_view name, int attributes);
void ChangeDir(std::string_view path);
// "\" followed by the drive's current directory ("\" at the root), no drive letter; drive is
// the first letter of the text, "" for the current drive. "" on failure.
std::string CurrentDir(std::string_view drive);
int CurrentDrive();  // the character code of the current drive's letter: 65 = A
void SelectDrive(std::string_view drive);
int LastDrive();  // the character code of the highest drive letter that can be selected
void DiskFree(std::string_view drive, int& bytesPerSector, int& sectorsPerCluster,
              int& freeClusters, int& totalClusters);

// --- system ---
int DosVersion();           // major * 100 + minor: 622
std::string ProgramPath();  // the running program as a DOS path, "" when no drive reaches it
// The DOS path of a host path ("/srv/menus" with D=/srv: "D:\MENUS"), "" when no drive reaches it.
std::string DosPathOfHost(const std::string& hostPath);
void Equipment(int& floppies, int& printers, int& serialPorts);
void SetExitCode(int code);  // the code the program ends with

}  // namespace velmora
