// Fuzz target: the chunked help-file search finds what a plain search of the whole file finds.
#include <cstdlib>
#include <string>

#include "console/dos_services.h"
#include "fuzz_support.h"
#include "help/autohelp.h"

namespace {

// 1-based position of the first match at or after start, "?" matching any one character.
int32_t PlainFind(const std::string& text, const std::string& pattern, int32_t start) {
  for (size_t at = size_t(std::max(start, 1) - 1); at + pattern.size() <= text.size(); ++at) {
    bool match = true;
    for (size_t i = 0; i < pattern.size() && match; ++i) match = pattern[i] == '?' || pattern[i] == text[at + i];
    if (match) return int32_t(at + 1);
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte is the pattern's length, the next two the start; then the pattern, the file.
  if (size < 4) return 0;
  const size_t patternSize = data[0] % 40 + 1;
  const int32_t start = int32_t(data[1] | data[2] << 8) % 9000;
  if (size < 3 + patternSize) return 0;
  const std::string pattern(reinterpret_cast<const char*>(data + 3), patternSize);
  std::string file(reinterpret_cast<const char*>(data + 3 + patternSize), size - 3 - patternSize);
  // Files past one chunk are where the search's overlap matters: repeat the text to reach them.
  while (!file.empty() && file.size() < 9000 && (data[0] & 0x80)) file += file;

  velmora::fuzz::FreshMachine();
  velmora::fuzz::MapDriveC();
  velmora::fuzz::WriteHostFile("F.HLP", file);
  int handle = -1;
  velmora::FOpen("C:\\F.HLP", handle);
  if (handle < 0) std::abort();
  bool notFound = false;
  const int32_t found = velmora::FindInFile(handle, pattern, start, notFound);
  velmora::CloseFile(handle);

  const bool searchable = !file.empty() && pattern.size() <= file.size() && std::max(start, 1) <= int32_t(file.size());
  if (!searchable) {
    if (found != -1) std::abort();
    return 0;
  }
  const int32_t expected = PlainFind(file, pattern, start);
  if (found != expected || notFound != (expected == 0)) std::abort();
  return 0;
}
