// Whole text files into text arrays, JustifyText and IsMono.
#include "runwide/text_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "console/dos_services.h"
#include "runwide/shell_strings.h"
#include "support/temp_drives.h"
#include "support/untrusted_files.h"

namespace velmora {
namespace {

class TextFileTest : public DrivesTest {};

std::string Show(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes)
    out += c >= ' ' ? std::string(1, char(c)) : "<" + std::to_string(c) + ">";
  return out;
}

TEST_F(TextFileTest, CountsAndReadsLines) {
  struct Case {
    std::string bytes;
    int count;                       // what CountFileLines says
    std::vector<std::string> lines;  // what ReadFileLines fills in
  } cases[] = {
      {"A\r\nB", 2, {"A", "B"}},
      {"A\r\nB\r\n", 2, {"A", "B"}},
      {"A\r\n\r\nB", 3, {"A", "", "B"}},
      {"one line", 1, {"one line"}},
      {"A\r\nB\x1A", 2, {"A", "B"}},
      {std::string("A\r\nB\0\0\0", 7), 2, {"A", "B"}},
      // The Ctrl-Z or NUL tail after a final CR LF adds no line; the count may be one more.
      {"A\r\nB\r\n\x1A", 3, {"A", "B", "(untouched)"}},
      {std::string("A\r\nB\r\n\0\0", 8), 3, {"A", "B", "(untouched)"}},
      {"\x1A", 1, {""}},
      // A NUL before the Ctrl-Z is text: the line holds it.
      {std::string("\0\x1A", 2), 1, {std::string(1, '\0')}},
      {std::string("A\0B\0\0", 5), 1, {std::string("A\0B", 3)}},
      // Lines ended by LF alone, as Unix editors write them; CR LF stays one line end.
      {"A\nB", 2, {"A", "B"}},
      {"A\nB\n", 2, {"A", "B"}},
      {"A\n\nB", 3, {"A", "", "B"}},
      {"A\r\nB\nC\r\n", 3, {"A", "B", "C"}},
      {"\n", 1, {""}},
      {"A\nB\n\x1A", 3, {"A", "B", "(untouched)"}},
      // A CR alone ends a line too, and takes nothing of the next one with it.
      {"A\rBC", 2, {"A", "BC"}},
      {"A\r\rB", 3, {"A", "", "B"}},
      {"A\n\rB", 3, {"A", "", "B"}},
  };
  for (const Case& c : cases) {
    drives().Write('C', "FILE.TXT", c.bytes);
    int count = CountFileLines("C:\\FILE.TXT");
    EXPECT_EQ(DosErrorNumber(), 0) << Show(c.bytes);
    EXPECT_EQ(count, c.count) << Show(c.bytes);
    std::vector<std::string> lines(size_t(count), "(untouched)");
    ReadFileLines(lines.data(), count);
    EXPECT_EQ(DosErrorNumber(), 0) << Show(c.bytes);
    EXPECT_EQ(lines, c.lines) << Show(c.bytes);
  }
}

TEST_F(TextFileTest, Failures) {
  drives().Write('C', "EMPTY.TXT", "");
  EXPECT_EQ(CountFileLines("C:\\EMPTY.TXT"), 0);
  EXPECT_EQ(DosErrorNumber(), 62);

  EXPECT_EQ(CountFileLines("C:\\MISSING.TXT"), 0);
  EXPECT_EQ(DosErrorNumber(), 53);

  // Larger than the string space: refused before anything is read (a sparse file).
  drives().Write('C', "HUGE.TXT", "");
  std::filesystem::resize_file(drives().Host('C', "HUGE.TXT"), kStringSpace);
  EXPECT_EQ(CountFileLines("C:\\HUGE.TXT"), 0);
  EXPECT_EQ(DosErrorNumber(), 14);

  // Lengths beyond 32 bits are no other case: 3 GB, and 4 GiB + 10 bytes, which a 32-bit length
  // would take for 10.
  for (std::uintmax_t size : {std::uintmax_t(3'000'000'000u), (std::uintmax_t(1) << 32) + 10}) {
    std::filesystem::resize_file(drives().Host('C', "HUGE.TXT"), size);
    EXPECT_EQ(CountFileLines("C:\\HUGE.TXT"), 0) << size;
    EXPECT_EQ(DosErrorNumber(), 14) << size;
  }
  int huge = -1;
  FOpen("C:\\HUGE.TXT", huge);
  EXPECT_EQ(FileLength(huge), INT32_MAX) << "the largest length there is, never a wrapped one";
  EXPECT_EQ(DosErrorNumber(), 0);
  CloseFile(huge);

  // The array is too small: nothing changes in it.
  drives().Write('C', "THREE.TXT", "1\r\n2\r\n3\r\n");
  ASSERT_EQ(CountFileLines("C:\\THREE.TXT"), 3);
  std::vector<std::string> two = {"x", "y"};
  ReadFileLines(two.data(), 2);
  EXPECT_EQ(DosErrorNumber(), 100);
  EXPECT_EQ(two, (std::vector<std::string>{"x", "y"}));

  // Every file is closed again, whatever happened: all handles are free.
  std::vector<int> handles;
  for (int i = 0; i < 15; ++i) {
    int h = -1;
    FOpen("C:\\THREE.TXT", h);
    EXPECT_EQ(DosErrorNumber(), 0) << i;
    handles.push_back(h);
  }
  for (int h : handles) CloseFile(h);
}

// A file whose lines decide what runs is read only when nobody else could have written it; a
// file that is only shown is read whoever owns it.
TEST_F(TextFileTest, OnlyTrustedFilesAreReadForWhatRuns) {
  auto expectRefused = [&](const std::string& what, const std::string& reason) {
    std::string distrust = "stale";
    EXPECT_EQ(CountTrustedFileLines("C:\\MENU.DEF", distrust), 0) << what;
    EXPECT_EQ(DosErrorNumber(), kErrAccessDenied) << what;
    EXPECT_EQ(distrust, reason) << what;
    EXPECT_EQ(CountFileLines("C:\\MENU.DEF"), 2) << what << ": shown files stay readable";
    EXPECT_EQ(DosErrorNumber(), 0) << what;
  };
  drives().Write('C', "MENU.DEF", "DEF=A\r\nB\r\n");
  std::string distrust = "stale";
  EXPECT_EQ(CountTrustedFileLines("C:\\MENU.DEF", distrust), 2);
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(distrust, "");
  std::vector<std::string> lines(2);
  ReadFileLines(lines.data(), 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"DEF=A", "B"}));

  for (const UntrustedWay& way : kWritableByOthers) {
    std::filesystem::remove(drives().Host('C', "MENU.DEF"));
    drives().Write('C', "MENU.DEF", "DEF=A\r\nB\r\n");
    way.apply(drives().Host('C', "MENU.DEF"));
    expectRefused(way.name, way.reason);
  }
}

TEST_F(TextFileTest, SplitLinesClearsAPendingError) {
  SetDosError(53);
  std::string lines[2];
  SplitLines(lines, 2, "left\r\nright");
  EXPECT_EQ(DosErrorNumber(), 0);
  EXPECT_EQ(lines[0], "left");
  EXPECT_EQ(lines[1], "right");
  SplitLines(lines, 1, "left\nright");
  EXPECT_EQ(DosErrorNumber(), 100) << "two LF lines do not fit one element";
}

TEST(DecodeShownLines, Utf8FilesBecomeCodePageAndOthersKeepTheirBytes) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> shown;    // the lines afterwards
    std::vector<std::string> written;  // what written holds afterwards
    bool utf8;
    int mixedLine;
  } cases[] = {
      {"UTF-8", {"%Caf\u00E9", "+echo \u20AC", "plain"}, {"%Caf\x82", "+echo \xFE", "plain"},
       {"%Caf\u00E9", "+echo \u20AC", ""}, true, -1},
      {"a byte-order mark alone makes it UTF-8", {"\uFEFFDEF Menu", "x"}, {"DEF Menu", "x"},
       {"\uFEFFDEF Menu", ""}, true, -1},
      // Box pieces that pair up into valid UTF-8 by chance do not make a file UTF-8 or mixed.
      {"old box drawing", {"\xC9\xCD\xCD\xBB", "\xBA Caf\x82 \xBA"},
       {"\xC9\xCD\xCD\xBB", "\xBA Caf\x82 \xBA"}, {}, false, -1},
      {"tees and lines", {"%\xCC\xB3", "%Title"}, {"%\xCC\xB3", "%Title"}, {}, false, -1},
      {"ASCII", {"DEF Menu", "%Title"}, {"DEF Menu", "%Title"}, {}, false, -1},
      {"mixed: UTF-8 first, a code page byte later", {"Caf\u00E9", "ok", "Caf\x82"},
       {"Caf\xC3\xA9", "ok", "Caf\x82"}, {}, false, 2},
      {"mixed in one line, the code page byte first", {"\x82 \u00E9"}, {"\x82 \xC3\xA9"}, {},
       false, 0},
  };
  for (Case& c : cases) {
    std::vector<std::string> lines = c.lines, written = {"stale"};
    const ShownText shown = DecodeShownLines(lines.data(), int(lines.size()), written);
    EXPECT_EQ(lines, c.shown) << c.name;
    EXPECT_EQ(written, c.written) << c.name;
    EXPECT_EQ(shown.utf8, c.utf8) << c.name;
    EXPECT_EQ(shown.mixedLine, c.mixedLine) << c.name;
  }
}

