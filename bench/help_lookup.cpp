// Benchmark: a topic at the end of a 50 MB help file found with AutoHelp, against a plain
// sequential read of the file, and the heap it needs for a 5 MB and a 50 MB file.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "best_time.h"
#include "dialogic/dialog_item.h"
#include "help/autohelp.h"
#include "temp_drive.h"

namespace fs = std::filesystem;
using namespace velmora;

// --- heap accounting: every allocation carries its size in front of it ---

namespace {

std::atomic<size_t> heapNow{0};
std::atomic<size_t> heapPeak{0};
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<size_t*>(block) = size;
  const size_t now = heapNow += size;
  size_t peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(block) + kHeader;
}

void Release(void* p) {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  heapNow -= *static_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(size_t size) {
  return Allocate(size);
}
void* operator new[](size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t) noexcept {
  Release(p);
}

namespace {

constexpr int kRounds = 7;
constexpr const char* kTarget = "%Last Topic";

// Topics as a large help file has them, then the one looked for as the file's last topic.
void WriteHelpFile(const fs::path& file, int64_t bytes) {
  std::ofstream out(file, std::ios::binary);
  std::string topic;
  int64_t written = 0;
  for (int n = 1; written < bytes; ++n) {
    topic = "%Topic " + std::to_string(n) + "\r\n";
    for (int line = 1; line <= 20; ++line)
      topic += "Help text line " + std::to_string(line) + " of this topic, as users read it.\r\n";
    topic += "'a comment\r\n###\r\n";
    out.write(topic.data(), std::streamsize(topic.size()));
    written += int64_t(topic.size());
  }
  topic = std::string(kTarget) + "\r\nThe last topic of the file.\r\nIts second line.\r\n###\r\n";
  out.write(topic.data(), std::streamsize(topic.size()));
}

// Bytes read with 4096-byte reads straight from the file, as the search reads them.
size_t PlainRead(const fs::path& file) {
  std::FILE* f = std::fopen(file.string().c_str(), "rb");
  if (!f) return 0;
  std::setvbuf(f, nullptr, _IONBF, 0);
  char buffer[kHelpChunk];
  size_t total = 0;
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;) total += got;
  std::fclose(f);
  return total;
}

struct Lookup {
  int status = -1;
  std::string firstLine;
  size_t heapPeak = 0;  // above what was in use before the lookup
};

Lookup Find(const std::string& dosName, DialogItems& items, ListLines& lines) {
  Lookup result;
  const size_t before = heapNow;
  heapPeak = before;
  int firstLine = 1;
  AutoHelp(25, firstLine, dosName, kTarget, 50, 1, result.status, items, lines);
  result.heapPeak = heapPeak - before;
  result.firstLine = lines[1].substr(0, lines[1].find_last_not_of(' ') + 1);
  return result;
}

}  // namespace

int main() {
  const bench::TempDriveC drive;
  const fs::path small = drive.Path() / "SMALL.HLP", large = drive.Path() / "LARGE.HLP";
  WriteHelpFile(small, 5'000'000);
  WriteHelpFile(large, 50'000'000);

  auto items = std::make_unique<DialogItems>();
  ListLines lines(51, std::string(kListLineSize, ' '));

  int failures = 0;
  auto check = [&](const Lookup& l) {
    if (l.status != HelpFound || l.firstLine != "The last topic of the file.") ++failures;
  };
  PlainRead(large);  // warm the page cache for both measurements
  size_t sink = 0;
  const double plain = bench::BestMillis(kRounds, [&] { sink += PlainRead(large); });
  Lookup largeLookup;
  const double ours = bench::BestMillis(kRounds, [&] {
    largeLookup = Find("C:\\LARGE.HLP", *items, lines);
    check(largeLookup);
  });
  const Lookup smallLookup = Find("C:\\SMALL.HLP", *items, lines);
  check(smallLookup);

  const auto largeSize = fs::file_size(large), smallSize = fs::file_size(small);

  std::printf("help_lookup: \"%s\" at the end of a %ju-byte help file, best of %d rounds\n",
              kTarget, uintmax_t(largeSize), kRounds);
  std::printf("  plain sequential read, 4096-byte reads  %8.2f ms\n", plain);
  std::printf("  AutoHelp (search and topic)             %8.2f ms  (%.2fx the plain read)\n", ours,
              ours / plain);
  std::printf("  heap peak during AutoHelp: %zu bytes (%ju-byte file), %zu bytes (%ju-byte file)\n",
              smallLookup.heapPeak, uintmax_t(smallSize), largeLookup.heapPeak,
              uintmax_t(largeSize));
  if (failures) std::printf("  WRONG RESULT in %d lookups\n", failures);
  return failures || sink == 0 ? 1 : 0;
}
