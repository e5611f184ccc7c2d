// The program's name and version, as its screens, its batch files and --version show them.
#pragma once

#include <string>

namespace velmora {

inline constexpr const char* kProductName = "Velmora";
inline constexpr const char* kProductVersion = "2.40";
// "Velmora v2.40": the name and version in the titles.
inline const std::string kProductTitle = std::string(kProductName) + " v" + kProductVersion;

}  // namespace velmora
