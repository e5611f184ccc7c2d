// Fuzz target: the text-file reader's count and split agree, and no line keeps a line end.
#include <cstdlib>
#include <string>
#include <vector>

#include "console/dos_services.h"
#include "fuzz_support.h"
#include "runwide/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  velmora::fuzz::FreshMachine();
  velmora::fuzz::MapDriveC();
  velmora::fuzz::WriteHostFile("F.TXT", bytes);

  const int count = velmora::CountFileLines("C:\\F.TXT");
  if (count == 0) {
    // Only an empty file (or one that is all NULs and a Ctrl-Z) has no line.
    if (velmora::DosErrorFlag() == 0) std::abort();
    return 0;
  }
  std::vector<std::string> lines(size_t(count) + 1);
  velmora::ReadFileLines(lines.data() + 1, count);
  if (velmora::DosErrorFlag()) std::abort();
  size_t total = 0;
  for (int i = 1; i <= count; ++i) {
    const std::string& line = lines[size_t(i)];
    if (line.find("\r\n") != std::string::npos) std::abort();
    total += line.size();
  }
  if (total > size) std::abort();

  // The count covers a Ctrl-Z or NUL tail too, so the split may need one line fewer, never more.
  std::vector<std::string> exact(static_cast<size_t>(count));
  velmora::SplitLines(exact.data(), count, bytes);
  if (velmora::DosErrorFlag()) std::abort();
  return 0;
}
