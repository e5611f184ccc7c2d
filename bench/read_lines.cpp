// Benchmark: a 100,000-line definition file read with CountFileLines/ReadFileLines against
// plain reads of the same file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "best_time.h"
#include "console/dos_services.h"
#include "plain_lines.h"
#include "runwide/text_file.h"
#include "temp_drive.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

// A multiple of 8, the number of line kinds, so the text ends on a whole cycle and its final line
// is the empty kind. The result check in main relies on that.
constexpr int kLines = 100'000;
constexpr int kRounds = 15;

// Lines as a large menu definition has them: bar titles, entry titles, help and command lines.
std::string DefinitionText() {
  static const char* kinds[] = {"%Word Processing",
                                "  Edit a letter",
                                "@Write and print your letters",
                                "+cd \\letters",
                                "+edit %1.txt",
                                "?Name of the letter:",
                                "+print %1.txt",
                                ""};
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    text += kinds[i % 8];
    // Kind 7 gets no number, so every eighth line is truly empty.
    if (i % 8 != 7) text += " " + std::to_string(i);
    text += "\r\n";
  }
  return text;
}

}  // namespace

int main() {
  const bench::TempDriveC drive;
  fs::path file = drive.Path() / "BIG.DEF";
  const std::string text = DefinitionText();
  // The stream is a temporary, closed at the end of this statement, so the whole file is written
  // before any round reads it.
  std::ofstream(file, std::ios::binary).write(text.data(), std::streamsize(text.size()));

  size_t sink = 0;
  double bytesOnly = bench::BestMillis(kRounds, [&] {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(fs::file_size(file), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    sink += bytes.size();
  });
  double getlines = bench::BestMillis(kRounds, [&] { sink += bench::GetlineLines(file).size(); });
  int failures = 0;
  double ours = bench::BestMillis(kRounds, [&] {
    // Only this call names the file, and its count sizes the vector, so it must precede
    // ReadFileLines.
    int count = CountFileLines("C:\\BIG.DEF");
    std::vector<std::string> lines(size_t(count) + 1);  // 1-based, as the shell keeps them
    ReadFileLines(lines.data() + 1, count);
    // The count is compared before the indexing, so a short result never reads past the vector.
    // Slot 99,999 holds the line generated with i = 99998, and 99998 % 8 = 6 picks the print line;
    // slot 100,000 holds i = 99999, kind 7, which is empty.
    if (DosErrorFlag() || count != kLines || lines[kLines - 1] != "+print %1.txt 99998" ||
        !lines[kLines].empty())
      ++failures;
    sink += lines.size();
  });

  std::printf("read_lines: %d lines, %zu bytes, best of %d rounds\n", kLines, text.size(), kRounds);
  std::printf("  plain read of the bytes          %8.2f ms\n", bytesOnly);
  std::printf("  plain getline into lines         %8.2f ms\n", getlines);
  // A ratio above 1 means the pair took longer than the plain read.
  std::printf(
      "  CountFileLines + ReadFileLines   %8.2f ms  (%.2fx the getline read, %.2fx the byte "
      "read)\n",
      ours, ours / getlines, ours / bytesOnly);
  if (failures) std::printf("  WRONG RESULT in %d rounds\n", failures);
  return failures || sink == 0 ? 1 : 0;
}
