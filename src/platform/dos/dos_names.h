// DOS names of host files: valid 8.3 names, stable NAME~N.EXT aliases, DOS wildcard matching.
#pragma once

#include <cstdint>
#include <map>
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

// The name part ending in a dot without an extension ("AB.") names the same entry as the name
// without the dot, as DOS reads it; any other part comes back as it is.
std::string_view WithoutFinalDot(std::string_view part);

// Aliases given so far in one directory, by host name.
using GivenAliases = std::map<std::string, std::string>;

// The DOS names of one host directory's entries. hostNames must be sorted by byte value; the
// result holds one DOS name per host name, in the same order. Valid 8.3 names appear upper-cased;
// the first in host order keeps a name that several share when upper-cased. Every other entry
// gets an alias made from its own host name alone: two characters of it, four hex digits of its
// hash, "~1" and up to three characters of its extension, so it stays the same whatever
// neighbours come and go, and across runs. Only when two names meet on one alias does the ~
// digit tell them apart: an alias in given keeps its owner, then host order decides. Aliases
// handed out here are added to given.
std::vector<std::string> AssignDosNames(const std::vector<std::string>& hostNames,
                                        GivenAliases* given = nullptr);

}  // namespace velmora
