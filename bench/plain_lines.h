// Benchmark baseline: a file read into lines with std::getline, the plain read the shell's
// readers are measured against.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmora::bench {

// The file's lines, each without the CR of its CR LF.
inline std::vector<std::string> GetlineLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace velmora::bench
