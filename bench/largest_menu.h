// Benchmark helper: the largest menu definition file the limits allow, as text.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace velmora::bench {

constexpr int kLargestRows = 50;  // the row mode that allows the most entries
constexpr int kLargestMenus = 10;
constexpr int kLargestEntries = 44;  // the entry limit on 50 rows

// Ten menus of 44 entries, each with a hot letter, a help line and several action lines. The
// entries are titled "Entry <menu>-<entry>", menus and entries counted from 0 and 1.
inline std::string LargestDefinition() {
  std::string text = "MAXDEFS=10\r\n$The largest menu file the limits allow\r\n";
  // Appends only: GCC 12 warns falsely about some joins of temporaries.
  auto add = [&text](std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) text += part;
  };
  for (int j = 0; j < kLargestMenus; ++j) {
    const std::string menu = std::to_string(j);
    add({"DEF\r\n%Menu", menu, "\r\nHI=0\r\n!The menu number ", menu, "\r\n"});
    for (int k = 1; k <= kLargestEntries; ++k) {
      const std::string id = menu + "-" + std::to_string(k);
      add({"%Entry ", id, "\r\nHI=1\r\n!Help for entry ", id, ", shown at the bottom\r\n"});
      add({"REQUIRED\r\n?Name of the file for entry ", id, ":\r\nOKBOX=Entry ", id,
           " runs now.\r\n"});
      add({"+cd /tmp\r\n+echo entry ", id, " %1\r\n+cat %1\r\n+MENU\r\n"});
    }
  }
  return text;
}

}  // namespace velmora::bench
