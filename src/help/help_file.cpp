// Reading a help file piece by piece: the chunked pattern search and the line reader.
#include <algorithm>
#include <cstring>

#include "console/dos_services.h"
#include "help/autohelp.h"
#include "platform/terminal/cp437.h"

namespace velmora {

namespace {

constexpr char kAnyChar = '?';

// 0-based index in bytes[0, count) of the first match of pattern, or -1. The scan jumps with
// memchr to the first literal character of the pattern, so a large file costs about a read.
int32_t SearchChunk(const char* bytes, int32_t count, const std::string& pattern) {
  const int32_t width = int32_t(pattern.size());
  if (width > count) return -1;
  const size_t literal = pattern.find_first_not_of(kAnyChar);
  if (literal == std::string::npos) return 0;  // only wildcards: the first place it fits
  const char* first = bytes + literal;         // the literal's byte for a match at index 0
  const char* last = bytes + literal + (count - width);
  for (const char* p = first; p <= last;) {
    p = static_cast<const char*>(std::memchr(p, pattern[literal], size_t(last - p + 1)));
    if (!p) return -1;
    const char* at = p - literal;
    bool match = true;
    for (int32_t i = 0; i < width && match; ++i)
      match = pattern[i] == kAnyChar || pattern[i] == at[i];
    if (match) return int32_t(at - bytes);
    ++p;
  }
  return -1;
}

}  // namespace

int32_t FindInFile(int handle, const std::string& pattern, int32_t start, bool& notFound) {
  notFound = false;
  if (DosErrorFlag()) return -1;
  const int32_t length = FileLength(handle);
  const int32_t width = int32_t(pattern.size());
  if (start < 1) start = 1;
  if (length <= 0 || width > length || start > length) return -1;
  // A chunk must be longer than the pattern, or the overlap would never move on.
  const int32_t chunk = std::min(length, std::max(kHelpChunk, 2 * width));
  std::string buffer(size_t(chunk), '\0');
  SeekFile(handle, start - 1);
  if (DosErrorFlag()) return -1;
  int32_t held = 0;  // bytes at the buffer's start kept from the chunk before
  for (int32_t at = start;;) {
    const int32_t count = std::min(chunk, length - at + 1);
    ReadFar(handle, buffer.data() + held, count - held);
    if (DosErrorFlag()) return -1;
    const int32_t found = SearchChunk(buffer.data(), count, pattern);
    if (found >= 0) return at + found;
    if (count < chunk || int64_t(at) + count > length) break;  // that chunk was the last
    // The next chunk starts the pattern's length before this one ends, so a match across the
    // border lies in it. Those bytes are kept rather than read again: the file is read once.
    std::memmove(buffer.data(), buffer.data() + count - width, size_t(width));
    held = width;
    at += count - width;
  }
  notFound = true;
  return 0;
}

std::string ReadHelpLine(int handle, int32_t& position) {
  if (position < 1) position = 1;
  const int32_t length = FileLength(handle);
  if (length < 0 || position > length) return "";
  // One byte past the run, so a CR LF right after 255 bytes still ends that line.
  const int32_t count = std::min(kHelpLineRun + 1, length - position + 1);
  std::string bytes(size_t(count), '\0');
  SeekFile(handle, position - 1);
  if (DosErrorFlag()) return "";
  ReadFar(handle, bytes.data(), count);
  if (DosErrorFlag()) return "";
  // A line ends at its LF, with the CR before it when there is one: CR LF, or LF alone as Unix
  // editors write it.
  const size_t lf = bytes.find('\n');
  if (lf != std::string::npos) {
    const size_t end = lf > 0 && bytes[lf - 1] == '\r' ? lf - 1 : lf;
    if (end < size_t(kHelpLineRun)) {
      bytes.resize(end);
      position += int32_t(lf) + 1;
      return bytes;
    }
  }
  // A full run without a line end, or the file's last line without one.
  bytes.resize(std::min<size_t>(bytes.size(), kHelpLineRun));
  position += int32_t(bytes.size());
  return bytes;
}

bool HelpFileIsUtf8(int handle) {
  const int32_t length = FileLength(handle);
  if (length <= 0 || DosErrorFlag()) return false;
  SeekFile(handle, 0);
  if (DosErrorFlag()) return false;
  constexpr int32_t kChunk = kHelpChunk;
  std::string buffer(size_t(kChunk), '\0');
  bool multiByte = false, afterLetter = false;
  int32_t held = 0;  // the start of a character the chunk before ended in
  for (int32_t at = 0; at < length;) {
    const int32_t count = std::min(kChunk - held, length - at);
    ReadFar(handle, buffer.data() + held, count);
    if (DosErrorFlag()) return false;
    at += count;
    const std::string_view text(buffer.data(), size_t(held + count));
    const bool startsAfterLetter = afterLetter;
    const Utf8Survey survey = SurveyUtf8(text, startsAfterLetter);
    multiByte = multiByte || survey.multiByte;
    afterLetter = survey.endsAfterLetter;
    held = 0;
    if (survey.Valid()) continue;
    // Cut by the chunk's end, not broken: read on with its bytes in front.
    const std::string_view rest = text.substr(survey.firstInvalid);
    if (at < length && rest.size() < 4 && ReadUtf8Sequence(rest).valid == rest.size()) {
      // What the cut character follows (a mark's letter) is what it is read after.
      afterLetter =
          SurveyUtf8(text.substr(0, survey.firstInvalid), startsAfterLetter).endsAfterLetter;
      std::memmove(buffer.data(), rest.data(), rest.size());
      held = int32_t(rest.size());
      continue;
    }
    return false;
  }
  return held == 0 && multiByte;
}

}  // namespace velmora
