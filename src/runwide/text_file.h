// Whole text files into text arrays: one read per file, one pass to split it into lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The outcome of both readers is the pending DOS error number: 0, or 14 (the file is larger
// than the string space), 62 (the file is empty), 7 (no memory for the buffer), 100 (the array
// is too small for the lines), or the error of the open or read that failed.

// The largest file the readers take: the string space the shell keeps for its texts.
inline constexpr int32_t kStringSpace = 64 * 1024 * 1024;

// Lines end at CR LF, at an LF alone or at a CR alone; a last line without an end is a line.

// Reads the whole file into the reader's buffer and returns its number of lines; 0 when the
// file could not be read (the error is pending). A length beyond the string space, however
// large, is error 14.
int CountFileLines(std::string_view name);
// The same for a file whose lines decide what runs (the paths file, a menu file): read only when
// FileTrusted allows it, else 0 lines, error 75 pending and why in reason.
int CountTrustedFileLines(std::string_view name, std::string& reason);
// Fills count elements from first on with the buffered file's lines and frees the buffer. The
// caller sizes the array with the count first.
void ReadFileLines(std::string* first, int count);
// Splits buffer into lines: the text ends at its last byte that is not NUL, less a Ctrl-Z there.
// Fewer elements than lines: error 100 and the array is left alone.
void SplitLines(std::string* first, int count, std::string_view buffer);

// What a text file the shell shows was read as.
struct ShownText {
  bool utf8 = false;  // every line valid UTF-8, some with characters beyond ASCII
  // A file read as code page although it holds valid UTF-8 characters too (text pasted into an
  // old file): the index of the first line with a byte that is not UTF-8; -1 for any other file.
  int mixedLine = -1;
};

// Turns the lines first[0] to first[count - 1] of a text file the shell shows into code page
// 437. A file whose lines are all valid UTF-8 is read as UTF-8: each character becomes its
// code-page byte, or the stand-in where the PC screen has none. Any other file keeps its bytes,
// the code page's own, so an old file with box-drawing bytes reads as it always did; pure ASCII
// is both. written receives, at the same indexes, the lines as the file holds them where they
// changed ("" elsewhere), so that commands can still go to the host byte for byte; it is left
// empty when nothing changed.
ShownText DecodeShownLines(std::string* first, int count, std::vector<std::string>& written);

}  // namespace velmora
