// Line blocks: CR LF lines in a byte buffer, addressed by a 0-based offset into it.
#include "console/line_blocks.h"

namespace velmora {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = 0x1A;

// The old code could read just past a block; here the bytes outside the buffer read as zero.
char ByteAt(std::string_view buffer, int64_t index) {
  return index >= 0 && index < int64_t(buffer.size()) ? buffer[size_t(index)] : '\0';
}

}  // namespace

void LinesToBuffer(const std::string* first, std::string& buffer, int32_t offset, int count) {
  if (offset < 0) return;
  size_t at = size_t(offset);
  for (int i = 0; i < count; ++i) {
    const std::string& line = first[i];
    if (buffer.size() < at + line.size() + 2) buffer.resize(at + line.size() + 2, '\0');
    buffer.replace(at, line.size(), line);
    at += line.size();
    buffer[at++] = kCr;
    buffer[at++] = kLf;
  }
}

void BufferToLines(std::string* first, std::string_view buffer, int32_t offset, int count) {
  int64_t at = offset;
  for (int i = 0; i < count; ++i) {
    for (char& c : first[i]) c = ByteAt(buffer, at++);
    at += 2;
  }
}

int32_t NextLine(std::string_view buffer, int32_t& offset, int32_t end) {
  int64_t at = offset;
  while (at <= end && ByteAt(buffer, at) != kCr) ++at;
  const auto length = int32_t(at - offset);
  offset += length + 2;
  return length;
}

int CountLines(std::string_view buffer, int32_t offset, int32_t length) {
  if (length <= 0) return 1;
  const int64_t begin = offset;
  const int64_t end = begin + length;  // one past the block
  int lines = 1;
  for (int64_t at = begin; at < end; ++at)
    if (ByteAt(buffer, at) == kCr) ++lines;
  const char last = ByteAt(buffer, end - 1);
  const bool endsWithCrLf = length >= 2 && ByteAt(buffer, end - 2) == kCr && last == kLf;
  if (last == kCr || (endsWithCrLf && ByteAt(buffer, end) == '\0')) --lines;
  return lines;
}

int32_t ContentEnd(std::string_view buffer, int32_t offset, int32_t count) {
  if (count <= 0) return -1;
  int32_t index = count - 1;
  while (index > 0 && ByteAt(buffer, int64_t(offset) + index) == '\0') --index;
  if (ByteAt(buffer, int64_t(offset) + index) == kCtrlZ) --index;
  return index;
}

}  // namespace velmora
