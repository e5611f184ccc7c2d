// DOS names of host files: valid 8.3 names, stable NAME~N.EXT aliases, DOS wildcard matching.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// DOS attribute bits.
inline constexpr uint8_t kAttrReadOnly = 0x01;
inline constexpr uint8_t kAttrHidden = 0x02;
inline constexpr uint8_t kAttrSystem = 0x04;
inline constexpr uint8_t kAttrVolume = 0x08;
inline constexpr uint8_t kAttrDirectory = 0x10;
inline constexpr uint8_t kAttrArchive = 0x20;

// True when the name is a DOS name in either case: 1 to 8 characters, optionally a dot and 1 to
// 3 more, all of them letters, digits or one of ! # $ % & ' ( ) - @ ^ _ ` { } ~.
bool IsValid83(std::string_view name);

// The name with a-z as A-Z.
std::string UpperAscii(std::string_view name);

// True when the text holds * or ?.
bool HasWildcards(std::string_view name);

// DOS wildcard matching on the 8.3 form: both sides are laid out as 8 + 3 blank-padded fields,
// "*" fills the rest of its field with "?", and "?" matches any character, a blank included.
// So "*.*" matches every name, "*" only names without an extension, "A?" both A and AB.
bool MatchesWildcard(std::string_view pattern, std::string_view dosName);

// The DOS names of one host directory's entries. hostNames must be sorted by byte value; the
// result holds one DOS name per host name, in the same order. Valid 8.3 names appear upper-cased;
// the first in host order keeps a name that several share when upper-cased, and every other
// entry gets an alias unique in the directory. The same host names always give the same result.
std::vector<std::string> AssignDosNames(const std::vector<std::string>& hostNames);

}  // namespace velmora
