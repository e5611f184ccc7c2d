// Whole text files into text arrays: one read per file, one pass to split it into lines.
#include "runwide/text_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "console/dos_services.h"
#include "console/line_blocks.h"  // ContentEnd
#include "platform/terminal/cp437.h"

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

// Walks a text line by line. A line ends at CR LF, at an LF alone (files from Unix editors) or at
// a CR alone; a last line without an end is a line too.
class LineScanner {
 public:
  explicit LineScanner(std::string_view text) : text_(text) {}

  // The next line, without its end; false when the text is used up.
  bool Next(std::string_view& line) {
    const size_t size = text_.size();
    if (at_ >= size) return false;
    // The next LF is looked for once per LF, so a file of CR lines alone stays one pass.
    if (!lfKnown_ || (nextLf_ != std::string_view::npos && nextLf_ < at_)) {
      nextLf_ = text_.find('\n', at_);
      lfKnown_ = true;
    }
    const size_t lf = std::min(nextLf_, size);
    const void* cr = std::memchr(text_.data() + at_, '\r', lf - at_);
    const size_t stop = cr ? size_t(static_cast<const char*>(cr) - text_.data()) : lf;
    line = text_.substr(at_, stop - at_);
    const bool crLf = stop + 1 < size && text_[stop] == '\r' && text_[stop + 1] == '\n';
    at_ = std::min(size, stop + (crLf ? 2 : 1));
    return true;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
  size_t nextLf_ = 0;
  bool lfKnown_ = false;
};

// The lines of a text; an empty text is one empty line.
int CountTextLines(std::string_view text) {
  LineScanner scanner(text);
  int lines = 0;
  for (std::string_view line; scanner.Next(line);) ++lines;
  return std::max(lines, 1);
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

// Both line counters: reason is null for a file that is only shown, else the file must be
// trusted and reason receives why it is not.
int CountLines(std::string_view name, std::string* reason) {
  FreeBuffer();
  int handle = -1;
  FOpen(name, handle);
  if (DosErrorFlag()) return 0;
  if (reason && !FileTrusted(handle, *reason)) return 0;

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
    lines = CountTextLines(FileBuffer());
  else
    FreeBuffer();

  CloseFile(handle);
  if (!DosErrorFlag()) SetDosError(outcome);
  return lines;
}

}  // namespace

int CountFileLines(std::string_view name) {
  return CountLines(name, nullptr);
}

int CountTrustedFileLines(std::string_view name, std::string& reason) {
  reason.clear();
  return CountLines(name, &reason);
}

void ReadFileLines(std::string* first, int count) {
  SplitLines(first, count, FileBuffer());
  FreeBuffer();
}

void SplitLines(std::string* first, int count, std::string_view buffer) {
  SetDosError(0);
  int32_t length = ContentEnd(buffer, 0, int32_t(buffer.size())) + 1;
  // ContentEnd says 0 for nothing but NUL bytes and for a first byte that is the whole text
  // (a NUL before a Ctrl-Z, say): only the first has no text.
  if (buffer.find_first_not_of('\0') == std::string_view::npos) length = 0;
  // The text alone, so that a line end just before the Ctrl-Z or the NUL bytes ends the last line.
  std::string_view text = buffer.substr(0, size_t(std::max(length, 0)));
  int lines = CountTextLines(text);
  if (count < lines) {
    SetDosError(kErrTooFewElements);
    return;
  }
  LineScanner scanner(text);
  std::string_view line;
  for (int i = 0; i < lines; ++i) {
    if (scanner.Next(line)) {
      first[i].assign(line);
    } else {
      first[i].clear();
    }
  }
}

ShownText DecodeShownLines(std::string* first, int count, std::vector<std::string>& written) {
  ShownText shown;
  written.clear();
  bool multiByte = false, pcCharacter = false;
  int firstInvalid = -1;
  for (int i = 0; i < count; ++i) {
    const Utf8Survey survey = SurveyUtf8(first[i]);
    multiByte = multiByte || survey.multiByte;
    pcCharacter = pcCharacter || survey.pcCharacter;
    if (!survey.Valid() && firstInvalid < 0) firstInvalid = i;
  }
  if (firstInvalid >= 0) {
    if (pcCharacter) shown.mixedLine = firstInvalid;
    return shown;
  }
  if (!multiByte) return shown;  // ASCII: the same either way
  shown.utf8 = true;
  written.resize(size_t(count));
  for (int i = 0; i < count; ++i) {
    std::string& line = first[i];
    if (SurveyUtf8(line).multiByte) {
      written[size_t(i)] = std::move(line);
      line = Utf8ToCp437(written[size_t(i)]);
    }
  }
  return shown;
}

}  // namespace velmora
