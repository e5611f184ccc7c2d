// CR LF line blocks in a byte buffer: writing, reading back, walking, counting, trimming.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/line_blocks.h"

namespace velmora {
namespace {

// The bytes in an allocation of exactly their size, so a read past the end trips the sanitizer.
struct Block {
  explicit Block(std::string_view bytes) : storage(bytes.begin(), bytes.end()) {}
  std::string_view view() const { return {storage.data(), storage.size()}; }
  std::vector<char> storage;
};

TEST(LineBlocksTest, LinesGoIntoTheBufferWithLineEndsAndComeBack) {
  const std::vector<std::string> lines = {"ABC", "", "DE"};
  std::string buffer = "xyz";
  LinesToBuffer(lines.data(), buffer, 3, 3);
  EXPECT_EQ(buffer, "xyzABC\r\n\r\nDE\r\n");

  std::vector<std::string> back = {"...", "", ".."};  // each sized as the line it receives
  BufferToLines(back.data(), buffer, 3, 3);
  EXPECT_EQ(back, lines);
}

TEST(LineBlocksTest, WritingInsideALargerBufferKeepsWhatFollows) {
  const std::vector<std::string> lines = {"AB"};
  std::string buffer = "0123456789";
  LinesToBuffer(lines.data(), buffer, 2, 1);
  EXPECT_EQ(buffer, "01AB\r\n6789");
}

TEST(LineBlocksTest, ReadingPastTheBufferGivesZeroBytes) {
  const Block block("AB\r\nCD");
  std::vector<std::string> lines = {"..", "....", "..."};
  BufferToLines(lines.data(), block.view(), 0, 3);
  EXPECT_EQ(lines[0], "AB");
  EXPECT_EQ(lines[1], std::string("CD\0\0", 4));
  EXPECT_EQ(lines[2], std::string(3, '\0'));
}

TEST(LineBlocksTest, NextLineWalksTheLines) {
  const Block block("AB\r\nC\r\n\r\nDEF");
  const int32_t end = int32_t(block.view().size()) - 1;
  int32_t offset = 0;
  std::vector<int32_t> lengths, offsets;
  while (offset <= end) {
    lengths.push_back(NextLine(block.view(), offset, end));
    offsets.push_back(offset);
  }
  EXPECT_EQ(lengths, (std::vector<int32_t>{2, 1, 0, 3}));
  EXPECT_EQ(offsets, (std::vector<int32_t>{4, 7, 9, 14}));
}

TEST(LineBlocksTest, NextLineStopsAtTheEndGiven) {
  const Block block("ABCD\r\n");
  int32_t offset = 0;
  EXPECT_EQ(NextLine(block.view(), offset, 1), 2);  // the CR lies beyond the end
  EXPECT_EQ(offset, 4);
  offset = 4;
  EXPECT_EQ(NextLine(block.view(), offset, 40), 0);  // an end past the buffer reads no further
  EXPECT_EQ(offset, 6);
}

TEST(LineBlocksTest, CountLines) {
  const struct {
    const char* name;
    std::string bytes;
    int32_t length;  // of the block at offset 0; the rest of bytes follows the block
    int expected;
  } cases[] = {
      {"two lines", "A\r\nB", 4, 2},
      {"final CR LF starts no line", "A\r\nB\r\n", 6, 2},
      {"empty middle line", "A\r\n\r\nB", 6, 3},
      {"final bare CR", "A\rB\r", 4, 2},
      {"single line", "ABC", 3, 1},
      {"only a line end", "\r\n", 2, 1},
      {"zero byte after the block", std::string("A\r\n\0", 4), 3, 1},
      {"text after the block: the empty last line counts", "A\r\nB", 3, 2},
  };
  for (const auto& c : cases) {
    const Block block(c.bytes);
    EXPECT_EQ(CountLines(block.view(), 0, c.length), c.expected) << c.name;
  }
}

TEST(LineBlocksTest, CountLinesAtAnOffset) {
  const Block block("junk\rA\r\nB\r\n");
  EXPECT_EQ(CountLines(block.view(), 5, 6), 2);
}

TEST(LineBlocksTest, ContentEndSkipsZeroBytesAndAFinalCtrlZ) {
  const struct {
    const char* name;
    std::string bytes;
    int32_t expected;
  } cases[] = {
      {"plain text", "AB", 1},
      {"zero padding", std::string("AB\0\0", 4), 1},
      {"Ctrl+Z at the end", "AB\x1A", 1},
      {"Ctrl+Z then zero padding", std::string("AB\x1A\0", 4), 1},
      {"Ctrl+Z inside stays",
       "A\x1A"
       "B",
       2},
      {"all zero", std::string(3, '\0'), 0},
      {"only Ctrl+Z", "\x1A", -1},
  };
  for (const auto& c : cases) {
    const Block block(c.bytes);
    EXPECT_EQ(ContentEnd(block.view(), 0, int32_t(c.bytes.size())), c.expected) << c.name;
  }
  const Block block(std::string("xxAB\0", 5));
  EXPECT_EQ(ContentEnd(block.view(), 2, 3), 1);  // relative to the offset
  EXPECT_EQ(ContentEnd(block.view(), 2, 0), -1);
  EXPECT_EQ(ContentEnd(block.view(), 3, 6), 0);  // counts past the buffer read as zero
}

}  // namespace
}  // namespace velmora
