// Line blocks: CR LF lines in a byte buffer, addressed by a 0-based offset into it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Reading never goes past the buffer: a byte outside it reads as zero.

// Copies count elements to buffer[offset...], each followed by CR LF; grows the buffer to fit.
void LinesToBuffer(const std::string* first, std::string& buffer, int32_t offset, int count);
// Fills count elements from the buffer: each takes as many bytes as its current length, then
// the two bytes of its CR LF are skipped.
void BufferToLines(std::string* first, std::string_view buffer, int32_t offset, int count);
// Length of the line at offset: the bytes before the next CR at or before end (the offset of
// the text's last byte), or all bytes up to end. Moves offset past the CR and the byte after it.
int32_t NextLine(std::string_view buffer, int32_t& offset, int32_t end);
// Lines in the block of length bytes at offset: the CRs plus 1, without an empty last line after
// a final CR, or after a final CR LF when the byte after the block is zero.
int CountLines(std::string_view buffer, int32_t offset, int32_t length);
// Index (from offset) of the block's last non-zero byte, one less when that byte is Ctrl+Z;
// 0 when every byte is zero, -1 for an empty block. Add 1 for the length of the contents.
int32_t ContentEnd(std::string_view buffer, int32_t offset, int32_t count);

}  // namespace velmora
