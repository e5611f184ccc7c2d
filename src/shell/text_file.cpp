// Whole text files into text arrays: one read per file, one pass to split it into lines.
#include "shell/text_file.h"

#include <cstring>
#include <new>

#include "console/dos_services.h"
#include "console/line_blocks.h"

namespace velmora {

namespace {

constexpr int32_t kSpaceMargin = 1280;  // string space and memory kept for the rest of the shell

// The bytes of the file last counted, until ReadFileLines takes them.
std::string& FileBuffer() {
  static std::string buffer;
  return buffer;
}

void FreeBuffer() {
  std::string().swap(FileBuffer());
}

// Reads size bytes of the open file into the buffer; the outcome as an error number.
int ReadWhole(int handle, int32_t size) {
  std::string& buffer = FileBuffer();
  try {
    buffer.resize(size_t(size));
  } catch (const std::bad_alloc&) {
    FreeBuffer();
    return kErrOutOfMemory;
  }
  ReadFar(handle, buffer.data(), size);
  return DosErrorNumber();
}

}  // namespace

int CountFileLines(std::string_view name) {
  FreeBuffer();
  int handle = -1;
  FOpen(name, handle);
  if (DosErrorFlag()) return 0;

  int outcome = 0;
  int lines = 0;
  int32_t size = FileLength(handle);
  if (size < 0)
    outcome = DosErrorNumber();
  else if (size > kStringSpace - kSpaceMargin)
    outcome = kErrOutOfStringSpace;
  else if (size < 1)
    outcome = kErrInputPastEnd;
  else
    outcome = ReadWhole(handle, size);
  if (outcome == 0)
    lines = CountLines(FileBuffer(), 0, size);
  else
    FreeBuffer();

  CloseFile(handle);
  if (!DosErrorFlag()) SetDosError(outcome);
  return lines;
}

void ReadFileLines(std::string* first, int count) {
  SplitLines(first, count, FileBuffer());
  FreeBuffer();
}

void SplitLines(std::string* first, int count, std::string_view buffer) {
  SetDosError(0);
  int32_t length = ContentEnd(buffer, 0, int32_t(buffer.size())) + 1;
  if (length == 1 && buffer[0] == '\0') length = 0;  // nothing but NUL bytes
  // The text alone, so that a CR LF just before the Ctrl-Z or the NUL bytes ends the last line.
  std::string_view text = buffer.substr(0, size_t(length));
  int lines = CountLines(text, 0, length);
  if (count < lines) {
    SetDosError(kErrTooFewElements);
    return;
  }
  // One pass over the text: each line is the bytes before the next CR, and the CR LF is skipped.
  const char* at = text.data();
  const char* const end = at + length;
  for (int i = 0; i < lines; ++i) {
    if (at >= end) {
      first[i].clear();
      continue;
    }
    const void* cr = std::memchr(at, '\r', size_t(end - at));
    const char* stop = cr ? static_cast<const char*>(cr) : end;
    first[i].assign(at, size_t(stop - at));
    at = stop + 2;
  }
}

}  // namespace velmora
