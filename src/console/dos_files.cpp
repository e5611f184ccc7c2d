// DOS file services through handles: open, create, close, read, write, seek, length, end test.
#include <algorithm>
#include <cstdint>

#include "console/dos_call.h"
#include "console/dos_services.h"

namespace velmora {

namespace {

constexpr int kLastDeviceHandle = 4;  // 0 to 4: standard input, output, error, aux, printer

}  // namespace

void FOpen(std::string_view name, int& handle) {
  DosCall call;
  handle = -1;
  if (!call.NameOk(name)) return;
  // No sharing or locking exists between our processes, so an access-denied failure stays one.
  if (!call.Ok(Dos().Open(name, handle))) handle = -1;
}

void CreateFile(std::string_view name) {
  DosCall call;
  if (!call.NameOk(name)) return;
  DosStatus status = Dos().Create(name);
  if (status.failure == dosfail::kAccessDenied) {
    // A host refusal to create a new file is a permission matter here, not a full root
    // directory, so only the read-only case is refined.
    uint8_t attributes = 0;
    if (Dos().Attributes(name, attributes).Ok() && (attributes & kAttrReadOnly))
      status.failure = dosfail::kReadOnly;
  }
  call.Ok(status);
}

void SaveFileAtomically(std::string_view name, std::string_view bytes, bool ownerOnly) {
  DosCall call;
  if (!call.NameOk(name)) return;
  call.Ok(Dos().Replace(name, bytes, ownerOnly));
}

void RemoveStaleTemporaries(std::string_view directory) {
  Dos().RemoveStaleTemporaries(directory);
}

void CloseFile(int handle) {
  DosCall call;
  if (handle >= 0 && handle <= kLastDeviceHandle) {
    call.Fail(dosfail::kInvalidHandle);
    return;
  }
  call.Ok(Dos().Close(handle));
}

void ReadString(int handle, std::string& buffer) {
  DosCall call;
  if (buffer.empty()) {
    call.Fail(dosfail::kEmptyBuffer);
    return;
  }
  int32_t got = 0;
  if (call.Ok(Dos().Read(handle, buffer.data(), int32_t(buffer.size()), got)) &&
      got < int32_t(buffer.size()))
    call.Fail(dosfail::kShortRead);
}

void ReadFar(int handle, void* data, int32_t count) {
  DosCall call;
  if (count <= 0 || !data) {
    call.Fail(dosfail::kEmptyBuffer);
    return;
  }
  int32_t got = 0;
  if (call.Ok(Dos().Read(handle, data, count, got)) && got < count) call.Fail(dosfail::kShortRead);
}

void WriteString(int handle, std::string_view text) {
  WriteFar(handle, text.data(), int32_t(text.size()));
}

void WriteFar(int handle, const void* data, int32_t count) {
  DosCall call;
  if (count <= 0 || !data) {
    call.Fail(dosfail::kEmptyBuffer);
    return;
  }
  int32_t written = 0;
  if (call.Ok(Dos().Write(handle, data, count, written)) && written < count)
    call.Fail(dosfail::kDiskFull);
}

void SeekFile(int handle, int32_t position) {
  DosCall call;
  int32_t at;
  call.Ok(Dos().Seek(handle, position, 0, at));
}

int32_t FilePos(int handle) {
  DosCall call;
  int32_t at = -1;
  if (!call.Ok(Dos().Seek(handle, 0, 1, at))) return -1;
  return at;
}

int32_t FileLength(int handle) {
  DosCall call;
  int64_t size = -1;
  if (!call.Ok(Dos().Size(handle, size))) return -1;
  // Lengths are 32-bit here: a larger file reports the largest one, never a wrapped one, so a
  // caller's limit still holds it off.
  return int32_t(std::min<int64_t>(size, INT32_MAX));
}

int AtEof(int handle) {
  DosCall call;
  char byte;
  int32_t got = 0, at;
  if (!call.Ok(Dos().Read(handle, &byte, 1, got))) return -1;
  if (got == 0) return -1;
  if (!call.Ok(Dos().Seek(handle, -1, 1, at))) return -1;
  return 0;
}

bool FileTrusted(int handle, std::string& reason) {
  {
    DosCall call;
    if (!call.Ok(Dos().Distrust(handle, TrustedOwners::UserOrRoot, reason))) return false;
    if (reason.empty()) return true;
  }
  // Nothing more is read from a refused file: it is closed, and the refusal is what stays pending.
  CloseFile(handle);
  DosCall call;
  return call.Fail(dosfail::kAccessDenied);
}

}  // namespace velmora