TEST(JustifyText, Modes) {
  struct Case {
    const char* text;
    int width, mode, fill;
    const char* result;
  } cases[] = {
      {"ab", 5, 2, ' ', " ab  "},      {"ab", 5, 1, ' ', "   ab"},      {"ab", 5, 0, ' ', "ab   "},
      {"abcdefg", 5, 2, ' ', "abcde"}, {"  ab  ", 6, 2, '*', "**ab**"}, {"ab", 5, 3, ' ', "ab"},
      {"   ", 5, 0, '*', ""},          {"abc", 0, 0, ' ', ""},          {"a b", 3, 1, ' ', "a b"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    JustifyText(text, c.width, c.mode, c.fill);
    EXPECT_EQ(text, c.result) << "\"" << c.text << "\" width " << c.width << " mode " << c.mode;
  }
}

class IsMonoTest : public HeadlessTest {};

TEST_F(IsMonoTest, MdaAndHerculesOnly) {
  struct Case {
    Adapter adapter;
    bool mono;
  } cases[] = {{Adapter::Mda, true},      {Adapter::Hercules, true}, {Adapter::Cga, false},
               {Adapter::EgaMono, false}, {Adapter::VgaMono, false}, {Adapter::Vga, false}};
  for (const Case& c : cases) {
    Reset(c.adapter);
    EXPECT_EQ(IsMono(), c.mono) << int(c.adapter);
  }
}

}  // namespace
}  // namespace velmora
